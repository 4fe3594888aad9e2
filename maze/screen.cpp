/*
 * Counts timer down from tic until it is no longer positive.
 */
#include "maze/screen.h"

#include "platform/core/world.h"

void screen::start() {
    timer = tic;
}

void screen::update() {
    if (timer > 0.0f)
        timer -= time().deltaTime();
}
