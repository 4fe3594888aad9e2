#pragma once
// Ground position of the drone, read when asked.
#include <optional>

#include "platform/core/world.h"
#include "sim/noise_adder.h"

class GPS : public engine::Component {
public:
    void awake() override;

    /// (x, z) of the drone's position now, noisy.
    engine::Vec2 getCoords();

private:
    std::optional<noiseAdder> noiseX;
    std::optional<noiseAdder> noiseY;
};
