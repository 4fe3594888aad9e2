/*
 * Turns its object towards a target in the late update, taking the object of a chase camera found
 * in the world when no target is set.
 */
#include "world/simple_look_at.h"

#include "platform/core/world.h"
#include "platform/kits/vehicle/chase_camera.h"
#include "world/look_at_rotation_locked.h"

void SimpleLookAt::awake() {
    _transf = &transform();
}

void SimpleLookAt::lateUpdate() {
    // The search is repeated on each late update while the reference is empty, so a camera created
    // later is still picked up.
    if (!lookAtTarget)
        if (auto* camera = world().findObjectOfType<engine::ChaseCamera>())
            lookAtTarget = engine::Ref<engine::Object>(&camera->object());
    // Without a target (no vehicle camera yet) it waits for one.
    if (engine::Object* target = lookAtTarget.get())
        FaceTowards(*_transf, target->transform().position(), isLockRotation);
}
