#include "platform/kits/touch/joystick.h"

#include "platform/core/world.h"
#include "platform/kits/touch/touch_controls.h"

namespace engine {

JoystickKeys defaultJoystickKeys(JoystickRole role) {
    if (role == JoystickRole::Lift)
        return {Key::J, Key::L, Key::K, Key::I};
    return {Key::A, Key::D, Key::S, Key::W, Key::LeftArrow, Key::RightArrow, Key::DownArrow, Key::UpArrow};
}

Vec2 keyAxes(const Input& input, const JoystickKeys& keys) {
    auto held = [&](Key a, Key b) {
        return (a != Key::None && input.getKey(a)) || (b != Key::None && input.getKey(b));
    };
    Vec2 v{(held(keys.right, keys.right2) ? 1.0f : 0.0f) - (held(keys.left, keys.left2) ? 1.0f : 0.0f),
           (held(keys.up, keys.up2) ? 1.0f : 0.0f) - (held(keys.down, keys.down2) ? 1.0f : 0.0f)};
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

void Joystick::setRole(JoystickRole r) {
    role = r;
    keys = defaultJoystickKeys(r);
}

void Joystick::awake() {
    world().service<TouchControls>().add(*this);
}

void Joystick::onDisable() {
    release();
}

void Joystick::onDestroy() {
    world().service<TouchControls>().remove(*this);
}

void Joystick::follow(const Touch&) {}

void Joystick::release() {
    m_touch = kNoTouch;
    m_value = Vec2{0.0f};
}

void Joystick::update() {
    m_value = keyAxes(world().input(), keys);
}

Joystick* findJoystick(World& world, JoystickRole role) {
    for (Joystick* j : world.service<TouchControls>().joysticks())
        if (j->role == role)
            return j;
    return nullptr;
}

Vec2 joystickAxes(World& world, JoystickRole role) {
    if (Joystick* j = findJoystick(world, role))
        return j->isActiveAndEnabled() ? j->value() : Vec2{0.0f};
    return keyAxes(world.input(), defaultJoystickKeys(role));
}

Joystick& createJoystick(Object& parent, std::string name, const RectSpec& layout, JoystickRole role) {
    Object& base = createUiObject(parent, std::move(name), layout);
    createUiObject(base, "Handle", RectSpec{.sizeDelta = layout.sizeDelta * 0.4f});
    Joystick& j = base.addComponent<Joystick>();
    j.setRole(role);
    return j;
}

} // namespace engine
