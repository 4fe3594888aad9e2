/*
 * Turns an elapsed fraction into tween progress and translates curves to and from their names.
 * evaluateEase clamps the fraction and settles custom curves and the two ends itself; everything
 * in between goes to ease(), which switches on the curve and shares helpers for powers, bounces
 * and elastic swings. The arithmetic there expects t within 0 to 1, so calls from outside go
 * through evaluateEase. kNames is indexed by the enumerator's value and has to stay in step with
 * Ease.
 */
#include "platform/tween/easing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// The usual family of curves, written out here because no Debian library carries them.
// Worked in double so that the ends come out as exactly 0 and 1.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

double power(double t, int n) {
    double r = 1.0;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}
double inPower(double t, int n) {
    return power(t, n);
}
double outPower(double t, int n) {
    return 1.0 - power(1.0 - t, n);
}
// The first half is the power curve at half width and height, the second its mirror image, and
// both give 0.5 at t = 0.5. With n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1
// - 0.125 / 2 = 0.9375.
double inOutPower(double t, int n) {
    return t < 0.5 ? power(2.0, n - 1) * power(t, n) : 1.0 - power(-2.0 * t + 2.0, n) / 2.0;
}

// Four parabolas of equal steepness, joined where each reaches 1. Since n is d squared, the first
// gives 1 at t = 1 / d; the second starts there at 0.25 + 0.75 = 1, so the curve has no jump.
// Changing one constant breaks the joins.
double outBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d)
        return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

struct Elastic {
    double amplitude;
    double period;
    double shift;
};
// Chooses the shift that makes the sine cancel the curve's offset at its start: amplitude *
// sin(-asin(1 / amplitude)) is -1. Amplitudes under 1 would put asin outside its domain, so they
// take amplitude 1 and its quarter-period shift.
Elastic elastic(double amplitude, double period, double defaultPeriod) {
    const double p = period > 0.0 ? period : defaultPeriod;
    if (amplitude < 1.0)
        return {1.0, p, p / 4.0};
    return {amplitude, p, p / kTwoPi * std::asin(1.0 / amplitude)};
}

double ease(Ease e, double t, double s, double amplitude, double period) {
    switch (e) {
    case Ease::Linear:
    // Count is what easeFromName returns for an unknown name, so such a curve runs as linear.
    case Ease::Count:
        return t;
    case Ease::InSine:
        return 1.0 - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -(std::cos(kTwoPi / 2.0 * t) - 1.0) / 2.0;
    case Ease::InQuad:
        return inPower(t, 2);
    case Ease::OutQuad:
        return outPower(t, 2);
    case Ease::InOutQuad:
        return inOutPower(t, 2);
    case Ease::InCubic:
        return inPower(t, 3);
    case Ease::OutCubic:
        return outPower(t, 3);
    case Ease::InOutCubic:
        return inOutPower(t, 3);
    case Ease::InQuart:
        return inPower(t, 4);
    case Ease::OutQuart:
        return outPower(t, 4);
    case Ease::InOutQuart:
        return inOutPower(t, 4);
    case Ease::InQuint:
        return inPower(t, 5);
    case Ease::OutQuint:
        return outPower(t, 5);
    case Ease::InOutQuint:
        return inOutPower(t, 5);
    case Ease::InExpo:
        // The formula alone gives 2^-10, about 0.001, at t = 0, hence the separate zero.
        return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
        return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        if (t <= 0.0 || t >= 1.0)
            return t <= 0.0 ? 0.0 : 1.0;
        return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
        // The root needs t no greater than 1; beyond that it would be NaN.
        return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
        return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                       : (std::sqrt(1.0 - (-2.0 * t + 2.0) * (-2.0 * t + 2.0)) + 1.0) / 2.0;
    case Ease::InElastic: {
        if (t <= 0.0 || t >= 1.0)
            return t <= 0.0 ? 0.0 : 1.0;
        const Elastic el = elastic(amplitude, period, 0.3);
        const double u = t - 1.0;
        return -(el.amplitude * std::pow(2.0, 10.0 * u) * std::sin((u - el.shift) * kTwoPi / el.period));
    }
    case Ease::OutElastic: {
        if (t <= 0.0 || t >= 1.0)
            return t <= 0.0 ? 0.0 : 1.0;
        const Elastic el = elastic(amplitude, period, 0.3);
        return el.amplitude * std::pow(2.0, -10.0 * t) * std::sin((t - el.shift) * kTwoPi / el.period) + 1.0;
    }
    case Ease::InOutElastic: {
        if (t <= 0.0 || t >= 1.0)
            return t <= 0.0 ? 0.0 : 1.0;
        const Elastic el = elastic(amplitude, period, 0.45);
        // Moves the midpoint to u = 0, where the wave is -1 / amplitude and both branches give
        // 0.5.
        const double u = 2.0 * t - 1.0;
        const double wave = std::sin((u - el.shift) * kTwoPi / el.period);
        if (u < 0.0)
            return -0.5 * el.amplitude * std::pow(2.0, 10.0 * u) * wave;
        return 0.5 * el.amplitude * std::pow(2.0, -10.0 * u) * wave + 1.0;
    }
    case Ease::InBack:
        // Negative early on, which is the backward swing: with s = 1.70158, t = 0.5 gives about
        // -0.088.
        return (s + 1.0) * t * t * t - s * t * t;
    case Ease::OutBack: {
        const double u = t - 1.0;
        return 1.0 + (s + 1.0) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        const double c = s * 1.525;
        if (t < 0.5)
            return (4.0 * t * t * ((c + 1.0) * 2.0 * t - c)) / 2.0;
        const double u = 2.0 * t - 2.0;
        return (u * u * ((c + 1.0) * u + c) + 2.0) / 2.0;
    }
    case Ease::InBounce:
        return 1.0 - outBounce(1.0 - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        // Each half plays a whole bounce at half height, the first one reversed in time and value.
        return t < 0.5 ? (1.0 - outBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + outBounce(2.0 * t - 1.0)) / 2.0;
    }
    return t;
}

// The order must match the enumerators in Ease, because both lookups convert between index and
// enumerator by a cast.
constexpr std::array<std::string_view, static_cast<std::size_t>(Ease::Count)> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};

} // namespace

float evaluateEase(Ease e, float t) {
    return evaluateEase(EaseSettings{.ease = e}, t);
}

float evaluateEase(const EaseSettings& settings, float t) {
    // Written as a negated comparison because NaN fails every ordering test and so lands here too.
    if (!(t > 0.0f)) // also NaN
        t = 0.0f;
    t = std::min(t, 1.0f);
    // A custom curve receives the clamped t, but its result is returned unchanged, even at the
    // ends.
    if (settings.custom)
        return settings.custom(t);
    // The ends are exact whatever the curve's arithmetic gives.
    if (t == 0.0f)
        return 0.0f;
    if (t == 1.0f)
        return 1.0f;
    return static_cast<float>(
        ease(settings.ease, t, settings.overshoot, settings.amplitude, settings.period));
}

std::string_view easeName(Ease e) {
    const auto i = static_cast<std::size_t>(e);
    return i < kNames.size() ? kNames[i] : std::string_view("Count");
}

Ease easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<Ease>(i);
    return Ease::Count;
}

} // namespace engine
