#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

// As LookAtRotationLocked, but without a target it takes the vehicle camera when there is one
// (a sign that turns to the driver).
class SimpleLookAt : public engine::Component {
public:
    engine::Ref<engine::Object> lookAtTarget;
    bool isLockRotation = false;

    void awake() override;
    void lateUpdate() override;

private:
    engine::Transform* _transf = nullptr;
};
