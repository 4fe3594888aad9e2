#pragma once
// What the ga and twiddle commands share: the experiment folder and its checks, and the
// signals that end a run cleanly (SIGINT, SIGTERM) or ask for the tables (SIGUSR1).
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tuning/experiment_run.h"

struct ExperimentCommandOptions {
    std::int32_t seed = 0;
    float frame = 0.02f;
    std::string out;    // stands for the desktop folder; empty: the desktop folder
    std::string folder; // statistics folder inside `out`
    bool verbose = false;
};

/// The run's settings, with the experiment folder made and the statistics folder's name
/// checked; nullopt after a message on stderr naming `command` and what is wrong.
/// `statisticsFolder` receives where the statistics files go.
std::optional<experimentRunSettings> experimentCommandSettings(const char* command,
                                                               const ExperimentCommandOptions& options,
                                                               std::filesystem::path& statisticsFolder);

/// `text` quoted for a POSIX shell.
std::string shellQuoted(const std::string& text);

/// The tuner's last word: prints the command that flies `gainsFile` (`dronesim fly --gains`),
/// flies it once with that command's defaults and says how it went. 0 for a flight that held,
/// 3 for a lost one, 1 when it could not fly.
int flyBestGains(const char* command, const std::string& gainsFile);

/// While it lives, SIGINT and SIGTERM mark the run interrupted and SIGUSR1 asks for the
/// tables; the default handlers come back when it goes.
class ExperimentSignals {
public:
    ExperimentSignals();
    ~ExperimentSignals();
    ExperimentSignals(const ExperimentSignals&) = delete;
    ExperimentSignals& operator=(const ExperimentSignals&) = delete;

    const volatile std::sig_atomic_t* interrupted() const;
    /// True once per SIGUSR1 received.
    bool takeSaveRequest();
};
