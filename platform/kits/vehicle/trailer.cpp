/*
 * Tows a second rigid body behind a vehicle: a ball joint keeps the two hitch points together
 * while a pair of ray-cast wheels carries the trailer. The wheels exist while the component is
 * enabled, the joint from hitch() until unhitch(). Each physics step turns the vehicle's engine
 * state and applied input into a brake force, and each frame the wheel poses are copied to the
 * models. Trailer and vehicle refer to each other, so hitching and unhitching change both sides.
 */
#include "platform/kits/vehicle/trailer.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_vehicle.h"
#include "platform/physics/rigidbody.h"

namespace engine {

Trailer::Trailer() = default;
Trailer::~Trailer() = default;

// Without a Rigidbody m_wheels stays null, and fixedUpdate and lateUpdate then do nothing.
void Trailer::makeWheels() {
    Rigidbody* rb = getComponent<Rigidbody>();
    if (rb == nullptr)
        return;
    m_wheels = std::make_unique<RaycastVehicle>(world().service<PhysicsWorld>(), *rb);
    // Left before right: lateUpdate pairs the wheel indices with the models in this order.
    for (Vec3 at : {leftWheel, rightWheel}) {
        WheelSettings s;
        s.restPosition = at;
        s.radius = wheelRadius;
        s.restLength = 0.3f;
        // Two wheels carry what the hitch does not.
        s.stiffness = 40.0f;
        s.compressionDamping = 4.5f;
        s.relaxationDamping = 6.0f;
        s.friction = 1.6f;
        s.rollInfluence = 0.1f;
        m_wheels->addWheel(s);
    }
}

void Trailer::hitch(CarController& vehicle) {
    unhitch();
    Rigidbody* mine = getComponent<Rigidbody>();
    Rigidbody* theirs = vehicle.getComponent<Rigidbody>();
    if (mine == nullptr || theirs == nullptr) {
        world().log().error("Trailer on \"" + object().path() + "\" cannot hitch to \"" +
                            vehicle.object().path() + "\": both need a Rigidbody");
        return;
    }
    m_vehicle = Ref<CarController>(&vehicle);
    vehicle.m_trailer = Ref<Trailer>(this);
    // The trailer's turn in the vehicle's frame, which followTo applies again. With the vehicle at
    // 90 degrees and the trailer at 100 it is 10, so a vehicle put down at 0 gets its trailer at
    // 10.
    m_restTurn = glm::normalize(glm::inverse(vehicle.transform().rotation()) * transform().rotation());
    // The hitch points meet: the trailer moves to the vehicle's, keeping its own turn.
    const Vec3 hitchWorld = vehicle.transform().transformPoint(vehicle.hitchPoint);
    transform().setPosition(hitchWorld - transform().rotation() * hitchPoint);
    // Matched speeds leave the new joint no difference to take up with a jerk.
    mine->setVelocity(theirs->velocity());
    mine->setAngularVelocity(Vec3{0.0f});
    BallJointSettings s;
    s.anchorA = vehicle.hitchPoint;
    s.anchorB = hitchPoint;
    s.limits = Vec3{maxPitch, maxYaw, maxRoll};
    // Made last, when the anchors already coincide. The vehicle is body A and the trailer body B,
    // as in the anchors above.
    m_joint = std::make_unique<BallJoint>(world().service<PhysicsWorld>(), *theirs, *mine, s);
}

void Trailer::unhitch() {
    // A vehicle that has since taken another trailer keeps its link to that one.
    if (CarController* v = m_vehicle.get(); v != nullptr && v->m_trailer.get() == this)
        v->m_trailer.reset();
    m_vehicle.reset();
    m_joint.reset();
}

bool Trailer::hitched() const {
    return m_joint && m_joint->active() && m_vehicle.valid();
}

float Trailer::hitchAngle() const {
    const CarController* v = m_vehicle.get();
    if (v == nullptr)
        return 0.0f;
    // The trailer's forward axis seen from the vehicle: x is sideways and z ahead, so (0.5, 0,
    // 0.87) reads as about 30 degrees.
    const Vec3 local = glm::inverse(v->transform().rotation()) * transform().forward();
    return std::atan2(local.x, local.z) * kRad2Deg;
}

float Trailer::hitchGap() const {
    return m_joint ? glm::length(m_joint->anchorAWorld() - m_joint->anchorBWorld()) : 0.0f;
}

void Trailer::followTo(Vec3 vehiclePosition, Quat vehicleRotation) {
    const CarController* v = m_vehicle.get();
    Rigidbody* rb = getComponent<Rigidbody>();
    if (v == nullptr || rb == nullptr)
        return;
    const Quat turn = glm::normalize(vehicleRotation * m_restTurn);
    // Worked out from the pose passed in, so the vehicle's transform need not show it yet.
    const Vec3 hitchWorld = vehiclePosition + vehicleRotation * v->hitchPoint;
    rb->setVelocity(Vec3{0.0f});
    rb->setAngularVelocity(Vec3{0.0f});
    rb->movePosition(hitchWorld - turn * hitchPoint);
    rb->moveRotation(turn);
    if (m_wheels)
        m_wheels->resetSuspension();
}

void Trailer::start() {
    if (Object* load = CropObject.get())
        load->setActive(false);
    // Made as part of a vehicle: hitch to it, and move out of its hierarchy so that the two
    // bodies simulate apart (a body below another body would be carried by its transform).
    Object* parent = object().parentObject();
    if (parent == nullptr)
        return;
    CarController* vehicle = parent->getComponentInParent<CarController>();
    if (vehicle == nullptr)
        return;
    transform().setParent(nullptr, true);
    hitch(*vehicle);
    // hitch() leaves this flag alone; it marks a trailer that came with the vehicle and has just
    // left its hierarchy.
    vehicle->m_ownsTrailer = true;
}

void Trailer::onEnable() {
    makeWheels();
}

void Trailer::onDisable() {
    m_wheels.reset();
}

void Trailer::fixedUpdate() {
    if (!m_wheels)
        return;
    // The trailer brakes with its vehicle, and is held with it while it stands parked.
    const CarController* v = m_vehicle.get();
    const Rigidbody* rb = getComponent<Rigidbody>();
    m_wheels->setIgnoredBody(v != nullptr ? v->getComponent<Rigidbody>() : nullptr);
    float brake = 0.0f;
    if (v != nullptr && rb != nullptr) {
        // In newtons: 500 kg weighs 4905, so parked each wheel gets 2452.5, and a full brake or
        // the handbrake gives 2943 in all, 1471.5 a wheel. An unhitched trailer rolls freely.
        const float weight = rb->mass() * 9.81f;
        if (!v->engineRunning())
            brake = weight;
        else
            brake =
                weight * 0.6f * std::max(v->appliedInput().brake, v->appliedInput().handbrake ? 1.0f : 0.0f);
    }
    for (int i = 0; i < m_wheels->wheelCount(); ++i)
        m_wheels->setBrake(i, brake * 0.5f);
}

void Trailer::lateUpdate() {
    if (!m_wheels)
        return;
    const Ref<Object>* visuals[] = {&leftWheelVisual, &rightWheelVisual};
    for (int i = 0; i < 2 && i < m_wheels->wheelCount(); ++i)
        if (Object* visual = visuals[i]->get()) {
            const WheelState s = m_wheels->wheel(i);
            visual->transform().setPositionAndRotation(s.position, s.rotation);
        }
}

} // namespace engine
