/*
 * Checks web addresses and hands the accepted ones to the desktop's opener program or, in a
 * browser build, to a new tab. A request is checked first, then either only logged or launched
 * according to the mode, and is recorded whatever the outcome. Launching does not wait for the
 * program: its process id is kept, and the frame update collects the finished ones and logs their
 * failures. The check works on plain bytes, splitting the address into scheme, authority and tail
 * and testing each in turn.
 */
#include "platform/os/url_opener.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/world.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The pointer refers to the module's memory and must be turned into a JavaScript string first. The
// window features keep the new tab from getting a handle on the game's page or its referrer.
EM_JS(void, farm_web_open_tab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
#endif

extern char** environ;

namespace engine {

namespace {

// Addresses are checked by hand against the grammar's character classes: no Debian library
// in our list parses URLs, and the check is short.
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isPathChar(char c) {
    if (isAlpha(c) || isDigit(c))
        return true;
    // strchr also finds the terminating zero of the list, so '\0' has to be excluded by hand.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// Returns false in every case, so a check can store its reason and fail in one statement; a null
// why drops the reason.
bool refuse(std::string* why, std::string reason) {
    if (why != nullptr)
        *why = std::move(reason);
    return false;
}

// Folds only s, and only A to Z, so the second argument must already be in lower case. The result
// does not depend on the locale.
bool equalsLower(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

bool validHostName(std::string_view host, std::string* why) {
    if (host.empty())
        return refuse(why, "it has no host");
    if (host.size() > 253)
        return refuse(why, "the host name is longer than 253 characters");
    std::size_t labelStart = 0;
    // Runs one step past the end so that the last label is tested by the same branch as the
    // others. For "a.b" the labels are cut at i = 1 and i = 3; for "a.b." the cut at i = 4 gives
    // the empty label that is allowed, while "a..b" fails at i = 2.
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            const std::string_view label = host.substr(labelStart, i - labelStart);
            // One trailing dot (a fully qualified name) is allowed.
            if (label.empty() && !(i == host.size() && i > 0))
                return refuse(why, "the host name has an empty label");
            if (label.size() > 63)
                return refuse(why, "a label of the host name is longer than 63 characters");
            if (!label.empty() && (label.front() == '-' || label.back() == '-'))
                return refuse(why, "a label of the host name starts or ends with '-'");
            labelStart = i + 1;
            continue;
        }
        const char c = host[i];
        if (!isAlpha(c) && !isDigit(c) && c != '-')
            return refuse(why, std::string("the host name holds the character '") + c + "'");
    }
    return true;
}

} // namespace

bool isWebAddress(std::string_view url, std::string* why) {
    // Only bytes 0x21 to 0x7e get past this loop, so the later messages can quote a refused
    // character as it is.
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return refuse(why, "it holds a space, a control character or a non-ASCII byte");
    }
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos)
        return refuse(why, "it is not of the form scheme://host");
    const std::string_view scheme = url.substr(0, colon);
    if (!equalsLower(scheme, "http") && !equalsLower(scheme, "https"))
        return refuse(why, "the scheme is not http or https");
    std::string_view rest = url.substr(colon + 3);
    // The authority ends at the first of these characters: "host:80/a?b=1" splits into "host:80"
    // and "/a?b=1". When there is none, npos makes the next substr take everything.
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view tail =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // Looks at the authority alone; an '@' further on belongs to the tail and is allowed there.
    if (authority.find('@') != std::string_view::npos)
        return refuse(why, "it names a user before the host");

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return refuse(why, "the bracketed host is not closed");
        // Drops both brackets: in "[a:b]:80" the closing one is at 4, which leaves the three
        // characters "a:b" as host and ":80" after it.
        host = authority.substr(1, close - 1);
        if (host.empty())
            return refuse(why, "it has no host");
        for (const char c : host)
            if (!isHex(c) && c != ':' && c != '.')
                return refuse(why, "the bracketed host is not an IPv6 address");
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return refuse(why, "characters follow the bracketed host");
            port = after.substr(1);
            if (port.empty())
                return refuse(why, "the port is empty");
        }
    } else {
        // Splits at the last colon, so in "a:b:80" the host is "a:b" and validHostName refuses it
        // for its ':'.
        const std::size_t portColon = authority.rfind(':');
        if (portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
            if (port.empty())
                return refuse(why, "the port is empty");
        }
        // An empty authority also comes here and is refused for having no host.
        if (!validHostName(host, why))
            return false;
    }
    if (!port.empty()) {
        // The length is limited before the digits are added up, so value stays at 99999 or less
        // and cannot overflow. Leading zeros count towards the five.
        if (port.size() > 5)
            return refuse(why, "the port is not a number from 0 to 65535");
        int value = 0;
        for (const char c : port) {
            if (!isDigit(c))
                return refuse(why, "the port is not a number from 0 to 65535");
            value = value * 10 + (c - '0');
        }
        if (value > 65535)
            return refuse(why, "the port is not a number from 0 to 65535");
    }
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (!isPathChar(c))
            return refuse(why, std::string("the path holds the character '") + c + "'");
        // Both digits must lie inside the tail: "/%4" fails because i + 2 = 3 equals its size,
        // while "/%41" passes.
        if (c == '%' && (i + 2 >= tail.size() || !isHex(tail[i + 1]) || !isHex(tail[i + 2])))
            return refuse(why, "a '%' is not followed by two hex digits");
    }
    return true;
}

