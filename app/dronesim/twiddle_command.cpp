// dronesim twiddle: the twiddle search's experiments, headless and as fast as the machine
// allows, for a number of experiments (or until the search ends or is interrupted), writing a
// statistics file at the start of each pass over the gains and, at the end, the "TwiddleTrend"
// table (also on request, SIGUSR1) and a statistics file of the gains reached (a gains file to
// resume from).
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/common/option_checks.h"
#include "commands.h"
#include "content/sim/tuning/tuning_content.h"
#include "experiment_command.h"
#include "platform/core/folders.h"
#include "tuning/experiment_path.h"
#include "tuning/experiment_run.h"
#include "tuning/twiddle_manager.h"
#include "tuning/twiddle_settings.h"

namespace {

// Filled by the parser before runTwiddle sees it. startingTime, step and maxExpTime are handed on
// unchanged to the experiment's setup; an empty read means the search starts without a gains file.
struct TwiddleOptions {
    int experiments = 50;
    std::int32_t seed = 0;
    std::string out;
    float frame = 0.02f;
    std::string folder = "Twiddle";
    std::string read;
    float startingTime = 3.0f;
    float step = 0.25f;
    float maxExpTime = 30.0f;
    bool verbose = false;
};

// Runs the search to one of its three ends, namely the search itself finishing, the number of
// experiments or a signal, and then saves and flies the gains reached. Returns 1 when the
// settings, the gains file to read or either final file fails; otherwise the result is that of
// flyBestGains.
int runTwiddle(const TwiddleOptions& options) {
    std::filesystem::path statsFolder;
    const auto settings = experimentCommandSettings(
        "twiddle", {options.seed, options.frame, options.out, options.folder, options.verbose}, statsFolder);
    if (!settings)
        return 1;

    // Static settings again, among them the time limit printed in the summary, so they are reset
    // before the scene that uses them exists.
    twiddleSettings::restoreDefaults();
    experimentRun run(*settings);
    TwiddleExperimentSetup setup;
    setup.folder = options.folder;
    setup.readFile = !options.read.empty();
    setup.PathFileToRead = options.read;
    setup.startingTime = options.startingTime;
    setup.step = options.step;
    setup.maxExpTime = options.maxExpTime;
    const TwiddleExperiment scene = buildTwiddleExperimentScene(run.world(), setup);
    twiddleManager& manager = *scene.manager;

    // Only a run that starts from a file needs this extra frame. It brings a bad file to light at
    // once, instead of after a long search from other gains.
    if (setup.readFile) {
        // The gains file is read on the first frame, before any experiment.
        run.frame();
        // A readFile flag that is still set means the request was not carried out. An error in the
        // log counts as a failure as well, even if the flag was cleared.
        if (manager.readFile || run.errorCount() > 0) {
            std::fprintf(stderr, "dronesim twiddle: the gains file could not be loaded: %s\n",
                         run.firstError().c_str());
            return 1;
        }
    }

    // Created after the early returns above, so that a run that can't start never sets up signal
    // handling.
    auto signals = std::make_unique<ExperimentSignals>();
    // SIGUSR1 asks for the table on the next frame, through the manager's own request flag.
    auto takeSaveRequest = [&] {
        if (signals->takeSaveRequest())
            manager.save = true;
    };
    bool reported = false;
    auto progress = [&] {
        reported = true;
        // The speed is simulated time over real time: 600 simulated seconds in 4 real ones print
        // as 150. Before any real time has passed it is shown as 0 rather than dividing by zero.
        const double wall = run.wallSeconds();
        std::fprintf(stderr,
                     "\rexperiment %d, best fitness so far %.6g, %.0f simulated seconds per second   ",
                     manager.actualGeneration, static_cast<double>(manager.bestFitness),
                     wall > 0.0 ? run.simulatedSeconds() / wall : 0.0);
        std::fflush(stderr);
    };
    const int wanted = options.experiments;
    const bool completed = run.runUntil(
        [&] {
            // Called on each check of the condition, so a pending SIGUSR1 is turned into the
            // manager's flag between frames and not inside the signal handler.
            takeSaveRequest();
            // The search may end before the wanted number is reached, so both are tested. With 0
            // wanted only the first test counts, and an interrupt is the other way out.
            return manager.searchFinished() || (wanted > 0 && manager.experimentsFinished() >= wanted);
        },
        signals->interrupted(), progress);
    // The pointer is null after this, so neither takeSaveRequest nor the condition above may be
    // used again.
    signals.reset();
    if (reported)
        std::fprintf(stderr, "\n");

    std::string trendPath;
    const bool saved = manager.saveTrend(&trendPath);
    std::string gainsFile;
    // Saves the gains together with their current changes, the two rows that --read takes, so a
    // later run can go on from this point. It comes before the summary because the count of
    // statistics files printed there has to include this one.
    manager.SaveStats(manager.bestKnownGains(), manager.potencialChanges, &gainsFile);
    const bool finalSaved = !gainsFile.empty();

    // The search's own end is tested first and so takes precedence over the other two wordings.
    // "Finished" then means that the number of experiments was reached.
    std::printf("%s after %d experiment%s (seed %d, %g s frames): %.0f simulated seconds in %.2f s\n",
                manager.searchFinished() ? "The search ended"
                : completed              ? "Finished"
                                         : "Interrupted",
                manager.experimentsFinished(), manager.experimentsFinished() == 1 ? "" : "s", options.seed,
                static_cast<double>(options.frame), run.simulatedSeconds(), run.wallSeconds());
    std::printf("best fitness %.7g (summed over %zu circuits), experiment duration now %g s\n",
                static_cast<double>(manager.bestFitness), manager.experiments.size(),
                static_cast<double>(twiddleSettings::timelimit));
    std::printf("%d statistics files in %s (the last holds the gains reached)\n",
                manager.statisticsFilesWritten(), statsFolder.string().c_str());
    if (saved)
        std::printf("TwiddleTrend: %s (%d experiments)\n", trendPath.c_str(), manager.experimentsFinished());
    if (run.errorCount() > 0)
        std::fprintf(stderr, "dronesim twiddle: %d errors in the log, the last: %s\n", run.errorCount(),
                     run.lastError().c_str());
    // Checked only after the summary and the errors are printed, so a failed save still leaves a
    // report. Both files are required, and without them the last flight is skipped.
    if (!saved || !finalSaved)
        return 1;
    std::printf("Best gains: %s\n", gainsFile.c_str());
    return flyBestGains("twiddle", gainsFile);
}

} // namespace

