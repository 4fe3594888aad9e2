#include "platform/kits/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// Further than this from where it should be (a teleport), the camera jumps there.
constexpr float kJump = 25.0f;
} // namespace

void ChaseCamera::setTarget(CarController* car) {
    m_car = Ref<CarController>(car);
    m_carSet = car != nullptr;
    m_placed = false;
}

CarController* ChaseCamera::target() const {
    return m_car.get();
}

void ChaseCamera::snap() {
    m_placed = false;
}

void ChaseCamera::lateUpdate() {
    if (!m_carSet && !m_car && world().time().unscaledTime() >= m_nextSearch) {
        m_nextSearch = world().time().unscaledTime() + 1.0;
        if (CarController* found = world().findObjectOfType<CarController>()) {
            m_car = Ref<CarController>(found);
            m_placed = false;
        }
    }
    const CarController* car = m_car.get();
    if (car == nullptr)
        return;
    // The vehicle as drawn this frame (between its physics steps), or the camera judders.
    const Transform& t = car->transform();
    const Vec3 carForward = t.renderForward();
    const Vec3 carPosition = t.renderPosition();
    Vec3 forward{carForward.x, 0.0f, carForward.z};
    const float heading = glm::length(forward) > 1e-3f ? std::atan2(forward.x, forward.z) * kRad2Deg : m_yaw;
    const float dt = world().time().deltaTime();
    if (!m_placed)
        m_yaw = heading;
    else
        m_yaw += deltaAngle(m_yaw, heading) * (1.0f - std::exp(-std::max(0.0f, turnSharpness) * dt));
    const Vec3 behind = quatAngleAxis(m_yaw, axis::up) * -axis::forward;
    const Vec3 look = carPosition + axis::up * lookHeight;
    const Vec3 wanted = carPosition + axis::up * height + behind * distance;

    // Kept off walls: nothing between the point looked at and the camera (the vehicle and its
    // trailer aside).
    Vec3 toCamera = wanted - look;
    const float reach = glm::length(toCamera);
    Vec3 goal = wanted;
    if (reach > 1e-4f) {
        toCamera /= reach;
        const Rigidbody* trailerBody =
            car->trailer() != nullptr ? car->trailer()->getComponent<Rigidbody>() : nullptr;
        const QueryFilter filter{.ignoreBody = car->getComponent<Rigidbody>(), .ignoreOther = trailerBody};
        RaycastHit hit;
        if (world().service<PhysicsWorld>().sphereCast(look, collisionRadius, toCamera, hit, reach, filter))
            goal = look + toCamera * std::max(minDistance, hit.distance);
    }
    Vec3 position = transform().position();
    if (!m_placed || glm::length(position - goal) > kJump) {
        position = goal;
        m_placed = true;
    } else {
        position += (goal - position) * (1.0f - std::exp(-std::max(0.0f, followSharpness) * dt));
        // A wall comes in at once, not after the smoothing.
        if (glm::length(goal - look) < glm::length(position - look))
            position = goal;
    }
    transform().setPositionAndRotation(position, quatLookRotation(look - position, axis::up));
}

} // namespace engine
