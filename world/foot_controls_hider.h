#pragma once
#include "platform/core/component.h"

// A trigger volume that hides the on-foot controls when the farmer enters it.
class FootControlsHider : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
