/*
 * Supplies the time sources behind Clock and derives the local tick count from two of its virtual
 * calls, now() and localOffsetSeconds(). SystemClock asks the operating system, while ManualClock
 * answers from fields that its own methods change, so ticks() works the same on both.
 */
#include "platform/core/clock.h"

#include <ctime>
#include <fstream>

namespace engine {

namespace {
// Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kEpochOffsetSeconds = 62135596800LL;
} // namespace

// The time is read once, so the offset belongs to the same instant. One second after the Unix
// epoch with an offset of 3600 gives (62135596800 + 3600) * 10,000,000 + 10,000,000 =
// 621356004010000000.
std::int64_t Clock::ticks() const {
    const TimePoint t = now();
    const auto sinceUnix = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    const std::int64_t local = localOffsetSeconds(t);
    return (kEpochOffsetSeconds + local) * 10'000'000LL + sinceUnix / 100;
}

// The offset includes any daylight saving in force at `at`, so two times can give different
// results.
std::int64_t SystemClock::localOffsetSeconds(TimePoint at) const {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

std::optional<std::chrono::nanoseconds> SystemClock::sinceBoot() const {
#if defined(__EMSCRIPTEN__) || !defined(CLOCK_BOOTTIME)
    return std::nullopt;
#else
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        return std::nullopt;
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
#endif
}

std::string SystemClock::bootId() const {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    if (!m_bootId) {
        // Read once: the id names this boot for as long as the process runs.
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        // If the file cannot be read, the id stays empty, and that empty text is kept as well.
        std::string id;
        std::getline(in, id);
        m_bootId = id;
    }
    return *m_bootId;
#endif
}

std::optional<std::chrono::nanoseconds> ManualClock::sinceBoot() const {
    if (!m_hasBootClock)
        return std::nullopt;
    return m_sinceBoot;
}

std::string ManualClock::bootId() const {
    return m_hasBootClock ? m_bootId : std::string();
}

// When `clock` has no boot clock, only the flag changes; the old boot time and id stay stored
// behind it.
void ManualClock::startAt(const Clock& clock) {
    const auto boot = clock.sinceBoot();
    m_hasBootClock = boot.has_value();
    if (boot) {
        m_sinceBoot = *boot;
        m_bootId = clock.bootId();
    }
}

void ManualClock::advance(std::chrono::nanoseconds d) {
    m_now += std::chrono::duration_cast<TimePoint::duration>(d);
    m_sinceBoot += d;
}

void ManualClock::shift(std::chrono::nanoseconds d) {
    m_now += std::chrono::duration_cast<TimePoint::duration>(d);
}

// Cutting at '#' keeps the id from growing: "boot-1" becomes "boot-1#2", then "boot-1#3". An empty
// id starts from "boot". The wall clock is left alone.
void ManualClock::reboot() {
    ++m_boots;
    m_bootId =
        (m_bootId.empty() ? "boot" : m_bootId.substr(0, m_bootId.find('#'))) + "#" + std::to_string(m_boots);
    m_sinceBoot = std::chrono::seconds(1);
}

} // namespace engine
