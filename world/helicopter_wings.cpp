/*
 * Rotates the wings by a fixed step per frame, skipping empty references; 20 degrees a frame is
 * 1200 a second at 60 frames.
 */
#include "world/helicopter_wings.h"

#include "platform/core/object.h"

void HelicopterWings::update() {
    for (const engine::Ref<engine::Object>& wing : wings)
        if (engine::Object* w = wing.get())
            w->transform().rotate(engine::Vec3(xSpeed, ySpeed, zSpeed), engine::Space::Self);
}
