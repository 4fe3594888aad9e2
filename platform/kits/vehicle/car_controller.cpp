#include "platform/kits/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/common/map_bounds.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_vehicle.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

constexpr float kKmh = 3.6f;
// Below this (km/h) the vehicle counts as standing: the brake pedal reverses.
constexpr float kStanding = 1.0f;
// Rolling slower than this (km/h) with no pedal pressed, an idle engine holds the vehicle still
// (so it does not roll away down a slope when the player lets go).
constexpr float kHoldBelow = 5.0f;
// Held and slower than this (km/h), the brakes grip like a parked vehicle's.
constexpr float kGripBelow = 0.5f;
// Tipped: the body's up axis within 60 degrees of level or beyond.
constexpr float kTippedUp = 0.5f;
// On its wheels and level enough to be a place worth coming back to.
constexpr float kLevelUp = 0.9f;

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// The heading of a rotation, as a turn about the vertical only.
Quat yawOf(const Quat& q) {
    Vec3 f = flat(q * axis::forward);
    if (glm::length(f) < 1e-3f)
        f = flat(q * axis::up) * -1.0f; // nose straight up or down: the roof faces backwards
    if (glm::length(f) < 1e-3f)
        return quatIdentity();
    return quatLookRotation(glm::normalize(f), axis::up);
}

} // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::startEngine() {
    m_engineRunning = true;
}

void CarController::stopEngine() {
    m_engineRunning = false;
}

void CarController::setInputs(const DrivingInput& input) {
    m_input.throttle = std::clamp(finiteOr(input.throttle, 0.0f), -1.0f, 1.0f);
    m_input.brake = std::clamp(finiteOr(input.brake, 0.0f), 0.0f, 1.0f);
    m_input.steer = std::clamp(finiteOr(input.steer, 0.0f), -1.0f, 1.0f);
    m_input.handbrake = input.handbrake;
}

void CarController::setThrottle(float throttle) {
    DrivingInput in = m_input;
    in.throttle = throttle;
    setInputs(in);
}

void CarController::setSteer(float steer) {
    DrivingInput in = m_input;
    in.steer = steer;
    setInputs(in);
}

void CarController::setBrake(float brake) {
    DrivingInput in = m_input;
    in.brake = brake;
    setInputs(in);
}

void CarController::setHandbrake(bool on) {
    m_input.handbrake = on;
}

void CarController::setPlayerInput(bool on) {
    m_playerInput = on;
}

Rigidbody* CarController::body() const {
    return getComponent<Rigidbody>();
}

float CarController::speedKmh() const {
    const Rigidbody* rb = body();
    if (rb == nullptr)
        return 0.0f;
    return glm::dot(rb->velocity(), transform().forward()) * kKmh;
}

Trailer* CarController::trailer() const {
    return m_trailer.get();
}

int CarController::wheelsOnGround() const {
    return m_vehicle ? m_vehicle->wheelsOnGround() : 0;
}

VehicleButtons* CarController::buttons() const {
    VehicleButtons* b = m_buttons.get();
    return b != nullptr && b->car() == this ? b : nullptr;
}

DrivingInput CarController::pedalsToInput(const DrivingInput& pedals) const {
    const float v = speedKmh();
    DrivingInput out;
    out.steer = std::clamp(finiteOr(pedals.steer, 0.0f), -1.0f, 1.0f);
    out.handbrake = pedals.handbrake;
    const float gas = std::clamp(finiteOr(pedals.throttle, 0.0f), 0.0f, 1.0f);
    const float brake = std::clamp(finiteOr(pedals.brake, 0.0f), 0.0f, 1.0f);
    if (gas > 0.0f && brake > 0.0f) {
        out.brake = brake; // both pedals: the brake wins
        return out;
    }
    if (brake > 0.0f) {
        if (v > kStanding)
            out.brake = brake;
        else
            out.throttle = -brake;
    } else if (gas > 0.0f) {
        if (v < -kStanding)
            out.brake = gas;
        else
            out.throttle = gas;
    }
    return out;
}

DrivingInput CarController::playerDriving() {
    if (!m_buttons && world().time().unscaledTime() >= m_nextButtonsSearch) {
        // Driving buttons that were never shown have not met their vehicle yet; they count too
        // (hidden controls give no input).
        m_nextButtonsSearch = world().time().unscaledTime() + 1.0;
        if (VehicleButtons* found = world().findObjectOfType<VehicleButtons>(true);
            found != nullptr && (found->car() == nullptr || found->car() == this))
            m_buttons = Ref<VehicleButtons>(found);
    }
    if (const VehicleButtons* b = m_buttons.get();
        b != nullptr && (b->car() == this || b->car() == nullptr)) {
        // Hidden or disabled controls give nothing; the keys go through them.
        if (!b->isActiveAndEnabled() || !b->allEnabled())
            return {};
        return pedalsToInput(b->input());
    }
    const Input& in = world().input();
    DrivingInput pedals;
    pedals.throttle = in.getKey(Key::W) || in.getKey(Key::UpArrow) ? 1.0f : 0.0f;
    pedals.brake = in.getKey(Key::S) || in.getKey(Key::DownArrow) ? 1.0f : 0.0f;
    pedals.steer = ((in.getKey(Key::D) || in.getKey(Key::RightArrow)) ? 1.0f : 0.0f) -
                   ((in.getKey(Key::A) || in.getKey(Key::LeftArrow)) ? 1.0f : 0.0f);
    pedals.handbrake = in.getKey(Key::Space);
    return pedalsToInput(pedals);
}

