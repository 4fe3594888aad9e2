#pragma once
#include "platform/core/component.h"

// Keeps its object at the spawned player's position (a path line drawn from the player).
class PlayerFollower : public engine::Component {
public:
    void update() override;
};
