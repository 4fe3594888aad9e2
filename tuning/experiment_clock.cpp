#include "tuning/experiment_clock.h"

#include <cmath>

namespace {
constexpr std::int64_t k2020Seconds = 1577836800;
}

experimentClock::experimentClock(std::int32_t seed)
    : m_now(TimePoint{} + std::chrono::seconds(k2020Seconds + static_cast<std::int64_t>(seed))) {}

experimentClock::TimePoint experimentClock::now() const {
    const TimePoint t = m_now;
    m_now += std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(100));
    return t;
}

void experimentClock::advanceSeconds(double seconds) {
    // Rounded to whole ticks so that the same frame times always give the same times.
    const auto ticks = static_cast<std::int64_t>(std::llround(seconds * 1e7));
    advance(std::chrono::nanoseconds(ticks * 100));
}
