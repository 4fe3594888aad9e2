#include "world/on_enable_action.h"

void OnEnableAction::onEnable() {
    onEnableAction.raise();
    invoke<&OnEnableAction::DelayOnEnable>(onEnableTime);
}

void OnEnableAction::onDisable() {
    // Not when the object goes for good: nothing of it runs any more.
    if (pendingRemoval())
        return;
    onDisableAction.raise();
    invoke<&OnEnableAction::DelayOnDisablee>(onDisableTime);
}

void OnEnableAction::DelayOnEnable() {
    onEnableActionDelay.raise();
}

void OnEnableAction::DelayOnDisablee() {
    onDisableActionDelay.raise();
}
