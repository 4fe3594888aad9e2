#pragma once
#include "platform/core/component.h"

namespace engine {
class World;
}

// Test keys for a level scene: P wins the level, F loses it, each with the level end a second
// later. They act only in a run whose test keys are enabled (farm --test-keys).
class TestingGameOverState : public engine::Component {
public:
    void update() override;
};

/// Turns the test keys on for this world's runs.
void EnableTestKeys(engine::World& world);
bool TestKeysEnabled(engine::World& world);
