// The explorer's hot paths: one sensing step (315 rays through the physics scene, each walked
// over the grid), one growth step of a 500-node graph, and a whole exploration of the default
// maze in simulated seconds per wall-clock second.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "content/sim/maze/maze_scene.h"
#include "maze/maze_explorer.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"

using engine::Vec3;

namespace {

engine::WorldSettings quiet() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/tmp/farm-bench");
    s.logEcho = false;
    return s;
}

// The default maze with one drone, once it hovers and its explorer has registered.
void BM_SensingStep(benchmark::State& state) {
    engine::World world(quiet());
    MazeSceneSettings settings;
    settings.showMarkers = false;
    settings.drawMap = false;
    const MazeScene scene = buildMazeScene(world, settings);
    engine::HeadlessRunner runner(world, 0.02f);
    mazeExplorer& explorer = *scene.explorers.front();
    if (!runner.until([&] { return explorer.graph() != nullptr; }, 50 * 30)) {
        state.SkipWithError("the drone did not start exploring");
        return;
    }
    for (auto _ : state) {
        explorer.castRays();
        benchmark::ClobberMemory();
    }
    state.counters["rays/s"] = benchmark::Counter(double(state.iterations()) * mazeExplorer::kRaysPerStep,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SensingStep)->Unit(benchmark::kMicrosecond);

// A free square of 120 x 120 units inside unseen space, grown until no node is added: 512 nodes
// with a frontier of 89 along the unseen border. Further growth steps then do the full work of
// the frontier (every direction tested, no node made), as in the middle of an exploration.
void BM_GrowthStepOf500Nodes(benchmark::State& state) {
    auto grid =
        std::make_shared<dataCollector::Data>(1000, 500.0f, Vec3(0.0f), dataCollector::indx{500, 500});
    for (int x = 380; x <= 620; ++x)
        for (int z = 380; z <= 620; ++z)
            grid->setValue(grid->indxToV3({x, z}), dataCollector::kFree);
    mazeExplorer::Graph graph(Vec3(0.0f), grid, engine::Template{}, nullptr, true, nullptr);
    std::size_t last = 0;
    while (graph.getAllNodes().size() != last) {
        last = graph.getAllNodes().size();
        graph.expandGraph();
    }
    for (auto _ : state) {
        graph.expandGraph();
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = double(graph.getAllNodes().size());
    state.counters["frontier"] = double(graph.getActiveNodes().size());
}
BENCHMARK(BM_GrowthStepOf500Nodes)->Unit(benchmark::kMicrosecond);

// The default maze (8 x 8 cells of 10 units, seed 1) explored by the flying drone until the
// frontier is empty (or 1200 simulated seconds), without markers or map drawing.
void BM_WholeExploration(benchmark::State& state) {
    double simSeconds = 0.0, wallSeconds = 0.0;
    bool finished = false;
    for (auto _ : state) {
        engine::World world(quiet());
        MazeSceneSettings settings;
        settings.showMarkers = false;
        settings.drawMap = false;
        const MazeScene scene = buildMazeScene(world, settings);
        engine::HeadlessRunner runner(world, 0.02f);
        const auto t0 = std::chrono::steady_clock::now();
        mazeExplorer& explorer = *scene.explorers.front();
        finished = runner.until([&] { return explorer.isFinished(); }, 60000);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simSeconds += world.time().time();
    }
    state.counters["sim_s"] = simSeconds / double(state.iterations());
    state.counters["sim_s_per_wall_s"] = simSeconds / wallSeconds;
    state.counters["finished"] = finished ? 1.0 : 0.0;
}
BENCHMARK(BM_WholeExploration)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

namespace {

// Exploration cost per simulated second against the size of the maze: one drone explores a
// maze of `size` x `size` cells for 1800 simulated seconds (or until it finishes), without
// markers or map drawing; the figure is wall milliseconds per simulated second.
void BM_ExplorationCostPerSimulatedSecond(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    double simSeconds = 0.0, wallSeconds = 0.0;
    std::size_t nodes = 0;
    for (auto _ : state) {
        engine::World world(quiet());
        MazeSceneSettings settings;
        settings.layout.size = size;
        settings.showMarkers = false;
        settings.drawMap = false;
        const MazeScene scene = buildMazeScene(world, settings);
        engine::HeadlessRunner runner(world, 0.02f);
        mazeExplorer& explorer = *scene.explorers.front();
        const auto t0 = std::chrono::steady_clock::now();
        runner.until([&] { return explorer.isFinished() || world.time().time() >= 1800.0; }, 50 * 1800);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simSeconds += world.time().time();
        nodes = explorer.graph() ? explorer.graph()->getAllNodes().size() : 0;
    }
    state.counters["ms_per_sim_s"] = 1000.0 * wallSeconds / simSeconds;
    state.counters["sim_s"] = simSeconds / double(state.iterations());
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_ExplorationCostPerSimulatedSecond)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Arg(40)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

namespace {

// The graph search of one planning on a grown graph: a free square of `side` cells (half a
// unit each) inside unseen space, grown until no node is added and re-joined; the search runs
// from the root, whose component is the whole graph.
void BM_SearchOnAGrownGraph(benchmark::State& state) {
    const int half = static_cast<int>(state.range(0)) / 2;
    auto grid =
        std::make_shared<dataCollector::Data>(1000, 500.0f, Vec3(0.0f), dataCollector::indx{500, 500});
    for (int x = 500 - half; x <= 500 + half; ++x)
        for (int z = 500 - half; z <= 500 + half; ++z)
            grid->setValue(grid->indxToV3({x, z}), dataCollector::kFree);
    mazeExplorer::Graph graph(Vec3(0.0f), grid, engine::Template{}, nullptr, true, nullptr);
    std::size_t last = 0;
    while (graph.getAllNodes().size() != last) {
        last = graph.getAllNodes().size();
        graph.expandGraph();
    }
    graph.recreateConnections();
    const auto& all = graph.getAllNodes();
    std::size_t k = 0;
    for (auto _ : state) {
        // From a different node each time, as the drone moves.
        benchmark::DoNotOptimize(graph.getNearestDestination(*all[k]));
        k = (k + 97) % all.size();
    }
    state.counters["nodes"] = double(all.size());
}
BENCHMARK(BM_SearchOnAGrownGraph)->Arg(120)->Arg(240)->Arg(480)->Arg(900)->Unit(benchmark::kMicrosecond);

} // namespace
