#pragma once
// Moments that reward kits (timers, the calendar) store, measured so that setting the wall
// clock does not cheat them: elapsed time comes from the boot clock while the device has not
// restarted since the moment was taken (same boot id), else from the wall clock.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Clock;

struct StoredMoment {
    /// Wall clock, milliseconds since 1970-01-01 UTC.
    std::int64_t wallMs = 0;
    /// Boot clock, milliseconds since the device started; meaningful only with bootId.
    std::int64_t bootMs = 0;
    /// The boot it was taken in; empty where there is no boot clock.
    std::string bootId;

    /// Now, by both clocks.
    static StoredMoment now(const Clock& clock);
    /// "wallMs bootMs bootId", as kept in the stored preferences.
    std::string format() const;
    /// Nullopt when `text` is not what format() writes.
    static std::optional<StoredMoment> parse(std::string_view text);
    /// Moved `seconds` into the past on both clocks.
    StoredMoment earlier(double seconds) const;
};

/// Seconds from `start` to now by the rule above; negative when the start lies in the future.
double secondsSince(const StoredMoment& start, const Clock& clock);

/// "{0:D2}:{1:D2}:{2:D2}": whole hours (all of them when a day or more remains), minutes and
/// seconds of `seconds`, rounded down; 0 for negative or NaN values.
std::string formatCountdown(double seconds);

} // namespace engine
