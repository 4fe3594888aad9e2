/*
 * Holds what the experiment commands share: turning options into run settings, flying the gains
 * that won, and catching signals. The handlers only set flags, which the running experiment polls
 * through ExperimentSignals. Those flags are global, so only one such object should be alive at a
 * time.
 */
#include "experiment_command.h"

#include <cstdio>

#include "flight_run.h"
#include "platform/core/folders.h"
#include "tuning/experiment_path.h"

namespace {
// A signal handler may portably write only to a volatile sig_atomic_t or a lock-free atomic.
volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_saveRequested = 0;
void onInterrupt(int) {
    g_interrupted = 1;
}
void onSaveRequest(int) {
    g_saveRequested = 1;
}
} // namespace

std::optional<experimentRunSettings> experimentCommandSettings(const char* command,
                                                               const ExperimentCommandOptions& options,
                                                               std::filesystem::path& statisticsFolder) {
    experimentRunSettings settings;
    settings.seed = options.seed;
    settings.frameSeconds = options.frame;
    settings.desktop = options.out.empty() ? engine::AppFolders::fromEnvironment().desktop : options.out;
    settings.echoLog = options.verbose;
    std::string error;
    if (!engine::ensureFolder(settings.desktop, &error)) {
        std::fprintf(stderr, "dronesim %s: cannot use the experiment folder \"%s\": %s\n", command,
                     settings.desktop.c_str(), error.c_str());
        return std::nullopt;
    }
    // The name "x" is a placeholder: it lets the folder option be checked as part of a full path,
    // whose parent is then the statistics folder.
    const auto probe = experimentFilePath(settings.desktop, joinExperimentName(options.folder, "x"), &error);
    if (!probe) {
        std::fprintf(stderr, "dronesim %s: --folder: %s\n", command, error.c_str());
        return std::nullopt;
    }
    statisticsFolder = probe->parent_path();
    return settings;
}

// Nothing is special inside single quotes except the quote itself, which must close, be escaped
// and reopen: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Flies the default plan with only the gains changed. Returns 0 when the flight was kept, 1 when
// it could not run and 3 when the drone was lost.
int flyBestGains(const char* command, const std::string& gainsFile) {
    std::printf("Fly the best gains: dronesim fly --gains %s\n", shellQuoted(gainsFile).c_str());
    FlightPlan plan;
    plan.gains = gainsFile;
    const FlightResult r = runFlight(plan);
    if (!r.ok()) {
        std::fprintf(stderr, "dronesim %s: the best gains could not fly: %s\n", command, r.error.c_str());
        return 1;
    }
    if (r.loss.lost()) {
        std::printf("The best gains lost that flight at %.2f s: %s\n", r.loss.lostAt(),
                    r.loss.describe().c_str());
        return 3;
    }
    std::printf("The best gains flew it (square of side %g, %g s): distance to the route point mean %.3f, "
                "largest %.3f; %.2f laps\n",
                static_cast<double>(plan.side), plan.seconds, r.summary.meanDistance(),
                r.summary.largestDistance(), r.laps);
    return 0;
}

ExperimentSignals::ExperimentSignals() {
    // Cleared before the handlers are installed, so a signal from an earlier run does not stop
    // this one.
    g_interrupted = 0;
    g_saveRequested = 0;
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    std::signal(SIGUSR1, onSaveRequest);
}

// Restores the default actions, not whatever handlers were set before.
ExperimentSignals::~ExperimentSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGUSR1, SIG_DFL);
}

const volatile std::sig_atomic_t* ExperimentSignals::interrupted() const {
    return &g_interrupted;
}

// Reports a request once; several signals between two calls count as one.
bool ExperimentSignals::takeSaveRequest() {
    if (g_saveRequested == 0)
        return false;
    g_saveRequested = 0;
    return true;
}
