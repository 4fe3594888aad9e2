/*
 * Exercises the controller through hand-fed errors and time steps, with no simulated world. Each
 * call adds its step to an accumulator, and a sample is taken only once that exceeds 0.05 s; other
 * calls return the held output. Most tests therefore pass 0.06 s to force a sample per call, or
 * shorter steps to check the calls in between.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "sim/pid.h"

namespace {

// 1-based numbers of the calls that took a sample.
std::vector<int> sampledCalls(float deltaTime, int calls) {
    PID pid(1.0f, 0.0f, 0.0f, 1.0f);
    std::vector<int> out;
    for (int k = 1; k <= calls; ++k) {
        // The marker survives only when a call leaves the buffer alone: a sample writes kP * k,
        // which is positive here.
        std::array<float, 4> values{-1.0f, -1.0f, -1.0f, -1.0f};
        pid.getU(static_cast<float>(k), deltaTime, values);
        if (values[0] != -1.0f)
            out.push_back(k);
    }
    return out;
}

TEST(Pid, StepsOfTwoHundredthsSampleTwiceInEveryFiveCalls) {
    // Call 3 reaches 0.06 and carries 0.01; call 5 only reaches 0.05, so call 6 samples at 0.07
    // and carries 0.02.
    EXPECT_EQ(sampledCalls(0.02f, 18), (std::vector<int>{3, 6, 8, 11, 13, 16, 18}));
}

TEST(Pid, AnAccumulatedTimeOfExactlyOnePeriodTakesNoSample) {
    PID pid(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(pid.getU(5.0f, 0.05f), 0.0f); // acc = 0.05, not above the period
    EXPECT_EQ(pid.lastErr, 0.0f);
    EXPECT_EQ(pid.accDTime, 0.05f);
    EXPECT_EQ(pid.getU(5.0f, 0.05f), 5.0f); // acc = 0.1: sample, 0.05 carried over
    EXPECT_FLOAT_EQ(pid.accDTime, 0.05f);
}

TEST(Pid, EveryCallBeforeTheFirstSampleReturnsZero) {
    PID pid(3.0f, 2.0f, 1.0f, 1.0f);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(pid.getU(7.0f, 0.02f), 0.0f);
    EXPECT_EQ(pid.totErr, 0.0f);
    EXPECT_NE(pid.getU(7.0f, 0.02f), 0.0f);
}

TEST(Pid, TheFirstSampleKicksTheDerivativeAndHoldsBetweenSamples) {
    PID pid(0.0f, 0.0f, 1.0f, 1.0f);
    const float u = pid.getU(2.0f, 0.06f);
    EXPECT_FLOAT_EQ(u, 2.0f / 0.05f);       // prev = 0: kD * Err / T
    EXPECT_EQ(pid.getU(100.0f, 0.001f), u); // no sample: the old output, error ignored
    EXPECT_EQ(pid.lastErr, 2.0f);
}

TEST(Pid, OutputAndTermBreakdownFollowTheSampleFormula) {
    const float kP = 0.7f, kI = 0.3f, kD = 0.2f, kU = 0.5f;
    PID pid(kP, kI, kD, kU);
    const float errors[] = {1.0f, -2.0f, 0.5f};
    float prev = 0.0f;
    float tot = 0.0f;
    float abs = 0.0f;
    for (float e : errors) {
        std::array<float, 4> values{};
        const float u = pid.getU(e, 0.06f, values); // every call samples
        tot += e;
        abs += e < 0 ? -e : e;
        const float expected = kU * (kP * e + (kD / 0.05f) * (e - prev) + (0.05f * kI) * tot);
        EXPECT_FLOAT_EQ(u, expected);
        // The breakdown holds unscaled terms without the period: for the first error the integral
        // entry is 0.3, while the output uses 0.05 * 0.3 = 0.015.
        EXPECT_FLOAT_EQ(values[0], kP * e);
        EXPECT_FLOAT_EQ(values[1], kI * tot);
        EXPECT_FLOAT_EQ(values[2], kD * (e - prev));
        // With kU = 0.5 the first output is 0.5 * 4.715 = 2.3575, and this entry is half of that
        // again.
        EXPECT_FLOAT_EQ(values[3], expected * kU); // scaled once more, not the output
        prev = e;
    }
    EXPECT_FLOAT_EQ(pid.totErr, tot);
    EXPECT_FLOAT_EQ(pid.absError, abs);
}

TEST(Pid, TheTwoArgumentFormWritesItsOwnBuffer) {
    PID pid(2.0f, 0.0f, 0.0f, 1.0f);
    pid.getU(3.0f, 0.1f);
    EXPECT_EQ(pid.trashBuffer[0], 6.0f);
    EXPECT_EQ(pid.trashBuffer[3], 6.0f);
}

TEST(Pid, ALongStepTakesOneSampleAndKeepsTheRemainder) {
    PID pid(1.0f, 0.0f, 0.0f, 1.0f);
    pid.getU(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(pid.accDTime, 0.45f);
    EXPECT_EQ(pid.totErr, 1.0f);
    EXPECT_EQ(pid.getU(2.0f, 0.001f), 2.0f); // the remainder is above the period: samples at once
    EXPECT_EQ(pid.totErr, 3.0f);
}

TEST(Pid, AZeroScaleSilencesTheOutputButTracksTheError) {
    // The scale multiplies only the result, so the error sum still reaches 4 - 1 + 2.5 = 5.5.
    PID pid(1.0f, 1.0f, 1.0f, 0.0f);
    for (float e : {4.0f, -1.0f, 2.5f})
        EXPECT_EQ(pid.getU(e, 0.06f), 0.0f);
    EXPECT_EQ(pid.lastErr, 2.5f);
    EXPECT_EQ(pid.totErr, 5.5f);
}

TEST(Pid, EachInstanceTakesTheNextNumber) {
    // The counter is shared by all instances, so the checks are relative to its value here,
    // whatever tests ran earlier.
    const int before = PID::instancesMade();
    PID a(0, 0, 0, 0);
    PID b(0, 0, 0, 0);
    EXPECT_EQ(a.myId, before);
    EXPECT_EQ(b.myId, before + 1);
    EXPECT_EQ(PID::instancesMade(), before + 2);
    PID copy = a; // a copy is the same controller, not a new one
    EXPECT_EQ(copy.myId, a.myId);
    EXPECT_EQ(PID::instancesMade(), before + 2);
}

} // namespace
