/*
 * Schedules an empty method one second after its object is enabled.
 */
#include "world/path_draw_enable.h"

void PathDrawEnable::onEnable() {
    invoke<&PathDrawEnable::NavmeshPathDraw>(1.0f);
}

void PathDrawEnable::NavmeshPathDraw() {}
