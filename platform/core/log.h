#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// The engine's log. Texts are kept exactly as given; the console echo adds the level.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void info(std::string_view text);
    void error(std::string_view text);
    void write(LogLevel level, std::string_view text);

    /// Echo lines to the console (info to stdout, errors to stderr). On by default.
    void setEcho(bool echo) { m_echo = echo; }
    /// Keep every line in memory for lines(); off by default so long runs stay small.
    void setCapture(bool capture) { m_capture = capture; }
    const std::vector<LogLine>& lines() const { return m_lines; }
    void clearLines() { m_lines.clear(); }
    /// True if a captured line contains `text`.
    bool contains(std::string_view text) const;
    int addSink(Sink sink);
    void removeSink(int id);

private:
    bool m_echo = true;
    bool m_capture = false;
    std::vector<LogLine> m_lines;
    std::vector<std::pair<int, Sink>> m_sinks;
    int m_nextSink = 1;
};

} // namespace engine
