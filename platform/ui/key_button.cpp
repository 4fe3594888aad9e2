/*
 * Holds a key down in the world's Input while the button is pressed by the pointer or by a touch
 * of its own. Both sources feed hold(), which queues one key down when holding begins and, through
 * release(), one key up when it ends.
 */
#include "platform/ui/key_button.h"

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

void KeyButton::setKey(Key key) {
    // Released before the change, so that the key up goes to the key that was pressed.
    release();
    m_key = key;
}

void KeyButton::setInteractable(bool interactable) {
    if (!interactable)
        release();
    Selectable::setInteractable(interactable);
}

void KeyButton::onPointerDown(PointerEventData& event) {
    Selectable::onPointerDown(event);
    if (!isInteractable() || m_key == Key::None)
        return;
    m_pointerHeld = true;
    hold(true);
}

void KeyButton::onPointerUp(PointerEventData& event) {
    Selectable::onPointerUp(event);
    m_pointerHeld = false;
    // Lifting the pointer keeps the key down while a claimed touch remains.
    hold(m_touch != kNoTouch);
}

void KeyButton::update() {
    const Input& input = world().input();
    if (m_touch != kNoTouch) {
        const Touch* t = input.findTouch(m_touch);
        // A touch that has vanished from the input counts as ended.
        if (t == nullptr || t->ended())
            m_touch = kNoTouch;
    }
    if (m_touch == kNoTouch && isInteractable() && m_key != Key::None) {
        const RectTransform* rect = getComponent<RectTransform>();
        UiSystem* ui = world().findService<UiSystem>();
        for (const Touch& t : input.touches()) {
            // Only a touch that begins on the button claims it; a finger sliding in from elsewhere
            // does not.
            if (t.phase != TouchPhase::Began || rect == nullptr || !rect->containsScreenPoint(t.position))
                continue;
            // Only where the button is on top.
            bool onTop = ui == nullptr;
            // Climbs from the object hit, so a hit on a child such as an icon counts as the
            // button.
            for (Object* o = ui != nullptr ? ui->raycast(t.position) : nullptr; o != nullptr && !onTop;
                 o = o->parentObject())
                onTop = o == &object();
            if (onTop) {
                m_touch = t.id;
                break;
            }
        }
    }
    hold(m_pointerHeld || m_touch != kNoTouch);
}

void KeyButton::hold(bool held) {
    if (held && !m_held) {
        world().input().queueKeyDown(m_key);
        m_held = true;
    } else if (!held) {
        release();
    }
}

void KeyButton::onDisable() {
    release();
    Selectable::onDisable();
}

// Forgets both sources even when no key is held, so the next update() cannot press again from
// stale state.
void KeyButton::release() {
    m_pointerHeld = false;
    m_touch = kNoTouch;
    if (!m_held)
        return;
    world().input().queueKeyUp(m_key);
    m_held = false;
}

} // namespace engine
