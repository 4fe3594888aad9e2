#include "platform/kits/character/character_controller.h"

#include "platform/core/world.h"
#include "platform/kits/touch/joystick.h"

namespace engine {

void CharacterController::setMove(Vec2 input, bool run) {
    const float len = glm::length(input);
    m_move = len > 1.0f ? input / len : input;
    m_run = run;
}

void CharacterController::setPlayerInput(bool on) {
    m_playerInput = on;
}

void CharacterController::setView(Transform* view) {
    m_view = view != nullptr ? Ref<Object>(&view->object()) : Ref<Object>();
    m_viewSet = view != nullptr;
}

void CharacterController::setFacing(std::optional<Vec3> direction) {
    m_facing = direction;
}

void CharacterController::onEnable() {
    m_velocity = Vec3{0.0f};
}

void CharacterController::update() {
    Input& input = world().input();
    if (m_playerInput)
        setMove(joystickAxes(world(), JoystickRole::Move), input.getKey(Key::LeftShift));
    if (input.getKeyDown(Key::E))
        onAction.raise();
}

void CharacterController::fixedUpdate() {}

} // namespace engine
