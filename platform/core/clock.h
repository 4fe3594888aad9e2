#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

/// The wall clock as a service, so that tools and tests can run on a clock they control.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    /// Now, as UTC.
    virtual TimePoint now() const = 0;
    /// Offset of local time from UTC at `at`, seconds.
    virtual std::int64_t localOffsetSeconds(TimePoint at) const = 0;
    /// Local time now as a count of 100-nanosecond ticks since 0001-01-01 00:00, the tick
    /// count that seeding "from the clock" uses.
    std::int64_t ticks() const;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
    std::int64_t localOffsetSeconds(TimePoint at) const override;
};

/// A clock that moves only when told to; starts at `start` (UTC) with a fixed local offset.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint{}, std::int64_t localOffsetSeconds = 0)
        : m_now(start), m_offset(localOffsetSeconds) {}
    TimePoint now() const override { return m_now; }
    std::int64_t localOffsetSeconds(TimePoint) const override { return m_offset; }
    void set(TimePoint t) { m_now = t; }
    void advance(std::chrono::nanoseconds d) { m_now += std::chrono::duration_cast<TimePoint::duration>(d); }

private:
    TimePoint m_now;
    std::int64_t m_offset;
};

} // namespace engine