UrlOpener::UrlOpener(World& world) : Service(world) {}

UrlOpener::~UrlOpener() {
    // Openers still running are left to finish on their own.
    reap(false);
}

// Each path through here adds one entry to m_requests, refused addresses included, so the list
// shows what was asked for and not just what was opened.
bool UrlOpener::open(std::string_view url) {
    UrlRequest request;
    request.url = std::string(url);
    std::string why;
    request.accepted = isWebAddress(url, &why);
    if (!request.accepted) {
        world().log().error("Address \"" + request.url + "\" refused: " + why);
        m_requests.push_back(std::move(request));
        return false;
    }
    if (m_mode == UrlOpenerMode::System) {
        request.launched = launch(request.url);
        const bool ok = request.launched;
        m_requests.push_back(std::move(request));
        return ok;
    }
    // Nothing is started in this mode: launched stays false although the call returns true.
    world().log().info("Open address " + request.url);
    m_requests.push_back(std::move(request));
    return true;
}

bool UrlOpener::launch(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In the browser the address opens in a tab of its own, apart from the game's page; the
    // browser's popup rules decide (an address opened by a tap is let through).
    farm_web_open_tab(url.c_str());
    // The result of the browser's call is not looked at, so true means only that a tab was asked
    // for.
    return true;
#endif
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Either variable is enough; one that is set but empty counts as not set.
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        world().log().error("Cannot open \"" + url + "\": there is no desktop display");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv needs writable character pointers, hence the local copies. They must live until the
    // spawn call returns.
    std::string program = m_program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself, so the message below uses rc and not errno. The child gets
    // this process's environment, including the display variables tested above.
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        world().log().error("Cannot open \"" + url + "\": starting " + m_program + " failed (" +
                            std::strerror(rc) + ")");
        return false;
    }
    // Kept so that reap can collect the process; an ended child stays in the process table until
    // it is waited for.
    m_children.push_back(pid);
    return true;
}

// Polls each child without blocking. waitpid gives 0 for one still running, which stays in the
// list; its id once it has ended; and -1 on an error, which drops the entry with no message. With
// report false, failures are collected silently.
void UrlOpener::reap(bool report) {
    std::erase_if(m_children, [&](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == 0)
            return false;
        if (r == pid && report) {
            // A normal exit with status 0 matches neither branch and is not logged.
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                world().log().error(m_program + " failed to open an address (exit status " +
                                    std::to_string(WEXITSTATUS(status)) + ")");
            else if (WIFSIGNALED(status))
                world().log().error(m_program + " ended by signal " + std::to_string(WTERMSIG(status)));
        }
        return true; // ended, or not our child any more
    });
}

void UrlOpener::frameUpdate() {
    if (!m_children.empty())
        reap(true);
}

bool openUrl(World& world, std::string_view url) {
    return world.service<UrlOpener>().open(url);
}

void quitApplication(World& world) {
    world.quit();
}

} // namespace engine
