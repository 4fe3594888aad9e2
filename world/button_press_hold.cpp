/*
 * Turns pointer events into a held flag, from which update() raises the action once per frame.
 */
#include "world/button_press_hold.h"

void ButtonPressHold::onPointerDown(engine::PointerEventData& /*event*/) {
    isPressed = true;
}

void ButtonPressHold::onPointerUp(engine::PointerEventData& /*event*/) {
    isPressed = false;
}

void ButtonPressHold::update() {
    if (isPressed)
        action.raise();
}

void ButtonPressHold::onDisable() {
    isPressed = false;
}
