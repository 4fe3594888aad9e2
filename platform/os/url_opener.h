#pragma once
// Opening an address (store pages, social pages) in the desktop's browser.
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/core/service.h"

namespace engine {

class World;

/// True for an absolute http or https address: the scheme "http" or "https" (any case),
/// "://", a host name of letters, digits and '-' in dot-separated labels (or an IPv6 literal
/// in brackets), an optional port of up to 5 digits (at most 65535), then an optional path,
/// query and fragment of the characters an address may hold ('%' only before two hex digits).
/// Refused: spaces, control and non-ASCII bytes, user names before the host ('@'), and
/// anything else. `why`, when given, receives the reason for a refusal.
bool isWebAddress(std::string_view url, std::string* why = nullptr);

enum class UrlOpenerMode {
    /// Headless: requests are checked and recorded, nothing is started.
    Record,
    /// The desktop: the opener program is started with the address as its one argument.
    System,
};

struct UrlRequest {
    std::string url;
    /// The address passed the check.
    bool accepted = false;
    /// The opener program was started for it.
    bool launched = false;
};

/// Opens addresses for a world (reach it with world.service<UrlOpener>()). Every request is
/// recorded. In System mode the opener program ("xdg-open") is started directly, with the
/// address as a single argument and never through a shell; it needs a display (DISPLAY or
/// WAYLAND_DISPLAY). A program that cannot be started is an error in the log; one that starts
/// and later fails is reported in the log when it exits.
class UrlOpener : public Service {
public:
    explicit UrlOpener(World& world);
    ~UrlOpener() override;

    /// True when the address was accepted (and, in System mode, the opener started). A
    /// refused address is an error in the log and starts nothing.
    bool open(std::string_view url);

    const std::vector<UrlRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    UrlOpenerMode mode() const { return m_mode; }
    /// Record unless the window backend asks for System.
    void setMode(UrlOpenerMode mode) { m_mode = mode; }
    const std::string& program() const { return m_program; }
    /// The opener program, found on PATH: "xdg-open" unless set.
    void setProgram(std::string program) { m_program = std::move(program); }

    /// Opener programs started and not yet collected.
    std::size_t runningOpeners() const { return m_children.size(); }

    /// Collects opener programs that have finished, reporting failures.
    void frameUpdate() override;

private:
    bool launch(const std::string& url);
    void reap(bool report);

    UrlOpenerMode m_mode = UrlOpenerMode::Record;
    std::string m_program = "xdg-open";
    std::vector<UrlRequest> m_requests;
    std::vector<pid_t> m_children;
};

/// world.service<UrlOpener>().open(url).
bool openUrl(World& world, std::string_view url);

/// Asks the application to end after this frame.
void quitApplication(World& world);

} // namespace engine
