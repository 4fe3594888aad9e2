#include "experiment_command.h"

#include <cstdio>

#include "platform/core/folders.h"
#include "tuning/experiment_path.h"

namespace {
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
    const auto probe = experimentFilePath(settings.desktop, joinExperimentName(options.folder, "x"), &error);
    if (!probe) {
        std::fprintf(stderr, "dronesim %s: --folder: %s\n", command, error.c_str());
        return std::nullopt;
    }
    statisticsFolder = probe->parent_path();
    return settings;
}

ExperimentSignals::ExperimentSignals() {
    g_interrupted = 0;
    g_saveRequested = 0;
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    std::signal(SIGUSR1, onSaveRequest);
}

ExperimentSignals::~ExperimentSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGUSR1, SIG_DFL);
}

const volatile std::sig_atomic_t* ExperimentSignals::interrupted() const {
    return &g_interrupted;
}

bool ExperimentSignals::takeSaveRequest() {
    if (g_saveRequested == 0)
        return false;
    g_saveRequested = 0;
    return true;
}
