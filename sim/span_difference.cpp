#include "sim/span_difference.h"

#include <algorithm>
#include <cmath>

spanDifference::spanDifference(float value) {
    m_past.fill(value);
}

int spanDifference::stepsFor(float dt) {
    if (!(dt > 0.0f) || dt >= kSpan)
        return 1;
    return std::clamp(static_cast<int>(std::lround(kSpan / dt)), 1, kMaxSteps);
}

float spanDifference::next(float value, float dt) {
    const int n = stepsFor(dt);
    // m_past[m_newest] is the last step's sample; n steps back lies n - 1 slots before it.
    const int back = (m_newest - (n - 1) + kMaxSteps) % kMaxSteps;
    const float rate = (value - m_past[static_cast<std::size_t>(back)]) / (static_cast<float>(n) * dt);
    m_newest = (m_newest + 1) % kMaxSteps;
    m_past[static_cast<std::size_t>(m_newest)] = value;
    return rate;
}
