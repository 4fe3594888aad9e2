// dronesim ga: the genetic algorithm's experiment, headless and as fast as the machine allows,
// for a number of generations (or until interrupted), writing the statistics files of each
// generation's elite and, at the end or on request (SIGUSR1), the "geneticData" table below the
// experiment folder.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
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
#include "tuning/ga_manager.h"
#include "tuning/genetic_settings.h"

namespace {

// The parser writes the command line straight into these fields. The initial values are the
// defaults, and also what the help prints wherever addGaCommand calls capture_default_str. An
// empty read means the run starts without a gains file.
struct GaOptions {
    int generations = 10;
    std::int32_t seed = 0;
    std::string out;
    float frame = 0.02f;
    std::string folder = "GA";
    std::string read;
    // Clears setup.autoSave for the whole run. The best gains still reach a file at the end,
    // because runGa raises the manager's autoSave again for that one call.
    bool noStats = false;
    bool verbose = false;
};

// Steps the experiment until enough generations are done or a signal arrives, then writes the
// table and flies the best gains. Returns 1 when the settings, the start, the table or the gains
// file fail, or when no clone reported; otherwise the result is that of flyBestGains.
int runGa(const GaOptions& options) {
    std::filesystem::path statsFolder;
    const auto settings = experimentCommandSettings(
        "ga", {options.seed, options.frame, options.out, options.folder, options.verbose}, statsFolder);
    if (!settings)
        return 1;

    // These settings are static and outlive a run, so they are reset before the scene is built;
    // values changed earlier in the same process would otherwise carry over.
    GeneticSettings::restoreDefaults();
    experimentRun run(*settings);
    GeneticExperimentSetup setup;
    setup.autoSave = !options.noStats;
    setup.folder = options.folder;
    setup.readFile = !options.read.empty();
    setup.PathFileToRead = options.read;
    const GeneticExperiment scene = buildGeneticExperimentScene(run.world(), setup);
    GAmanager& manager = *scene.manager;

    // One frame is enough for the manager to start. A step of -2 after it is taken as a failed
    // start, and the command ends before the signals and the long loop are set up.
    run.frame();
    if (manager.step == -2) {
        std::fprintf(stderr, "dronesim ga: the experiment could not start: %s\n", run.firstError().c_str());
        return 1;
    }

    // Held by pointer so that it can be released as soon as the loop ends, ahead of the file
    // writing and the last flight.
    auto signals = std::make_unique<ExperimentSignals>();
    // SIGUSR1 asks for the table on the next frame, through the manager's own request flag.
    auto takeSaveRequest = [&] {
        if (signals->takeSaveRequest())
            manager.save = true;
    };
    auto bestSoFar = [&manager] {
        // NaN stands for "nothing yet". A comparison with NaN is false, so the isnan test is what
        // lets the first number in: results of NaN, 3, 5 and 4 give 5, and without any number the
        // answer stays NaN.
        float best = NAN;
        for (const GAmanager::GenerationResult& g : manager.rankedGenerations())
            if (!std::isnan(g.bestFitness) && (std::isnan(best) || g.bestFitness > best))
                best = g.bestFitness;
        return best;
    };
    // Remembers that a progress line was printed. Those lines end without a newline, so one is
    // owed before normal output goes on.
    bool reported = false;
    auto progress = [&] {
        reported = true;
        const double wall = run.wallSeconds();
        // The carriage return redraws the same terminal line, and the trailing spaces cover the
        // remains of a slightly longer one. The flush is needed because no newline is sent.
        std::fprintf(stderr,
                     "\rgeneration %d, best fitness so far %.6g, %.0f simulated seconds per second   ",
                     manager.actGeneration, static_cast<double>(bestSoFar()),
                     wall > 0.0 ? run.simulatedSeconds() / wall : 0.0);
        std::fflush(stderr);
    };
    // With 0 the condition below can't become true, so the run goes on until it is interrupted.
    const int wanted = options.generations;
    // A generation is done once its elite is saved (the step after that breeds the next one).
    const bool completed = run.runUntil(
        [&] {
            // The condition doubles as the hook for SIGUSR1, so it must come before the return.
            // With 10 generations wanted, the run is complete when at least 10 results are listed
            // and the manager stands at step 3.
            takeSaveRequest();
            return wanted > 0 && static_cast<int>(manager.rankedGenerations().size()) >= wanted &&
                   manager.step == 3;
        },
        signals->interrupted(), progress);
    // From here on takeSaveRequest must not be called, since it reaches the signals through this
    // pointer, which is now null.
    signals.reset();
    if (reported)
        std::fprintf(stderr, "\n");

    // The table is written after an interruption too. A failure only sets the exit code further
    // down, so that the summary and the logged errors are still printed first.
    std::string dataPath;
    const bool saved = manager.saveGeneticData(&dataPath);
    const std::size_t generations = manager.rankedGenerations().size();
    std::printf("%s after %zu generation%s (seed %d, %g s frames): %.0f simulated seconds in %.2f s\n",
                completed ? "Finished" : "Interrupted", generations, generations == 1 ? "" : "s",
                options.seed, static_cast<double>(options.frame), run.simulatedSeconds(), run.wallSeconds());
    std::printf("generation  reported  flight time (s)  best fitness\n");
    for (const GAmanager::GenerationResult& g : manager.rankedGenerations())
        std::printf("%10d  %8d  %15g  %.7g\n", g.generation, g.reported, static_cast<double>(g.timelimit),
                    static_cast<double>(g.bestFitness));
    if (manager.statisticsFilesWritten() > 0)
        std::printf("%d statistics files in %s\n", manager.statisticsFilesWritten(),
                    statsFolder.string().c_str());
    if (saved)
        std::printf("geneticData: %s (%d lives)\n", dataPath.c_str(), manager.ds ? manager.ds->counter : 0);
    if (run.errorCount() > 0)
        std::fprintf(stderr, "dronesim ga: %d errors in the log, the last: %s\n", run.errorCount(),
                     run.lastError().c_str());
    if (!saved)
        return 1;

    // The best clone of the last generation that had one: its statistics file is a gains file.
    const GAmanager::GenerationResult* best = nullptr;
    // Each match replaces the one before, so the latest generation with genes wins, not the
    // fittest. If generations 1 and 2 have genes and 3 has none, 2 is flown even when 1 scored
    // higher.
    for (const GAmanager::GenerationResult& g : manager.rankedGenerations())
        if (!g.bestGenes.empty())
            best = &g;
    if (best == nullptr) {
        std::printf("No clone reported: there are no best gains to fly\n");
        return 1;
    }
    std::string gainsFile = best->bestStatisticsFile;
    if (gainsFile.empty()) {
        // Statistics files were off, or the run stopped before the elite was saved.
        const bool autoSave = manager.autoSave;
        // Saving is switched on for this single call and then put back as it was. The path is the
        // only sign of success: if it is still empty afterwards, the command fails.
        manager.autoSave = true;
        manager.SaveStats(best->bestGenes, best->bestFitness, &gainsFile);
        manager.autoSave = autoSave;
        if (gainsFile.empty()) {
            std::fprintf(stderr, "dronesim ga: the best gains could not be written: %s\n",
                         run.lastError().c_str());
            return 1;
        }
    }
    std::printf("Best gains (generation %d, fitness %.7g): %s\n", best->generation,
                static_cast<double>(best->bestFitness), gainsFile.c_str());
    return flyBestGains("ga", gainsFile);
}

} // namespace

