#pragma once
// Sensor noise whose amplitude follows how far a reading has moved from its own recent
// average: a steady signal reads clean, a jumping one reads noisy (at most +-0.1).
#include <array>
#include <cstdint>

#include "platform/core/math.h"

namespace engine {
class Random;
}

class noiseAdder {
public:
    /// The length of the averaging window.
    static constexpr int maxNr = 50;

    /// Draws from `random`, the generator the whole simulation shares (the world's); it
    /// must outlive the adder.
    explicit noiseAdder(engine::Random& random);

    /// `val` with noise added; records `val` in the window. Each reading is one call.
    float getNoise(float val);
    /// A normal sample mapped into [-0.5, 0.5]; outliers beyond 3 sigma become 0.
    float gaussianFloatBetween1_1();
    /// A standard normal sample (polar Box-Muller, one value of the pair).
    float gaussianFloat();
    /// g / 6 for g in [-3, 3]; 0 for samples beyond (outliers become the mean, not the bound).
    static float mapToHalfRange(float g);

    /// The amplitude used by the last reading (0 to 2).
    float sigma = 1.0f;
    /// How many values the window holds, up to maxNr.
    std::int32_t filled = 0;

private:
    // The newest maxNr values in a ring with a running sum, instead of a list walked on every
    // call: sensors read about twenty quantities per physics step per drone. The sum is kept
    // in double, where up to 50 floats add exactly, and is summed afresh each time the ring
    // wraps so that rounding of the subtractions cannot build up.
    std::array<float, maxNr> m_window{};
    int m_next = 0;
    double m_sum = 0.0;
    engine::Random* m_random;
};

/// Three independent adders, one per axis.
class noiseAddVector3 {
public:
    explicit noiseAddVector3(engine::Random& random) : xN(random), yN(random), zN(random) {}

    /// (xN.getNoise(x), yN.getNoise(y), zN.getNoise(z)), in that order.
    engine::Vec3 getNoise(engine::Vec3 val);

    noiseAdder xN;
    noiseAdder yN;
    noiseAdder zN;
};
