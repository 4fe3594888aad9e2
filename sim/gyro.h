#pragma once
// Pitch and roll of the drone with their rates, measured purely from the heights of the
// rotors: pitch is the rear pair's height over the front pair's, roll the (V2, O1) side's
// over the (V1, O2) side's, both divided by the spacing of the pairs.
#include <optional>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "sim/noise_adder.h"
#include "sim/rotor.h"
#include "sim/span_difference.h"

class Gyro : public engine::Component {
public:
    void start() override;
    void fixedUpdate() override;

    /// Dimensionless (about the sine of the tilt), noisy. Positive: nose down.
    float getPitch();
    /// Raw height difference per second, noisy.
    float getPitchVel();
    float getPitchAcc();
    /// Dimensionless, noisy. Positive: the (V2, O1) side higher.
    float getRoll();
    float getRollVel();
    float getRollAcc();
    /// normalizeBetween(n, 0, distanceBetweenHelixes).
    float normalize(float n) const;

    engine::Ref<rotor> helixV1;
    engine::Ref<rotor> helixV2;
    engine::Ref<rotor> helixO1;
    engine::Ref<rotor> helixO2;
    /// Distance between the midpoints of the front and rear pairs at start: the unit of tilt.
    float distanceBetweenHelixes = 0.0f;
    float pitch = 0.0f;
    float lastPitch = 0.0f;
    float pitchVel = 0.0f;
    float lastPitchVel = 0.0f;
    float pitchAcc = 0.0f;
    float roll = 0.0f;
    float lastRoll = 0.0f;
    float rollVel = 0.0f;
    float lastRollVel = 0.0f;
    float rollAcc = 0.0f;

private:
    std::optional<noiseAdder> nRoll;
    std::optional<noiseAdder> nRollSpeed;
    std::optional<noiseAdder> nRollAcc;
    std::optional<noiseAdder> nPitch;
    std::optional<noiseAdder> nPitchSpeed;
    std::optional<noiseAdder> nPitchAcc;
    // The rates are differences over a fixed time span (see spanDifference), from 0 at start.
    spanDifference m_pitchRate;
    spanDifference m_pitchVelRate;
    spanDifference m_rollRate;
    spanDifference m_rollVelRate;
};
