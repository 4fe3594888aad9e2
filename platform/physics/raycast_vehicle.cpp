/*
 * Carries a rigid body on Bullet's raycast vehicle, with the ground found by the engine's own ray
 * casts. The public class writes wheel settings and controls into a link registered with the
 * physics engine, and the link builds the Bullet vehicle on attach, feeds it the controls before a
 * step and drops it on detach. Settings, controls and spin live in the link rather than in the
 * Bullet vehicle, so they survive a rebuild. Wheel state is read back from Bullet while a vehicle
 * exists and falls back to rest values otherwise.
 */
#include "platform/physics/raycast_vehicle.h"

#include <cmath>
#include <string>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/world.h"
#include "platform/physics/physics_engine.h"

namespace engine::detail {

namespace {

// Bullet's own ray caster takes the first thing a ray meets, triggers included, and only
// rigid bodies count as ground; ours sees what our ray casts see.
struct GroundRaycaster : btVehicleRaycaster {
    // Bullet gives two end points and wants the hit as a fraction of the way between them: a ray 2
    // units long that hits at distance 0.5 reports 0.25.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vec3 origin = toVec(from);
        const Vec3 span = toVec(to - from);
        const float length = glm::length(span);
        RaycastHit hit;
        // Written as a negation so that a NaN length is rejected along with zero, which would
        // leave no direction and a division by zero below. Null tells Bullet the wheel is in the
        // air.
        if (!(length > 0.0f) ||
            !engine->raycast(origin, span, hit, length, mask, QueryTriggers::Ignore, chassis, other))
            return nullptr;
        result.m_hitPointInWorld = toBt(hit.point);
        result.m_hitNormalInWorld = toBt(hit.normal);
        result.m_distFraction = hit.distance / length;
        return hit.collider; // the vehicle only tests it for null
    }
    PhysicsEngine* engine = nullptr;
    const Rigidbody* chassis = nullptr;
    const Rigidbody* other = nullptr;
    LayerMask mask = kAllLayers;
};

} // namespace

// Ties one body to its Bullet vehicle. The wheels, control and state vectors run in parallel, one
// entry per wheel under the same index as Bullet's wheels, and outlive the vehicle itself.
class VehicleLink : public BodyLink {
public:
    VehicleLink(PhysicsEngine& e, Rigidbody& b) : engine(&e), body(&b), raw(&b) {
        raycaster.engine = &e;
        raycaster.chassis = &b;
    }

    Rigidbody* bodyA() const override { return body.get(); }
    Rigidbody* bodyB() const override { return nullptr; }
    bool needsB() const override { return false; }
    // Compares addresses only and never dereferences raw, so it does not depend on the body
    // reference still being set.
    bool names(const Rigidbody& b) const override { return &b == raw; }

