#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"

// Events when its object becomes active or inactive, and each again after a delay.
class OnEnableAction : public engine::Component {
public:
    engine::Event<> onEnableAction;
    engine::Event<> onDisableAction;
    /// Seconds.
    float onEnableTime = 0.0f;
    engine::Event<> onEnableActionDelay;
    /// Seconds.
    float onDisableTime = 0.0f;
    engine::Event<> onDisableActionDelay;

    void onEnable() override;
    void onDisable() override;

    void DelayOnEnable();
    void DelayOnDisablee();
};
