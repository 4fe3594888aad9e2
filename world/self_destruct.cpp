/*
 * Schedules its object's removal once, at start; changing the delay afterwards has no effect.
 */
#include "world/self_destruct.h"

#include "platform/core/world.h"

void SelfDestruct::start() {
    if (selfdestruct_in != 0.0f)
        invoke<&SelfDestruct::DestroyNow>(selfdestruct_in);
}

void SelfDestruct::DestroyNow() {
    world().destroy(object());
}
