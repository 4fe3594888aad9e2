#include "platform/ui/key_button.h"

#include "platform/core/world.h"

namespace engine {

void KeyButton::setKey(Key key) {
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
    if (!isInteractable() || m_held || m_key == Key::None)
        return;
    world().input().queueKeyDown(m_key);
    m_held = true;
}

void KeyButton::onPointerUp(PointerEventData& event) {
    Selectable::onPointerUp(event);
    release();
}

void KeyButton::onDisable() {
    release();
    Selectable::onDisable();
}

void KeyButton::release() {
    if (!m_held)
        return;
    world().input().queueKeyUp(m_key);
    m_held = false;
}

} // namespace engine
