/*
 * Turns its object towards a target in lateUpdate(), through a free function that can level the
 * target first.
 */
#include "world/look_at_rotation_locked.h"

#include "platform/core/world.h"

void FaceTowards(engine::Transform& self, engine::Vec3 target, bool lockRotation) {
    // From a position of (0, 2, 0), a target at (3, 7, 4) becomes (3, 2, 4), which leaves no tilt.
    if (lockRotation)
        target.y = self.position().y;
    // Tested after the levelling, because a target straight above or below then coincides with the
    // object and gives no direction to face; the rotation stays as it was.
    if (target == self.position())
        return;
    self.lookAt(target);
}

void LookAtRotationLocked::awake() {
    _transf = &transform();
}

void LookAtRotationLocked::lateUpdate() {
    engine::Object* target = lookAtTarget.get();
    if (target == nullptr) {
        if (!missingReported)
            world().log().error("LookAtRotationLocked on \"" + object().path() + "\" has nothing to look at");
        missingReported = true;
        return;
    }
    FaceTowards(*_transf, target->transform().position(), isLockRotation);
}
