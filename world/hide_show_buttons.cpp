/*
 * Toggles a button set on Tab; areVisible holds the state the next press will apply, not the
 * current one.
 */
#include "world/hide_show_buttons.h"

#include "platform/core/world.h"

void HideShowButtons::update() {
    if (!world().input().getKeyDown(engine::Key::Tab))
        return;
    if (engine::Object* set = buttons.get())
        set->setActive(areVisible);
    areVisible = !areVisible;
}
