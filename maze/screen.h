#pragma once
#include <cstdint>

#include "platform/core/component.h"

/// A countdown of the maze scenes that nothing else depends on.
class screen : public engine::Component {
public:
    /// Seconds counted down from start.
    float tic = 0.25f;
    std::int32_t supersize = 1; // not used

    float remaining() const { return timer; }

    void start() override;
    void update() override;

private:
    float timer = 0.0f;
    [[maybe_unused]] std::int32_t i = 0; // not used
};
