/*
 * Takes, stores and compares moments, and turns a number of seconds into countdown text. A moment
 * carries both wall and boot time, so secondsSince can choose the one that applies when the moment
 * is read back. format and parse form a pair: a change to the text layout in one has to be made in
 * the other, or starts already stored can no longer be read.
 */
#include "platform/kits/reward_clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/clock.h"

namespace engine {

namespace {
// Consumes the number from the front of `text` and leaves the rest for the caller. Values that do
// not fit 64 bits are refused as well as non-numbers.
std::optional<std::int64_t> readInt(std::string_view& text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}
} // namespace

StoredMoment StoredMoment::now(const Clock& clock) {
    StoredMoment m;
    m.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    // Without a boot clock bootId stays empty, and secondsSince then uses wall time.
    if (const auto boot = clock.sinceBoot()) {
        m.bootMs = std::chrono::duration_cast<std::chrono::milliseconds>(*boot).count();
        m.bootId = clock.bootId();
    }
    return m;
}

std::string StoredMoment::format() const {
    return std::to_string(wallMs) + " " + std::to_string(bootMs) + " " + bootId;
}

std::optional<StoredMoment> StoredMoment::parse(std::string_view text) {
    StoredMoment m;
    const auto wall = readInt(text);
    if (!wall || text.empty() || text.front() != ' ')
        return std::nullopt;
    text.remove_prefix(1);
    const auto boot = readInt(text);
    if (!boot || text.empty() || text.front() != ' ')
        return std::nullopt;
    text.remove_prefix(1);
    // An empty rest is accepted, since format() ends in a space when there is no boot id.
    for (char c : text)
        if (c == ' ' || static_cast<unsigned char>(c) < 0x20)
            return std::nullopt;
    m.wallMs = *wall;
    m.bootMs = *boot;
    m.bootId = std::string(text);
    return m;
}

StoredMoment StoredMoment::earlier(double seconds) const {
    StoredMoment m = *this;
    const auto ms = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    m.wallMs -= ms;
    // This may go below zero soon after a restart; differences still work, and the minus sign
    // survives format() and parse().
    m.bootMs -= ms;
    return m;
}

double secondsSince(const StoredMoment& start, const Clock& clock) {
    const StoredMoment now = StoredMoment::now(clock);
    if (!start.bootId.empty() && start.bootId == now.bootId)
        return static_cast<double>(now.bootMs - start.bootMs) / 1000.0;
    return static_cast<double>(now.wallMs - start.wallMs) / 1000.0;
}

std::string formatCountdown(double seconds) {
    // Written as a negated comparison so that NaN, which fails every ordering test, also becomes
    // 0.
    if (!(seconds > 0.0))
        seconds = 0.0;
    // The cap keeps huge or infinite values within the range of long long. As an example, 3661.9
    // floors to 3661 and prints 01:01:01, while 90000 prints 25:00:00.
    const auto total = static_cast<long long>(std::floor(std::min(seconds, 1e15)));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
    return buffer;
}

} // namespace engine
