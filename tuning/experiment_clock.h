#pragma once
// A simulated clock for tuning runs that must repeat exactly. The genetic algorithm re-seeds
// the shared random generator from the clock's tick count before every breeding draw; on a
// wall clock those seeds depend on how fast the machine is, on a frozen clock every draw
// repeats the last one. This clock starts at a time fixed by the run's seed, moves on by the
// game time of each frame (its owner calls advance) and by one tick (100 ns) at every reading,
// as a running clock would, so a run gives the same seeds every time.
#include "platform/core/clock.h"

class experimentClock final : public engine::Clock {
public:
    /// Starts at 2020-01-01 00:00 UTC plus `seed` seconds; local time is UTC.
    explicit experimentClock(std::int32_t seed);

    /// The current time; each reading moves the clock on by one tick.
    TimePoint now() const override;
    std::int64_t localOffsetSeconds(TimePoint) const override { return 0; }
    void advance(std::chrono::nanoseconds d) { m_now += std::chrono::duration_cast<TimePoint::duration>(d); }
    void advanceSeconds(double seconds);

private:
    mutable TimePoint m_now;
};
