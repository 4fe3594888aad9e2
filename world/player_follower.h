#pragma once
#include "platform/core/component.h"

// Keeps its object at the spawned player's position (a path line drawn from the player), or
// with `keepHeight` right below or above it at its own height (a mark on the ground under the
// drone).
class PlayerFollower : public engine::Component {
public:
    bool keepHeight = false;

    void update() override;
};
