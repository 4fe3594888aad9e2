/*
 * Raises onClick for pointer clicks and scripted presses alike, while interactable.
 */
#include "platform/ui/button.h"

namespace engine {

void Button::press() {
    if (!isInteractable())
        return;
    onClick.raise();
}

void Button::onPointerClick(PointerEventData&) {
    press();
}

} // namespace engine
