#pragma once
#include "platform/core/component.h"

/// A maze obstacle turning on the spot about its own vertical axis.
class moveObstacle : public engine::Component {
public:
    /// Degrees per second.
    float speed = 5.0f;

    void update() override;
};