// The callback holds its own share of the options, which keeps the fields the parser writes to
// alive after this function returns. The command's result travels back through exitCode.
void addTwiddleCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<TwiddleOptions>();
    CLI::App* tw = app.add_subcommand("twiddle", "Tune the controller gains with twiddle, headless");
    tw->footer(
        "An interrupt (SIGINT, SIGTERM) ends the run and writes its files; SIGUSR1 writes TwiddleTrend "
        "on the next frame. At the end the gains reached fly once more as `dronesim fly --gains` flies them; "
        "exit code 3 when that flight is lost.");
    // The default is 50 experiments. Since 0 means no limit, the range has to start there and not
    // at 1.
    tw->add_option("--experiments", options->experiments,
                   "Experiments to run; 0 runs until the search ends or is interrupted")
        ->check(CLI::Range(0, 100000000))
        ->capture_default_str();
    tw->add_option("--seed", options->seed, "Seed of the run: the same seed gives the same files")
        ->capture_default_str();
    tw->add_option("--out", options->out,
                   "Experiment folder that stands for the desktop folder (default: the desktop folder)");
    tw->add_option("--frame", options->frame, "Frame time, seconds; the search takes one step per frame")
        ->check(options::FiniteRange(0.001, 0.1))
        ->capture_default_str();
    tw->add_option("--folder", options->folder, "Folder of the statistics files and the gains file in --out")
        ->capture_default_str();
    tw->add_option(
        "--read", options->read,
        "Start from this gains file in --folder (name without .csv: row 2 the gains, row 3 the changes)");
    tw->add_option("--starting-time", options->startingTime, "Duration of the first experiments, seconds")
        ->check(options::FiniteRange(0.1, 3600))
        ->capture_default_str();
    // Unlike the two durations around it, the growth may be 0, which asks for no growth from trial
    // to trial.
    tw->add_option("--time-step", options->step, "Growth of the duration per trial, seconds")
        ->check(options::FiniteRange(0, 3600))
        ->capture_default_str();
    tw->add_option("--max-time", options->maxExpTime, "Longest experiment, seconds")
        ->check(options::FiniteRange(0.1, 3600))
        ->capture_default_str();
    tw->add_flag("--verbose", options->verbose, "Echo the search's log");
    tw->callback([options, &exitCode] { exitCode = runTwiddle(*options); });
}
