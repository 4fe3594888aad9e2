// Wall time of the tuners' units of work, headless with one frame per physics step as the
// commands run them: one generation of the genetic algorithm (30 drones, 20-second flights,
// then ranking, breeding and the next population) and one twiddle experiment (a drone on
// each of the four circuits).
#include <benchmark/benchmark.h>

#include "content/sim/tuning/tuning_content.h"
#include "tuning/experiment_run.h"
#include "tuning/ga_manager.h"
#include "tuning/genetic_settings.h"
#include "tuning/twiddle_manager.h"
#include "tuning/twiddle_settings.h"

namespace {

experimentRunSettings benchSettings() {
    experimentRunSettings s;
    s.seed = 1;
    s.desktop = "/nonexistent-bench-root/desktop";
    return s;
}

void BM_GeneticGeneration(benchmark::State& state) {
    GeneticSettings::restoreDefaults();
    experimentRun run(benchSettings());
    GeneticExperimentSetup setup;
    setup.autoSave = false;
    GAmanager& manager = *buildGeneticExperimentScene(run.world(), setup).manager;
    // Every generation flies 20 seconds.
    manager.generationsEachLevel = 1 << 30;
    run.frame();
    long long frames = 0;
    for (auto _ : state) {
        const int generation = manager.actGeneration;
        while (manager.actGeneration == generation) {
            run.frame();
            ++frames;
        }
    }
    state.counters["frames_per_generation"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["drones_reported"] = static_cast<double>(manager.rankedGenerations().back().reported);
    GeneticSettings::restoreDefaults();
}

void BM_TwiddleExperiment(benchmark::State& state) {
    twiddleSettings::restoreDefaults();
    experimentRun run(benchSettings());
    TwiddleExperimentSetup setup;
    setup.autoSave = false;
    // Every experiment as long: the first experiments' 3 seconds, or the longest, 30.
    setup.startingTime = static_cast<float>(state.range(0));
    setup.maxExpTime = setup.startingTime;
    setup.step = 0.0f;
    twiddleManager& manager = *buildTwiddleExperimentScene(run.world(), setup).manager;
    for (auto _ : state) {
        const int finished = manager.experimentsFinished();
        while (manager.experimentsFinished() == finished)
            run.frame();
    }
    state.counters["drones"] = static_cast<double>(manager.experiments.size());
    twiddleSettings::restoreDefaults();
}

} // namespace

BENCHMARK(BM_GeneticGeneration)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_TwiddleExperiment)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);
