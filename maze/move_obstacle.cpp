/*
 * Turns the object about its up axis, scaled by frame time.
 */
#include "maze/move_obstacle.h"

#include "platform/core/world.h"

void moveObstacle::update() {
    transform().rotate(engine::axis::up, speed * time().deltaTime(), engine::Space::Self);
}
