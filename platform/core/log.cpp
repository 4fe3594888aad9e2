/*
 * Hands each line to the console, the registered sinks and the in-memory capture, in that order.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace engine {

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (m_echo) {
        std::FILE* stream = level == LogLevel::Error ? stderr : stdout;
        std::fprintf(stream, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", line.text.c_str());
        std::fflush(stream);
    }
    // Sinks run before the line is moved into m_lines, and must not add or remove sinks while this
    // loop walks the list.
    for (auto& [id, sink] : m_sinks)
        sink(line);
    if (m_capture)
        m_lines.push_back(std::move(line));
}

// Searches captured lines only, so capture must be on before the text is logged.
bool Log::contains(std::string_view text) const {
    for (const auto& l : m_lines)
        if (l.text.find(text) != std::string::npos)
            return true;
    return false;
}

int Log::addSink(Sink sink) {
    // Ids are not reused after removal.
    const int id = m_nextSink++;
    m_sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::erase_if(m_sinks, [id](const auto& s) { return s.first == id; });
}

} // namespace engine
