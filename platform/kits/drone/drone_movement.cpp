#include "platform/kits/drone/drone_movement.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/touch/joystick.h"
#include "platform/physics/rigidbody.h"

namespace engine {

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
}

bool DroneMovement::idle() const {
    return m_left == Vec2{0.0f} && m_right == Vec2{0.0f};
}

void DroneMovement::onEnable() {
    m_holdHeight = transform().position().y;
    m_holding = true;
}

void DroneMovement::update() {
    if (m_playerInput)
        setSticks(joystickAxes(world(), JoystickRole::Lift), joystickAxes(world(), JoystickRole::Move));
}

void DroneMovement::fixedUpdate() {}

} // namespace engine
