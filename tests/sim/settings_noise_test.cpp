/*
 * Pins down the small numeric helpers for limiting values and the noise added to sensor readings.
 * The noise adder keeps a window of its last fifty inputs, and the spread of its noise, sigma,
 * depends on how far a reading lies from their mean, so steady input comes back unchanged. The
 * random numbers come from a generator passed in by reference, so the order of calls decides which
 * sample each reading gets.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "sim/drone_settings.h"
#include "sim/noise_adder.h"

namespace {

// Both bounds belong to the range, so a value on a bound is inside and is not changed. Normalising
// only shifts and scales: 15 in 0 to 10 gives 1.5, and equal bounds divide by zero and give an
// infinity, so callers must pass bounds that differ.
TEST(DroneSettings, ClampsAndRangesAtTheirBounds) {
    EXPECT_EQ(droneSettings::keepOnRange(3.0f, -3.0f, 3.0f), 3.0f);
    EXPECT_EQ(droneSettings::keepOnRange(-3.0f, -3.0f, 3.0f), -3.0f);
    EXPECT_EQ(droneSettings::keepOnRange(4.0f, -3.0f, 3.0f), 3.0f);
    EXPECT_EQ(droneSettings::keepOnRange(-4.0f, -3.0f, 3.0f), -3.0f);
    EXPECT_EQ(droneSettings::keepOnRange(0.5f, -3.0f, 3.0f), 0.5f);
    EXPECT_EQ(droneSettings::keepOnAbsRange(7.0f, 5.0f), 5.0f);
    EXPECT_EQ(droneSettings::keepOnAbsRange(-7.0f, 5.0f), -5.0f);
    EXPECT_EQ(droneSettings::keepOnAbsRange(-2.0f, 5.0f), -2.0f);
    EXPECT_TRUE(droneSettings::isInsideRange(3.0f, -3.0f, 3.0f));
    EXPECT_TRUE(droneSettings::isInsideRange(-3.0f, -3.0f, 3.0f));
    EXPECT_FALSE(droneSettings::isInsideRange(3.0001f, -3.0f, 3.0f));
    EXPECT_EQ(droneSettings::normalizeBetween(5.0f, 0.0f, 10.0f), 0.5f);
    EXPECT_EQ(droneSettings::normalizeBetween(15.0f, 0.0f, 10.0f), 1.5f); // no clamping
    EXPECT_TRUE(std::isinf(droneSettings::normalizeBetween(1.0f, 2.0f, 2.0f)));
}

// A value survives only when its magnitude is strictly above the threshold; one equal to it
// becomes 0. Vectors are treated one component at a time, so a large y does not save a small x or
// z.
TEST(DroneSettings, SetZeroIfLessThanIsStrict) {
    EXPECT_EQ(droneSettings::setZeroIflessThan(1e-4f, 1e-4f), 0.0f);
    EXPECT_EQ(droneSettings::setZeroIflessThan(-1e-4f, 1e-4f), 0.0f);
    EXPECT_EQ(droneSettings::setZeroIflessThan(2e-4f, 1e-4f), 2e-4f);
    EXPECT_EQ(droneSettings::setZeroIflessThan(-2e-4f, 1e-4f), -2e-4f);
    const engine::Vec3 v = droneSettings::setZeroIflessThan(engine::Vec3(5e-5f, -3.0f, 1e-4f), 1e-4f);
    EXPECT_EQ(v, engine::Vec3(0.0f, -3.0f, 0.0f));
}

// Equality here is exact. A mean that rounded away from the repeated value would leave a
// difference and so a sigma above 0. The count of stored values stops at the window's size however
// many calls follow.
TEST(Noise, ConstantInputReadsExactlyFromTheFirstCall) {
    for (float value : {0.0f, 1.0f, -3.7f, 0.1f, 12345.678f, 1e-20f}) {
        engine::Random random(7);
        noiseAdder n(random);
        for (int k = 0; k < 200; ++k)
            ASSERT_EQ(n.getNoise(value), value) << value << " call " << k;
        EXPECT_EQ(n.sigma, 0.0f);
        EXPECT_EQ(n.filled, noiseAdder::maxNr);
    }
}

// The new reading replaces one zero, leaving 49 zeros and a 10. Many seeds are tried because one
// draw says little about the limits of 0.1 either side.
TEST(Noise, AStepAfterAFullWindowOfZerosUsesTheLargestAmplitude) {
    for (int seed = 0; seed < 200; ++seed) {
        engine::Random random(seed);
        noiseAdder n(random);
        for (int k = 0; k < 50; ++k)
            n.getNoise(0.0f);
        const float r = n.getNoise(10.0f); // mean 0.2, d = 9.8, sigma clamped to 2
        EXPECT_EQ(n.sigma, 2.0f);
        EXPECT_GE(r, 9.9f);
        EXPECT_LE(r, 10.1f);
    }
}

// One 1000 and 49 zeros make fifty calls with a mean of 1000 / 50 = 20. The next call overwrites
// the oldest entry, and nothing of it may linger in the mean.
TEST(Noise, TheFiftyFirstCallDropsTheFirstValue) {
    engine::Random random(3);
    noiseAdder n(random);
    n.getNoise(1000.0f);
    for (int k = 0; k < 48; ++k)
        n.getNoise(0.0f);
    n.getNoise(0.0f); // call 50: the 1000 is still in the window (mean 20)
    EXPECT_EQ(n.sigma, 2.0f);
    EXPECT_EQ(n.getNoise(0.0f), 0.0f); // call 51: fifty zeros
    EXPECT_EQ(n.sigma, 0.0f);
}

TEST(Noise, TheAddedNoiseStaysWithinATenth) {
    engine::Random random(11);
    // The walk has its own generator so that its draws do not shift the adder's sequence.
    engine::Random walk(12);
    noiseAdder n(random);
    float value = 0.0f;
    for (int k = 0; k < 5000; ++k) {
        value += walk.range(-3.0f, 3.0f);
        const float r = n.getNoise(value);
        // The extra 1e-3 allows for float rounding when noise is added to a large value.
        ASSERT_LE(std::abs(r - value), 0.1f + 1e-3f) << k;
        ASSERT_GE(n.sigma, 0.0f);
        ASSERT_LE(n.sigma, 2.0f);
    }
}

// The NaN is in the window for calls 1 to 50 and gone at call 51. A running total would stay NaN
// for good, since subtracting NaN gives NaN, so the mean has to be taken from the stored values.
TEST(Noise, ANonFiniteReadingLeavesTheMeanOnceItLeavesTheWindow) {
    engine::Random random(5);
    noiseAdder n(random);
    n.getNoise(std::numeric_limits<float>::quiet_NaN());
    for (int k = 0; k < 49; ++k)
        EXPECT_TRUE(std::isnan(n.getNoise(1.0f)));
    EXPECT_EQ(n.getNoise(1.0f), 1.0f);
}

// Samples from -3 to 3 are divided by 6, so 1.5 gives 0.25. Those outside go to 0, the centre, and
// not to the nearest edge, which avoids a heap of readings at the extremes.
TEST(Noise, GaussianOutliersBecomeTheMean) {
    EXPECT_EQ(noiseAdder::mapToHalfRange(3.0f), 0.5f);
    EXPECT_EQ(noiseAdder::mapToHalfRange(-3.0f), -0.5f);
    EXPECT_EQ(noiseAdder::mapToHalfRange(3.0001f), 0.0f);
    EXPECT_EQ(noiseAdder::mapToHalfRange(-3.0001f), 0.0f);
    EXPECT_FLOAT_EQ(noiseAdder::mapToHalfRange(1.5f), 0.25f);
}

TEST(Noise, GaussianSamplesAreStandardNormalAndComeFromTheSharedGenerator) {
    engine::Random random(42);
    noiseAdder n(random);
    double sum = 0.0;
    double sum2 = 0.0;
    const int count = 20000;
    for (int k = 0; k < count; ++k) {
        const double g = n.gaussianFloat();
        sum += g;
        sum2 += g * g;
    }
    const double mean = sum / count;
    // With 20000 samples the mean's standard error is about 0.007 and the variance's about 0.01,
    // so these tolerances are four to five times that.
    EXPECT_NEAR(mean, 0.0, 0.03);
    EXPECT_NEAR(sum2 / count - mean * mean, 1.0, 0.05);

    // Same generator state, same samples: the adder keeps no generator of its own.
    engine::Random a(9);
    engine::Random b(9);
    noiseAdder na(a);
    noiseAdder nb(b);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(na.gaussianFloat(), nb.gaussianFloat());
    EXPECT_EQ(a.state(), b.state());
    // One extra draw puts b a step ahead of a, so the next samples must differ.
    b.nextUInt();
    EXPECT_NE(na.gaussianFloat(), nb.gaussianFloat());
}

TEST(Noise, VectorAddersReadXThenYThenZ) {
    engine::Random a(21);
    engine::Random b(21);
    noiseAddVector3 v(a);
    noiseAdder x(b);
    noiseAdder y(b);
    noiseAdder z(b);
    engine::Random walk(1);
    for (int k = 0; k < 300; ++k) {
        const engine::Vec3 in{walk.range(-5, 5), walk.range(-5, 5), walk.range(-5, 5)};
        const engine::Vec3 got = v.getNoise(in);
        // Separate statements fix the order of the draws from the shared generator; calls written
        // as constructor arguments in parentheses could run in another order.
        const float ex = x.getNoise(in.x);
        const float ey = y.getNoise(in.y);
        const float ez = z.getNoise(in.z);
        ASSERT_EQ(got, engine::Vec3(ex, ey, ez)) << k;
    }
}

} // namespace
