#include "platform/kits/drone/drone_movement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/common/map_bounds.h"
#include "platform/kits/touch/joystick.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// Sticks pushed less than this count as released.
constexpr float kReleased = 0.05f;
// How hard the height is held (1/s): a height error of 1 unit asks for this climb speed.
constexpr float kHeightGain = 2.0f;
// Attitude: the turn rate asked for per radian of error (1/s) and how hard it is followed (1/s).
constexpr float kAttitudeGain = 6.0f;
constexpr float kRateGain = 12.0f;

float yawOf(const Quat& q) {
    const Vec3 f = q * axis::forward;
    return std::atan2(f.x, f.z) * kRad2Deg;
}
} // namespace

void DroneMovement::setSticks(Vec2 left, Vec2 right) {
    auto cut = [](Vec2 v) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return Vec2{0.0f};
        const float len = glm::length(v);
        return len > 1.0f ? v / len : v;
    };
    m_left = cut(left);
    m_right = cut(right);
}

void DroneMovement::setPlayerInput(bool on) {
    m_playerInput = on;
    if (!on)
        setSticks(Vec2{0.0f}, Vec2{0.0f});
}

bool DroneMovement::idle() const {
    return glm::length(m_left) < kReleased && glm::length(m_right) < kReleased;
}

void DroneMovement::onEnable() {
    m_holdHeight = transform().position().y;
    m_holding = true;
    m_yaw = yawOf(transform().rotation());
    m_watch.expect(transform().position(), transform().rotation());
}

void DroneMovement::update() {
    if (m_playerInput)
        setSticks(joystickAxes(world(), JoystickRole::Lift), joystickAxes(world(), JoystickRole::Move));
}

void DroneMovement::hoverAt(Vec3 position, float yawDegrees) {
    Rigidbody* rb = getComponent<Rigidbody>();
    if (rb == nullptr)
        return;
    rb->setVelocity(Vec3{0.0f});
    rb->setAngularVelocity(Vec3{0.0f});
    rb->movePosition(position);
    rb->moveRotation(quatAngleAxis(yawDegrees, axis::up));
    m_yaw = yawDegrees;
    m_holdHeight = position.y;
    m_holding = true;
}

void DroneMovement::fixedUpdate() {
    Rigidbody* rb = getComponent<Rigidbody>();
    if (rb == nullptr || rb->isKinematic())
        return;
    if (m_watch.moved(transform(), rb)) {
        // Put somewhere by game code: at rest there, hovering, level on its new heading.
        hoverAt(transform().position(), yawOf(transform().rotation()));
        return;
    }
    if (!mapBounds && !m_boundsSought) {
        m_boundsSought = true;
        m_sceneBounds = MapBounds::find(world());
    }
    const std::optional<Bounds>& bounds = mapBounds ? mapBounds : m_sceneBounds;
    const Vec3 p = rb->position();
    if (bounds && !bounds->contains(p)) {
        if (m_hasSafePose)
            hoverAt(m_safePosition, m_safeYaw);
        return;
    }
    m_hasSafePose = true;
    m_safePosition = p;
    m_safeYaw = m_yaw;

    const float dt = world().time().fixedDeltaTime();
    const Vec3 v = rb->velocity();
    m_yaw = std::fmod(m_yaw + m_left.x * maxYawSpeed * dt, 360.0f);
    const Quat heading = quatAngleAxis(m_yaw, axis::up);
    const Vec3 forward = heading * axis::forward;
    const Vec3 right = heading * axis::right;

    // The velocity the sticks ask for; released, the height where the climb stick was let go.
    Vec3 wanted = (forward * m_right.y + right * m_right.x) * std::max(0.0f, maxSpeed);
    if (std::fabs(m_left.y) > kReleased) {
        wanted.y = m_left.y * std::max(0.0f, maxClimbSpeed);
        m_holding = false;
    } else {
        if (!m_holding) {
            m_holdHeight = p.y;
            m_holding = true;
        }
        wanted.y = std::clamp((m_holdHeight - p.y) * kHeightGain, -maxClimbSpeed, maxClimbSpeed);
    }
    // Slowing down as it nears a ceiling or a floor.
    wanted.y = std::clamp(wanted.y, (minHeight - p.y) * kHeightGain, (maxHeight - p.y) * kHeightGain);
    if (m_holding)
        m_holdHeight = std::clamp(m_holdHeight, minHeight, maxHeight);

    // Thrust: what the velocity needs, with gravity carried.
    const Vec3 accel = (wanted - v) * std::max(0.0f, responsiveness);
    const Vec3 g = world().service<PhysicsWorld>().gravity();
    rb->addForce((accel - g) * rb->mass());

    // Lean into the acceleration along the ground, held by torques.
    const float tilt = std::clamp(maxTilt, 0.0f, 80.0f);
    const float gravity = std::max(glm::length(g), 1e-3f);
    const float pitch = std::clamp(std::atan(glm::dot(accel, forward) / gravity) * kRad2Deg, -tilt, tilt);
    const float roll = std::clamp(-std::atan(glm::dot(accel, right) / gravity) * kRad2Deg, -tilt, tilt);
    const Quat target = heading * quatFromEuler(pitch, 0.0f, roll);
    Quat error = target * glm::inverse(rb->rotation());
    if (error.w < 0.0f)
        error = -error;
    const float angle = 2.0f * std::acos(std::clamp(error.w, -1.0f, 1.0f));
    const Vec3 axisOf = glm::length(Vec3{error.x, error.y, error.z}) > 1e-6f
                            ? glm::normalize(Vec3{error.x, error.y, error.z})
                            : Vec3{0.0f};
    // The turn asked for by the yaw stick is fed forward, so the heading keeps up with it.
    const Vec3 rate = axisOf * angle * kAttitudeGain + axis::up * (m_left.x * maxYawSpeed * kDeg2Rad);
    rb->addTorque((rate - rb->angularVelocity()) * kRateGain, ForceMode::Acceleration);
}

} // namespace engine
