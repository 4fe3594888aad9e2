/*
 * Turns a finger, the mouse or keys into a direction within the unit circle and moves the handle
 * to match. Each update first follows or drops the contact held in m_touch, then looks for a new
 * one, and reads the keys only when nothing holds the stick. follow sets both the value that
 * callers read and the one that showHandle draws. joystickAxes serves code that knows only a role,
 * and works without a stick in the scene too.
 */
#include "platform/kits/touch/joystick.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/kits/touch/touch_controls.h"
#include "platform/ui/image.h"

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
    // Opposite keys cancel to 0. Up with right gives (1, 1), length 1.41, scaled below to about
    // (0.71, 0.71).
    Vec2 v{(held(keys.right, keys.right2) ? 1.0f : 0.0f) - (held(keys.left, keys.left2) ? 1.0f : 0.0f),
           (held(keys.up, keys.up2) ? 1.0f : 0.0f) - (held(keys.down, keys.down2) ? 1.0f : 0.0f)};
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

// Replaces the keys as well, so keys of the game's own must be set after this call.
void Joystick::setRole(JoystickRole r) {
    role = r;
    keys = defaultJoystickKeys(r);
}

void Joystick::awake() {
    world().service<TouchControls>().add(*this);
    if (!handle)
        if (Transform* h = transform().find("Handle"))
            handle = Ref<Object>(&h->object());
}

// Lets go of the contact, so a stick switched off in mid-push does not come back still held.
void Joystick::onDisable() {
    release();
}

void Joystick::onDestroy() {
    world().service<TouchControls>().remove(*this);
}

namespace {

// The finger (or the mouse, where no finger is down) of that id this frame.
bool contactOf(const Input& input, int id, Touch& out) {
    // The mouse counts only while no finger is down, so a finger touching the screen ends a mouse
    // hold.
    if (id == kPointerTouchId)
        return input.touchCount() == 0 && input.pointerAsTouch(out);
    if (const Touch* t = input.findTouch(id)) {
        out = *t;
        return true;
    }
    return false;
}

} // namespace

void Joystick::follow(const Touch& touch) {
    const RectTransform* rect = getComponent<RectTransform>();
    if (rect == nullptr)
        return;
    const std::optional<Vec2> local = rect->localPointFromScreen(touch.position);
    if (!local)
        return;
    const UiRect r = rect->rect();
    const float reach = radius > 0.0f ? radius : 0.5f * std::min(r.width, r.height);
    if (!(reach > 0.0f))
        return;
    Vec2 v = (*local - r.center()) / reach;
    const float len = glm::length(v);
    if (len > 1.0f)
        v /= len;
    // Capped at 0.99 so that the divisor 1 - dz below stays above zero.
    const float dz = std::clamp(deadZone, 0.0f, 0.99f);
    // Rescaled so that the value grows from 0 at the dead zone's edge: with dz 0.1, a push of 0.55
    // gives (0.55 - 0.1) / 0.9 = 0.5. A zero length takes the first branch, so nothing is divided
    // by it.
    m_value = len <= dz ? Vec2{0.0f} : v * ((std::min(len, 1.0f) - dz) / (1.0f - dz) / std::min(len, 1.0f));
    m_shown = v;
}

void Joystick::release() {
    m_touch = kNoTouch;
    m_value = Vec2{0.0f};
    m_shown = Vec2{0.0f};
}

void Joystick::update() {
    const Input& input = world().input();
    Touch touch;
    if (held()) {
        if (contactOf(input, m_touch, touch) && !touch.ended())
            follow(touch);
        else
            release();
    }
    // Tested afresh and not as an else: a stick released just above can be taken by another finger
    // in the same frame.
    if (!held()) {
        if (const RectTransform* rect = getComponent<RectTransform>()) {
            auto take = [&](const Touch& t) {
                if (t.phase != TouchPhase::Began || !touchHits(world(), *rect, t.position))
                    return false;
                m_touch = t.id;
                follow(t);
                return true;
            };
            bool taken = false;
            for (const Touch& t : input.touches())
                if (!taken)
                    taken = take(t);
            if (!taken && input.touchCount() == 0 && input.pointerAsTouch(touch))
                take(touch);
        }
    }
    if (!held()) {
        m_value = keyAxes(input, keys);
        m_shown = m_value;
    }
    showHandle();
}

void Joystick::showHandle() {
    Object* h = handle.get();
    const RectTransform* rect = getComponent<RectTransform>();
    if (h == nullptr || rect == nullptr)
        return;
    const UiRect r = rect->rect();
    const float reach = radius > 0.0f ? radius : 0.5f * std::min(r.width, r.height);
    // The reach is worked out as in follow: radius 0 on a 200 by 160 base gives 80, so (0.5, 0)
    // puts the handle at 40, 0.
    requireRect(*h).setAnchoredPosition(m_shown * reach);
}

Joystick* findJoystick(World& world, JoystickRole role) {
    return world.service<TouchControls>().find(role);
}

Vec2 joystickAxes(World& world, JoystickRole role) {
    if (Joystick* j = findJoystick(world, role))
        return j->isActiveAndEnabled() ? j->value() : Vec2{0.0f};
    return keyAxes(world.input(), defaultJoystickKeys(role));
}

Joystick& createJoystick(Object& parent, std::string name, const RectSpec& layout, JoystickRole role) {
    Object& base = createUiObject(parent, std::move(name), layout);
    base.addComponent<Image>().setColor(Color{1.0f, 1.0f, 1.0f, 0.25f});
    Object& handle = createUiObject(base, "Handle", RectSpec{.sizeDelta = layout.sizeDelta * 0.4f});
    Image& knob = handle.addComponent<Image>();
    knob.setColor(Color{1.0f, 1.0f, 1.0f, 0.6f});
    knob.setRaycastTarget(false);
    // Added once the Handle child exists, since awake looks for it by name.
    Joystick& j = base.addComponent<Joystick>();
    j.setRole(role);
    return j;
}

} // namespace engine
