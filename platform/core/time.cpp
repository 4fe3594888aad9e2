/*
 * Checks new values for the time scale, the physics step and the longest frame; a bad one is
 * logged as an error and the old setting stays.
 */
#include "platform/core/time.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace engine {

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        m_log->error("Time scale " + std::to_string(scale) +
                     " refused: it must be a finite number of 0 or more");
        return;
    }
    m_timeScale = scale;
}

void Time::setFixedDeltaTime(float seconds) {
    // Zero is refused because World::step subtracts this length until the accumulator runs down,
    // and fixedStepFraction divides by it.
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        m_log->error("Physics step " + std::to_string(seconds) +
                     " s refused: it must be a positive number of seconds");
        return;
    }
    m_fixedDeltaTime = seconds;
}

void Time::setMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        m_log->error("Longest frame " + std::to_string(seconds) +
                     " s refused: it must be a positive number of seconds");
        return;
    }
    m_maximumDeltaTime = seconds;
}

} // namespace engine
