#pragma once
// The rate of change of a value that a sensor samples once per physics step, taken over a
// fixed stretch of simulated time rather than over the last step. The sampled values are
// float positions; a difference over one short step divides their rounding by the step (and a
// second difference by its square), so at 0.005 s a rate of a rate reads sixteen times the
// rounding noise it reads at 0.02 s. Over kSpan the noise is the same at every step length.
#include <array>

class spanDifference {
public:
    /// The stretch of time the difference is taken over, seconds (rounded to whole steps).
    static constexpr float kSpan = 0.02f;
    /// Steps kept; shorter steps than kSpan / kMaxSteps take the difference over fewer seconds.
    static constexpr int kMaxSteps = 64;

    /// Starts with every past sample equal to `value`.
    explicit spanDifference(float value = 0.0f);
    /// Records `value` as this step's sample and returns (value - the sample n steps back) /
    /// (n * dt), n being the whole number of dt steps nearest to kSpan (at least 1, at most
    /// kMaxSteps). With steps of kSpan or longer that is the one-step difference, bit for bit.
    float next(float value, float dt);
    /// The number of steps a difference spans at step dt.
    static int stepsFor(float dt);

private:
    std::array<float, kMaxSteps> m_past{};
    int m_newest = 0;
};
