#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

// Faces its target after every frame: fully, or with isLockRotation turning about the
// vertical only (the target's x and z at its own height).
class LookAtRotationLocked : public engine::Component {
public:
    engine::Ref<engine::Object> lookAtTarget;
    bool isLockRotation = false;

    void awake() override;
    void lateUpdate() override;

private:
    engine::Transform* _transf = nullptr;
    bool missingReported = false;
};

/// Faces `target` from `self`: fully, or about the vertical only.
void FaceTowards(engine::Transform& self, engine::Vec3 target, bool lockRotation);
