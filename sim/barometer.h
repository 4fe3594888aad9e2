#pragma once
// Height of the drone with its vertical speed and acceleration (finite differences over a
// fixed time span, see spanDifference).
#include <optional>

#include "platform/core/world.h"
#include "sim/noise_adder.h"
#include "sim/span_difference.h"

class Barometer : public engine::Component {
public:
    void awake() override;
    void fixedUpdate() override;

    /// World units, noisy.
    float getHeight();
    /// Units per second, noisy.
    float getverticalSpeed();
    /// Units per second squared, noisy.
    float getverticalAcc();

    float height = 0.0f;
    float lastHeight = 0.0f;
    float verticalSpeed = 0.0f;
    float lastSpeed = 0.0f;
    float verticalAcc = 0.0f;

private:
    std::optional<noiseAdder> nHeight;
    std::optional<noiseAdder> nSpeed;
    std::optional<noiseAdder> nAcc;
    spanDifference m_speedOf;
    spanDifference m_accOf;
};