    // Wheel settings are in the object's frame, but the Bullet body's frame is centred on its
    // mass. Points therefore go through the inverse of comFrame, and directions through its basis
    // alone, since an offset must not shift them.
    void attach(btDiscreteDynamicsWorld& dynamics, btRigidBody& chassis, btRigidBody*) override {
        const Rigidbody& rb = *body.get();
        comFrame = engine->comFrameOf(rb);
        const btTransform toBody = comFrame.inverse();
        const btMatrix3x3 toBodyBasis = toBody.getBasis();
        vehicle =
            std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), &chassis, &raycaster);
        // Axis indices for right, up and forward: x, y and z.
        vehicle->setCoordinateSystem(0, 1, 2);
        const float weight = rb.mass() * 9.81f;
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            const WheelSettings& w = wheels[i];
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = w.stiffness;
            tuning.m_suspensionCompression = w.compressionDamping;
            tuning.m_suspensionDamping = w.relaxationDamping;
            // Bullet takes the travel in centimetres: 0.25 units become 25.
            tuning.m_maxSuspensionTravelCm = w.travel * 100.0f;
            tuning.m_frictionSlip = w.friction;
            // Zero or less selects the default limit: a body of mass 1000 weighs 9810 N here, so
            // each spring may push with up to 98100 N.
            tuning.m_maxSuspensionForce = w.maxSuspensionForce > 0.0f ? w.maxSuspensionForce : 10.0f * weight;
            // Bullet hangs the wheel from the top of the suspension, not from its centre: a rest
            // height of 0.4 with a rest length of 0.3 gives 0.7.
            const Vec3 top = w.restPosition + axis::up * w.restLength;
            btWheelInfo& info = vehicle->addWheel(toBody * toBt(top), toBodyBasis * btVector3(0, -1, 0),
                                                  toBodyBasis * btVector3(-1, 0, 0), w.restLength, w.radius,
                                                  tuning, w.restPosition.z > 0.0f);
            info.m_rollInfluence = w.rollInfluence;
            // Carries on from the angle saved by detach, so the wheel model does not jump when the
            // vehicle is rebuilt.
            info.m_rotation = state[i].spin;
        }
        vehicle->resetSuspension();
        dynamics.addAction(vehicle.get());
        world = &dynamics;
    }

    void detach(btDiscreteDynamicsWorld& dynamics) override {
        if (!vehicle)
            return;
        // Counts Bullet's wheels rather than the state entries: when addWheel calls this, the
        // vectors already hold one wheel the vehicle does not have.
        for (int i = 0; i < vehicle->getNumWheels(); ++i)
            state[static_cast<std::size_t>(i)].spin = vehicle->getWheelInfo(i).m_rotation;
        // The dynamics world keeps a plain pointer to the action, so it must be taken out before
        // the vehicle is destroyed.
        dynamics.removeAction(vehicle.get());
        vehicle.reset();
        world = nullptr;
    }

    // Needs an attached vehicle. All controls are written again on each call, so a newly built
    // vehicle picks up the values set earlier. A brake of 3000 N with a step of 0.02 s becomes an
    // impulse of 60.
    void beforeStep(float dt) override {
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            const Control& c = control[static_cast<std::size_t>(i)];
            vehicle->applyEngineForce(c.engineForce, i);
            // Bullet's brake is the largest impulse the brake may take out in one step.
            vehicle->setBrake(c.brake * dt, i);
            vehicle->setSteeringValue(c.steering * kDeg2Rad, i);
        }
    }

    struct Control {
        float engineForce = 0.0f;
        float brake = 0.0f;
        float steering = 0.0f; // degrees
    };
    struct Kept {
        float spin = 0.0f; // radians
    };

    PhysicsEngine* engine;
    Ref<Rigidbody> body;
    const Rigidbody* raw;
    GroundRaycaster raycaster;
    std::vector<WheelSettings> wheels;
    std::vector<Control> control;
    std::vector<Kept> state;
    std::unique_ptr<btRaycastVehicle> vehicle;
    // Set only while the vehicle exists; addWheel needs it to detach outside a step.
    btDiscreteDynamicsWorld* world = nullptr;
    btTransform comFrame = btTransform::getIdentity();
};

} // namespace engine::detail

