/*
 * Checks the easing curves as plain functions of time, with no world or tween around them. A table
 * of middle values drives the first test, while later tests compare values with each other to show
 * symmetry, clamping and the effect of the settings. The curve enumeration is walked as a run of
 * integers from 0 up to Count, and Count doubles as the answer for an unknown name.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/tween/easing.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float half; // value at t = 0.5
};

// Values at the middle worked out by hand from the curves' formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.13397460f},   {Ease::OutCirc, 0.86602540f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.08769750f},  {Ease::OutBack, 1.08769750f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

} // namespace

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMiddle) {
    // A curve added to the enumeration without a row in the table stops the build here, so the
    // loop cannot quietly leave it out.
    static_assert(std::size(kCases) == static_cast<std::size_t>(Ease::Count), "one case per curve");
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(std::string(easeName(c.ease)));
        // Both ends are compared exactly, because a tween can only land on its end value if the
        // curve gives exactly 1 there.
        EXPECT_EQ(evaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.half, 1e-5f);
    }
}

TEST(Easing, InOutCurvesAreContinuousThroughTheMiddleAndSymmetric) {
    for (const Ease e :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(std::string(easeName(e)));
        // The circle's slope is infinite at the middle: it needs a closer look.
        const float d = e == Ease::InOutCirc ? 1e-7f : 1e-4f;
        // InOutCirc leaves 0.5 by about the square root of d, so 1e-4 would open a gap of 0.02
        // across the middle, while 1e-7 gives about 0.0006 and fits the tolerance.
        EXPECT_NEAR(evaluateEase(e, 0.5f - d), evaluateEase(e, 0.5f + d), 2e-3f);
        for (const float t : {0.1f, 0.25f, 0.4f})
            EXPECT_NEAR(evaluateEase(e, t), 1.0f - evaluateEase(e, 1.0f - t), 1e-5f);
    }
}

TEST(Easing, TimeOutsideTheTweenIsClamped) {
    // NaN compares false with everything, so it needs handling of its own to end up at the start
    // value.
    for (const float t : {-1.0f, -0.0f, std::nanf("")})
        EXPECT_EQ(evaluateEase(Ease::OutBack, t), 0.0f);
    EXPECT_EQ(evaluateEase(Ease::InBack, 7.0f), 1.0f);
}

TEST(Easing, SettingsChangeTheBackOvershootAndTheElasticSwing) {
    EXPECT_NEAR(evaluateEase(EaseSettings{.ease = Ease::InBack, .overshoot = 0.0f}, 0.5f), 0.125f, 1e-6f)
        << "without overshoot the back curve is a cubic";
    // OutElastic swings around its end value, so the size of the swing is the distance from 1, not
    // from 0.
    const float wide = evaluateEase(EaseSettings{.ease = Ease::OutElastic, .amplitude = 2.0f}, 0.1f);
    const float plain = evaluateEase(Ease::OutElastic, 0.1f);
    EXPECT_GT(std::abs(wide - 1.0f), std::abs(plain - 1.0f));
    // The custom function wins over the named curve: Linear would give 0.5 here, the cube gives
    // 0.125.
    const EaseSettings custom{.ease = Ease::Linear, .custom = [](float t) { return t * t * t; }};
    EXPECT_FLOAT_EQ(evaluateEase(custom, 0.5f), 0.125f);
}

TEST(Easing, NamesRoundTrip) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(easeFromName(easeName(e)), e);
    }
    EXPECT_EQ(easeFromName("InOutQuart"), Ease::InOutQuart);
    EXPECT_EQ(easeFromName("Wobbly"), Ease::Count);
}
