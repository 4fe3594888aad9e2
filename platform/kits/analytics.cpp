#include "platform/kits/analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/folders.h"
#include "platform/core/world.h"

namespace engine {

std::string formatUtcTimestamp(std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(at);
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{ms - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

std::string AnalyticsService::filePath() const {
    return world().folders().persistentData + "/analytics.jsonl";
}

std::string AnalyticsService::formatLine(const AnalyticsEvent& event) {
    nlohmann::json line = nlohmann::json::object();
    line["name"] = event.name;
    line["params"] = nlohmann::json::object();
    for (const auto& [key, value] : event.params)
        line["params"][key] = value;
    line["time"] = event.time;
    // Names and values come from game code and content; a stray byte must not lose the
    // event (the default handler throws on invalid UTF-8).
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AnalyticsService::sendCustomEvent(std::string_view name, const AnalyticsParams& params) {
    AnalyticsEvent event{std::string(name), params, formatUtcTimestamp(world().clock().now())};
    const std::string line = formatLine(event) + "\n";
    if (m_events.size() >= kMaxKeptEvents)
        m_events.erase(m_events.begin());
    m_events.push_back(std::move(event));

    std::string error;
    if (!append(line, error)) {
        world().log().error("Analytics event \"" + std::string(name) + "\" not recorded in " + filePath() +
                            ": " + error);
        return false;
    }
    return true;
}

bool AnalyticsService::append(const std::string& line, std::string& error) const {
    if (!ensureFolder(world().folders().persistentData, &error))
        return false;
    const std::string path = filePath();
    // Not through a link (it could lead out of the data folder), and only into a regular file:
    // O_NONBLOCK keeps a FIFO or a device there from holding the game at the open.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "it is not a regular file";
        return false;
    }
    // A line cut short earlier (a full disk) is ended first, so that it does not swallow this
    // event: the broken line alone fails to parse.
    std::string bytes;
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
        bytes = "\n";
    bytes += line;
    // One write of the whole line: with O_APPEND it lands at the end in one piece.
    ssize_t written = -1;
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (written < 0) {
        error = std::strerror(writeErrno);
        return false;
    }
    if (static_cast<std::size_t>(written) != bytes.size()) {
        error = "only " + std::to_string(written) + " of " + std::to_string(bytes.size()) + " bytes written";
        return false;
    }
    if (!closed) {
        error = std::string("closing the file failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace engine
