#include "platform/core/clock.h"

#include <ctime>

namespace engine {

namespace {
// Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kEpochOffsetSeconds = 62135596800LL;
} // namespace

std::int64_t Clock::ticks() const {
    const TimePoint t = now();
    const auto sinceUnix = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    const std::int64_t local = localOffsetSeconds(t);
    return (kEpochOffsetSeconds + local) * 10'000'000LL + sinceUnix / 100;
}

std::int64_t SystemClock::localOffsetSeconds(TimePoint at) const {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

} // namespace engine
