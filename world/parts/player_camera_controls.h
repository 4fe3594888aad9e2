#pragma once
#include "platform/core/component.h"

// On a player's camera rig: makes the rig the spawner's current camera as soon as it is
// created, so that cut scenes and dialogue can hide and show it.
class PlayerCameraControls : public engine::Component {
public:
    void awake() override;
};
