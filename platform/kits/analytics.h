#pragma once
// The analytics service kept on the machine: every custom event becomes one line of JSON
// appended to "analytics.jsonl" in the app's persistent data folder. Nothing is sent anywhere.
//
// A line: {"name":"v2.2 level_start ","params":{"level_index":"3"},"time":"2024-05-01T12:00:00.000Z"}
//   name    the event name exactly as received (tags and blanks included)
//   params  the parameters, text keys to text values, keys in sorted order
//   time    the world's clock (UTC) when the event was sent, ISO-8601 with milliseconds
// Bytes that are not valid UTF-8 are written as U+FFFD, so every line stays valid JSON.
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"

namespace engine {

using AnalyticsParams = std::map<std::string, std::string>;

/// One event as the service received it.
struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
    /// ISO-8601 UTC, as written to the file.
    std::string time;
};

/// Reach it with world.service<AnalyticsService>().
class AnalyticsService : public Service {
public:
    using Service::Service;

    /// The file events are appended to: <persistent data>/analytics.jsonl.
    std::string filePath() const;

    /// Appends the event to the file as one line, with a single write on a file opened for
    /// appending, so lines of several runs (or processes) never interleave. The folder is
    /// created when missing. False, with an error in the log, when the line could not be
    /// written; the event is then still in events().
    bool sendCustomEvent(std::string_view name, const AnalyticsParams& params);

    /// The events of this run, oldest first (the most recent kMaxKeptEvents).
    const std::vector<AnalyticsEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    static constexpr std::size_t kMaxKeptEvents = 1000;

    /// One line of the file for `event`, without the line break.
    static std::string formatLine(const AnalyticsEvent& event);

private:
    bool append(const std::string& line, std::string& error) const;

    std::vector<AnalyticsEvent> m_events;
};

/// "2024-05-01T12:00:00.000Z" for a moment of the system clock.
std::string formatUtcTimestamp(std::chrono::system_clock::time_point at);

} // namespace engine
