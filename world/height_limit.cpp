/*
 * Measures the distance to a reference object each frame and hides the drone's joystick toggle
 * from the limit on; nothing here shows it again.
 */
#include "world/height_limit.h"

#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "world/parts/third_person_control.h"
#include "world/world_hud.h"

void HeightLimit::update() {
    engine::Object* from = obj.get();
    if (from == nullptr) {
        if (!missingReported)
            world().log().error("HeightLimit on \"" + object().path() + "\" has nothing to measure from");
        missingReported = true;
        return;
    }
    // Straight-line distance, not height alone: 18 across and 24 up give 30, which reaches the
    // default limit.
    dist = glm::distance(transform().position(), from->transform().position());
    if (dist >= maxHeight)
        if (ThirdPersonControl* controls = worldhud::Controls())
            worldhud::SetShown(controls->droneJoystickToggle, false);
}