// The options are shared with the callback, which runs after this function has returned, and the
// parser keeps references to their fields. exitCode is captured by reference, so the caller's
// variable must outlive the parsing.
void addGaCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<GaOptions>();
    CLI::App* ga = app.add_subcommand("ga", "Tune the controller gains with the genetic algorithm, headless");
    ga->footer(
        "An interrupt (SIGINT, SIGTERM) ends the run and writes its files; SIGUSR1 writes geneticData "
        "on the next frame. At the end the best gains fly once more as `dronesim fly --gains` flies them; "
        "exit code 3 when that flight is lost.");
    ga->add_option("--generations", options->generations, "Generations to run; 0 runs until interrupted")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    ga->add_option("--seed", options->seed, "Seed of the run: the same seed gives the same files")
        ->capture_default_str();
    ga->add_option("--out", options->out,
                   "Experiment folder that stands for the desktop folder (default: the desktop folder)");
    ga->add_option("--frame", options->frame, "Frame time, seconds; the tuner takes one step per frame")
        ->check(options::FiniteRange(0.001, 0.1))
        ->capture_default_str();
    ga->add_option("--folder", options->folder, "Folder of the statistics files and the gains file in --out")
        ->capture_default_str();
    // Giving a name is what turns reading on: runGa sets readFile whenever this text is not empty.
    ga->add_option(
        "--read", options->read,
        "Start from this gains file in --folder (name without .csv: row 2 the gains, row 3 their spreads)");
    ga->add_flag("--no-stats", options->noStats,
                 "Write no statistics file per elite clone, only geneticData and the best gains at the end");
    ga->add_flag("--verbose", options->verbose, "Echo the tuner's log");
    ga->callback([options, &exitCode] { exitCode = runGa(*options); });
}