float CarController::sag() const {
    const float springs = static_cast<float>(std::max<std::size_t>(wheels.size(), 1));
    return 9.81f / (springs * std::max(suspensionStiffness, 1.0f));
}

void CarController::onEnable() {
    Rigidbody* rb = body();
    if (rb == nullptr) {
        world().log().error("CarController on \"" + object().path() +
                            "\" has no Rigidbody beside it: the vehicle cannot drive");
        return;
    }
    m_vehicle = std::make_unique<RaycastVehicle>(world().service<PhysicsWorld>(), *rb);
    addMissingWheels();
    m_watch.expect(transform().position(), transform().rotation());
    m_tippedSeconds = 0.0f;
    m_hasGroundPose = false;
}

void CarController::addMissingWheels() {
    for (std::size_t i = static_cast<std::size_t>(m_vehicle->wheelCount()); i < wheels.size(); ++i) {
        const CarWheel& w = wheels[i];
        WheelSettings s;
        s.restPosition = w.position;
        s.radius = w.radius;
        s.restLength = suspensionRestLength;
        s.travel = suspensionTravel;
        s.stiffness = suspensionStiffness;
        s.compressionDamping = suspensionDamping;
        s.relaxationDamping = suspensionDamping * 1.3f;
        s.friction = grip;
        s.rollInfluence = rollInfluence;
        m_vehicle->addWheel(s);
    }
}

void CarController::onDisable() {
    m_vehicle.reset();
}

void CarController::onDestroy() {
    if (Trailer* t = m_trailer.get(); t != nullptr && m_ownsTrailer)
        world().destroy(t->object());
}

void CarController::update() {}

void CarController::drive(const DrivingInput& input, float dt) {
    Rigidbody& rb = *body();
    const int n = m_vehicle->wheelCount();
    int driven = 0;
    int handbraked = 0;
    for (const CarWheel& w : wheels) {
        driven += w.driven ? 1 : 0;
        handbraked += w.handbrake ? 1 : 0;
    }
    const float v = speedKmh();
    float force = 0.0f;
    float brake = input.brake * std::max(0.0f, brakeForce);
    float handbrake = input.handbrake ? std::max(0.0f, brakeForce) : 0.0f;
    if (!m_engineRunning) {
        handbrake = std::max(0.0f, brakeForce); // parked: nothing drives, nothing creeps
        brake = std::max(brake, 0.5f * std::max(0.0f, brakeForce));
    } else if (input.throttle != 0.0f) {
        const bool forward = input.throttle > 0.0f;
        const float limit = std::max(0.0f, forward ? maxSpeed : maxReverseSpeed);
        const float along = forward ? v : -v;
        // The engine tapers off over the last stretch below the top speed and gives nothing
        // above it; well above (downhill, or the limit just lowered) the brakes bring it down.
        const float band = 0.1f * limit + 0.5f;
        const float taper = std::clamp((limit - along) / band, 0.0f, 1.0f);
        force = input.throttle * std::max(0.0f, motorForce) * taper;
        if (along > limit + band)
            brake =
                std::max(brake, std::clamp((along - limit - band) / 5.0f, 0.0f, 1.0f) * 0.5f * brakeForce);
    } else if (std::fabs(v) < kHoldBelow && input.brake == 0.0f) {
        brake = std::max(0.0f, brakeForce);
    }
    // Held still, the brakes grip: the pull of a slope along the ground is taken up before the
    // step moves the vehicle (the wheels' brakes only stop motion after it).
    const bool holding = !m_engineRunning || (input.throttle == 0.0f && (brake > 0.0f || handbrake > 0.0f));
    if (holding && std::fabs(v) < kGripBelow && m_vehicle->wheelsOnGround() == n && n > 0) {
        Vec3 normal{0.0f};
        for (int i = 0; i < n; ++i)
            normal += m_vehicle->wheel(i).contactNormal;
        normal = glm::normalize(normal);
        const Vec3 g = world().service<PhysicsWorld>().gravity();
        rb.addForce(-(g - normal * glm::dot(g, normal)) * rb.mass());
    }
    // Steering: less lock at speed, turned at the steering speed.
    const float lock =
        std::max(0.0f, steerAngle) * lerp(1.0f, 0.4f, std::clamp(std::fabs(v) / 80.0f, 0.0f, 1.0f));
    m_steer = moveTowards(m_steer, input.steer * lock, std::max(0.0f, steerSpeed) * dt);
    for (int i = 0; i < n && i < static_cast<int>(wheels.size()); ++i) {
        const CarWheel& w = wheels[static_cast<std::size_t>(i)];
        m_vehicle->setEngineForce(i, w.driven && driven > 0 ? force / static_cast<float>(driven) : 0.0f);
        float b = brake / static_cast<float>(n);
        if (w.handbrake && handbraked > 0)
            b += handbrake / static_cast<float>(handbraked);
        m_vehicle->setBrake(i, b);
        m_vehicle->setSteering(i, w.steered ? m_steer : 0.0f);
    }
    // Rolling resistance and air drag against the motion along the ground.
    if (m_vehicle->wheelsOnGround() > 0) {
        const Vec3 vel = flat(rb.velocity());
        const float speed = glm::length(vel);
        if (speed > 0.05f) {
            const float resist = rollingResistance * rb.mass() * 9.81f + airDrag * speed * speed;
            rb.addForce(-vel / speed * resist);
        }
    }
}

