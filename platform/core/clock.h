#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// The wall clock and the boot clock as a service, so that tools and tests can run on clocks
/// they control.
///
/// The wall clock is what the player can set (and so move back or forth); the boot clock
/// counts time since the device started, suspend included, and no one can set it. Timers that
/// must not be cheated measure by the boot clock while the device has not restarted since they
/// started (the boot id is unchanged), and by the wall clock otherwise.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    /// Now, as UTC.
    virtual TimePoint now() const = 0;
    /// Offset of local time from UTC at `at`, seconds.
    virtual std::int64_t localOffsetSeconds(TimePoint at) const = 0;
    /// Time since the device booted, suspend included; nullopt where there is no boot clock
    /// (the browser).
    virtual std::optional<std::chrono::nanoseconds> sinceBoot() const { return std::nullopt; }
    /// Names this boot of the device: another text after a restart. Empty without a boot clock.
    virtual std::string bootId() const { return {}; }
    /// Local time now as a count of 100-nanosecond ticks since 0001-01-01 00:00, the tick
    /// count that seeding "from the clock" uses.
    std::int64_t ticks() const;
};

/// The machine's clocks: the system clock, CLOCK_BOOTTIME and, on Linux, the kernel's
/// /proc/sys/kernel/random/boot_id. The browser build has no boot clock.
class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
    std::int64_t localOffsetSeconds(TimePoint at) const override;
    std::optional<std::chrono::nanoseconds> sinceBoot() const override;
    std::string bootId() const override;

private:
    mutable std::optional<std::string> m_bootId;
};

/// Clocks that move only when told to; starts at `start` (UTC) with a fixed local offset, one
/// second after a boot named "boot-1" (or where startAt puts it).
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint{}, std::int64_t localOffsetSeconds = 0)
        : m_now(start), m_offset(localOffsetSeconds) {}
    TimePoint now() const override { return m_now; }
    std::int64_t localOffsetSeconds(TimePoint) const override { return m_offset; }
    std::optional<std::chrono::nanoseconds> sinceBoot() const override;
    std::string bootId() const override;

    void set(TimePoint t) { m_now = t; }
    /// Time passes: both clocks move on.
    void advance(std::chrono::nanoseconds d);
    /// The player sets the wall clock by `d` (either way); the boot clock does not move.
    void shift(std::chrono::nanoseconds d);
    /// The device restarts: a new boot id, and the boot clock starts again at one second.
    void reboot();
    /// Takes the boot clock and boot id of `clock` (the wall clock stays as set).
    void startAt(const Clock& clock);
    /// Without a boot clock, as in the browser.
    void setHasBootClock(bool has) { m_hasBootClock = has; }

private:
    TimePoint m_now;
    std::int64_t m_offset;
    std::chrono::nanoseconds m_sinceBoot = std::chrono::seconds(1);
    std::string m_bootId = "boot-1";
    int m_boots = 1;
    bool m_hasBootClock = true;
};

} // namespace engine