namespace engine {

RaycastVehicle::RaycastVehicle(PhysicsWorld& physics, Rigidbody& body)
    : m_link(std::make_unique<detail::VehicleLink>(physics.engine(), body)) {
    physics.engine().addLink(*m_link);
}

// The link leaves the engine before its memory is freed. The engine is reached through a plain
// pointer, so it must still exist at this point.
RaycastVehicle::~RaycastVehicle() {
    m_link->engine->removeLink(*m_link);
}

// The three vectors must grow together, because the returned index is used in all of them.
int RaycastVehicle::addWheel(const WheelSettings& settings) {
    detail::VehicleLink& l = *m_link;
    l.wheels.push_back(settings);
    l.control.emplace_back();
    l.state.emplace_back();
    if (l.attached) {
        // The Bullet vehicle is made again with the new wheel at the next step.
        l.detach(*l.world);
        l.attached = false;
    }
    return static_cast<int>(l.wheels.size()) - 1;
}

int RaycastVehicle::wheelCount() const {
    return static_cast<int>(m_link->wheels.size());
}

// A bad index yields shared default settings. A valid result refers into the vector, so adding
// another wheel can leave it dangling.
const WheelSettings& RaycastVehicle::wheelSettings(int wheel) const {
    static const WheelSettings none;
    return validWheel(wheel, "settings") ? m_link->wheels[static_cast<std::size_t>(wheel)] : none;
}

// The log is reached through the body, so once the body is gone a bad index is still refused, but
// silently.
bool RaycastVehicle::validWheel(int wheel, const char* what) const {
    if (wheel >= 0 && wheel < wheelCount())
        return true;
    if (const Rigidbody* b = m_link->body.get())
        b->world().log().error("Vehicle \"" + b->object().path() + "\": wheel " + std::to_string(wheel) +
                               " " + what + " refused; it has " + std::to_string(wheelCount()) + " wheels");
    return false;
}

// A bad index is logged; a NaN or infinite value is dropped without a message and the earlier one
// stays. The brake and steering setters do the same.
void RaycastVehicle::setEngineForce(int wheel, float newtons) {
    if (validWheel(wheel, "engine force") && std::isfinite(newtons))
        m_link->control[static_cast<std::size_t>(wheel)].engineForce = newtons;
}

void RaycastVehicle::setBrake(int wheel, float newtons) {
    if (validWheel(wheel, "brake") && std::isfinite(newtons))
        m_link->control[static_cast<std::size_t>(wheel)].brake = std::max(0.0f, newtons);
}

void RaycastVehicle::setSteering(int wheel, float degrees) {
    if (validWheel(wheel, "steering") && std::isfinite(degrees))
        m_link->control[static_cast<std::size_t>(wheel)].steering = degrees;
}

float RaycastVehicle::steering(int wheel) const {
    return validWheel(wheel, "steering") ? m_link->control[static_cast<std::size_t>(wheel)].steering : 0.0f;
}

void RaycastVehicle::setGroundMask(LayerMask mask) {
    m_link->raycaster.mask = mask;
}

void RaycastVehicle::setIgnoredBody(const Rigidbody* other) {
    m_link->raycaster.other = other;
}

WheelState RaycastVehicle::wheel(int index) const {
    WheelState out;
    if (!validWheel(index, "state"))
        return out;
    const detail::VehicleLink& l = *m_link;
    const WheelSettings& w = l.wheels[static_cast<std::size_t>(index)];
    const Rigidbody* b = l.body.get();
    out.suspensionLength = w.restLength;
    // The angle saved at the last detach, used until a vehicle exists and its live angle replaces
    // it below.
    out.spin = l.state[static_cast<std::size_t>(index)].spin * kRad2Deg;
    if (l.vehicle) {
        const btWheelInfo& info = l.vehicle->getWheelInfo(index);
        out.grounded = info.m_raycastInfo.m_isInContact;
        if (out.grounded) {
            out.contactPoint = detail::toVec(info.m_raycastInfo.m_contactPointWS);
            out.contactNormal = detail::toVec(info.m_raycastInfo.m_contactNormalWS);
            out.suspensionLength = info.m_raycastInfo.m_suspensionLength;
        }
        out.spin = info.m_rotation * kRad2Deg;
        out.grip = info.m_skidInfo;
    }
    if (b == nullptr)
        return out;
    // The wheel's centre hangs from the top of its suspension; its pose follows the object as it
    // stands now.
    const Transform& t = b->transform();
    // A shorter suspension lifts the wheel: with a rest length of 0.3 and a current length of 0.2,
    // the centre sits 0.1 above its rest position.
    const Vec3 local = w.restPosition + axis::up * (w.restLength - out.suspensionLength);
    out.position = t.transformPoint(local);
    const Quat steer = quatAngleAxis(l.control[static_cast<std::size_t>(index)].steering, axis::up);
    const Quat spin = quatAngleAxis(out.spin, axis::right);
    // Read from right to left: the wheel spins about its axle, is then steered about the up axis,
    // and finally turns with the body. Swapping spin and steer would make the steering axis roll
    // with the wheel.
    out.rotation = glm::normalize(t.rotation() * steer * spin);
    return out;
}

int RaycastVehicle::wheelsOnGround() const {
    const detail::VehicleLink& l = *m_link;
    if (!l.vehicle)
        return 0;
    int n = 0;
    for (int i = 0; i < l.vehicle->getNumWheels(); ++i)
        n += l.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

void RaycastVehicle::resetSuspension() {
    detail::VehicleLink& l = *m_link;
    if (!l.vehicle)
        return;
    // Bullet's reset restores the spring lengths but leaves the contact flag and the rotation
    // step, so both are cleared below. Until the next ray cast the wheels then report being in the
    // air.
    l.vehicle->resetSuspension();
    for (int i = 0; i < l.vehicle->getNumWheels(); ++i) {
        btWheelInfo& info = l.vehicle->getWheelInfo(i);
        info.m_deltaRotation = 0.0f;
        info.m_raycastInfo.m_isInContact = false;
    }
}

Rigidbody* RaycastVehicle::body() const {
    return m_link->body.get();
}

} // namespace engine