void CarController::placeOnGround(Vec3 position, Quat rotation) {
    Rigidbody* rb = body();
    if (rb == nullptr)
        return;
    rotation = glm::normalize(rotation);
    // Each wheel's bottom rests on the ground, springs at their sag under the vehicle's weight.
    float lowest = 0.0f;
    for (const CarWheel& w : wheels)
        lowest = std::min(lowest, w.position.y - w.radius);
    Vec3 put = position;
    RaycastHit hit;
    const Rigidbody* trailerBody = m_trailer ? m_trailer->getComponent<Rigidbody>() : nullptr;
    const QueryFilter filter{.ignoreBody = rb, .ignoreOther = trailerBody};
    PhysicsWorld& physics = world().service<PhysicsWorld>();
    if (physics.raycast(position + axis::up * 2.0f, -axis::up, hit, 50.0f, filter))
        put.y = hit.point.y - lowest - sag();
    rb->setVelocity(Vec3{0.0f});
    rb->setAngularVelocity(Vec3{0.0f});
    rb->movePosition(put);
    rb->moveRotation(rotation);
    if (m_vehicle)
        m_vehicle->resetSuspension();
    m_tippedSeconds = 0.0f;
    if (Trailer* t = m_trailer.get())
        t->followTo(put, rotation);
}

void CarController::setUpright() {
    const Rigidbody* rb = body();
    if (rb == nullptr)
        return;
    placeOnGround(rb->position(), yawOf(rb->rotation()));
}

void CarController::settle() {
    // Put somewhere by game code: at rest there, on its wheels.
    placeOnGround(transform().position(), transform().rotation());
}

void CarController::watchUpright(float dt) {
    const Rigidbody& rb = *body();
    const float up = (rb.rotation() * axis::up).y;
    if (up < kTippedUp && glm::length(rb.velocity()) < 3.0f) {
        m_tippedSeconds += dt;
        if (m_tippedSeconds >= uprightDelay)
            setUpright();
    } else {
        m_tippedSeconds = 0.0f;
    }
}

void CarController::watchBounds() {
    if (!mapBounds && !m_boundsSought) {
        m_boundsSought = true;
        m_sceneBounds = MapBounds::find(world());
    }
    const std::optional<Bounds>& bounds = mapBounds ? mapBounds : m_sceneBounds;
    const Rigidbody& rb = *body();
    const Vec3 p = rb.position();
    if (bounds && !bounds->contains(p)) {
        if (m_hasGroundPose)
            placeOnGround(m_groundPosition, m_groundRotation);
        return;
    }
    const bool allDown = !wheels.empty() && m_vehicle->wheelsOnGround() == static_cast<int>(wheels.size());
    if (allDown && (rb.rotation() * axis::up).y > kLevelUp) {
        m_hasGroundPose = true;
        m_groundPosition = p;
        m_groundRotation = yawOf(rb.rotation());
    }
}

void CarController::fixedUpdate() {
    Rigidbody* rb = body();
    if (rb == nullptr || !m_vehicle)
        return;
    if (static_cast<std::size_t>(m_vehicle->wheelCount()) < wheels.size())
        addMissingWheels();
    if (m_watch.moved(transform(), rb))
        settle();
    m_vehicle->setIgnoredBody(m_trailer ? m_trailer->getComponent<Rigidbody>() : nullptr);
    const float dt = world().time().fixedDeltaTime();
    m_applied = m_playerInput ? playerDriving() : m_input;
    drive(m_applied, dt);
    watchUpright(dt);
    watchBounds();
}

void CarController::lateUpdate() {
    if (!m_vehicle)
        return;
    const int n = std::min(m_vehicle->wheelCount(), static_cast<int>(wheels.size()));
    for (int i = 0; i < n; ++i)
        if (Object* visual = wheels[static_cast<std::size_t>(i)].visual.get()) {
            const WheelState s = m_vehicle->wheel(i);
            visual->transform().setPositionAndRotation(s.position, s.rotation);
        }
}

} // namespace engine
