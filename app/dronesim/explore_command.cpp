// dronesim explore: the maze scene, headless and as fast as the machine allows, until every
// explorer has finished or a time limit; the occupancy grid as a picture, a row per sensing
// step and a summary measured against the maze that was built.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/common/option_checks.h"
#include "commands.h"
#include "content/sim/maze/maze_report.h"
#include "content/sim/maze/maze_scene.h"
#include "maze/maze_explorer.h"
#include "platform/core/world.h"

namespace {

// The initial values double as the command line defaults: addExploreCommand binds each option to a
// field here, and help shows what the field held at that moment.
struct ExploreOptions {
    int size = 8;
    std::int32_t seed = 1;
    int drones = 1;
    std::string out;
    double timeLimit = 3600.0;
    float step = 0.02f;
    double progressEvery = 30.0;
    bool noMarkers = false;
    bool noMap = false;
    bool quiet = false;
};

// Sums over all explorers after one physics step. Node counts are added graph by graph without
// comparing nodes between drones.
struct Totals {
    int sensingSteps = 0;
    int nodes = 0;
    int frontier = 0;
    int finished = 0;
};

Totals totalsOf(const MazeScene& scene) {
    Totals t;
    for (const auto& ref : scene.explorers) {
        const mazeExplorer* e = ref.get();
        // A drone that is gone adds nothing, not even to the finished count. That count then stays
        // below the number of drones, so the run lasts until the time limit.
        if (e == nullptr)
            continue;
        t.sensingSteps += e->sensingSteps();
        t.finished += e->isFinished() ? 1 : 0;
        // An explorer without a graph still counts its sensing steps and finished flag; it only
        // adds no nodes.
        if (const mazeExplorer::Graph* g = e->graph()) {
            t.nodes += static_cast<int>(g->getAllNodes().size());
            t.frontier += static_cast<int>(g->getActiveNodes().size());
        }
    }
    return t;
}

int runExplore(const ExploreOptions& options) {
    namespace fs = std::filesystem;
    // The folder is made before the world is built, so an unusable path fails at once and not
    // after a long run. Without --out no file is written at all.
    if (!options.out.empty()) {
        std::error_code ec;
        fs::create_directories(options.out, ec);
        // The error code overload reports failure instead of throwing. The second test covers a
        // path that exists but is something other than a folder, where the code may stay clear.
        if (ec || !fs::is_directory(options.out)) {
            std::fprintf(stderr, "dronesim explore: cannot make the output folder \"%s\": %s\n",
                         options.out.c_str(), ec ? ec.message().c_str() : "not a folder");
            return 1;
        }
    }

    engine::WorldSettings settings;
    // Must equal the step passed to world.step below, which is what keeps one frame to one physics
    // step.
    settings.fixedDeltaTime = options.step;
    // The same seed goes to the world and, below, to the maze layout, so one number selects both
    // the sensor noise and the maze.
    settings.randomSeed = options.seed;
    settings.logEcho = !options.quiet;
    engine::World world(settings);

    MazeSceneSettings sceneSettings;
    sceneSettings.layout.size = options.size;
    sceneSettings.layout.seed = options.seed;
    sceneSettings.drones = options.drones;
    sceneSettings.showMarkers = !options.noMarkers;
    sceneSettings.drawMap = !options.noMap;
    std::string error;
    const MazeScene scene = buildMazeScene(world, sceneSettings, &error);
    if (!scene.ok()) {
        std::fprintf(stderr, "dronesim explore: %s\n", error.c_str());
        return 1;
    }
    // Counted from the scene, not from the options, because it indexes the explorers, the contacts
    // and the paths, and is the number that must finish.
    const int drones = static_cast<int>(scene.explorers.size());

    std::vector<MazeRunRow> rows;
    std::vector<std::vector<engine::Vec3>> paths(static_cast<std::size_t>(drones));
    // Sensing step total at the last recorded row. Starting from zero, no row appears before the
    // first sensing step.
    int lastSteps = 0;
    double nextProgress = options.progressEvery;
    const auto started = std::chrono::steady_clock::now();
    Totals totals;
    bool finished = false;
    // The limit is tested before each step, so the last step may carry the clock slightly past it.
    while (world.time().time() < options.timeLimit) {
        // One frame per physics step.
        world.step(options.step);
        // Taken anew after every step, so when the loop ends the summary reads the state of the
        // last step flown.
        totals = totalsOf(scene);
        const dataCollector* collector = scene.collector.get();
        if (collector == nullptr) {
            std::fprintf(stderr, "dronesim explore: the grid owner is gone\n");
            return 1;
        }
        // The trigger is a change in the summed count, so drones that sense in the same step share
        // one row: a total going from 10 to 12 adds one, not two. While there is no grid,
        // lastSteps stays as it is and the pending change is recorded once the grid exists.
        if (totals.sensingSteps != lastSteps && collector->data) {
            lastSteps = totals.sensingSteps;
            rows.push_back({world.time().time(), collector->data->freeCells(), collector->data->wallCells(),
                            totals.nodes, totals.frontier});
            // All drones get a path point whenever a row is written, whichever of them sensed. The
            // path of a drone that is gone just stops growing.
            for (int d = 0; d < drones; ++d)
                if (const mazeExplorer* e = scene.explorers[static_cast<std::size_t>(d)].get())
                    paths[static_cast<std::size_t>(d)].push_back(e->transform().position());
        }
        // The next mark moves on by the interval and not from the current time, so lines stay near
        // 30, 60, 90 s without drifting. Before the first row the line shows zeros. It goes to
        // stderr, which leaves stdout to the final report.
        if (!options.quiet && world.time().time() >= nextProgress) {
            nextProgress += options.progressEvery;
            const MazeRunRow r = rows.empty() ? MazeRunRow{} : rows.back();
            std::fprintf(stderr, "t %7.1f s   free %7lld   wall %6lld   nodes %5d   frontier %4d\n",
                         world.time().time(), static_cast<long long>(r.freeCells),
                         static_cast<long long>(r.wallCells), r.nodes, r.frontier);
        }
        // Tested after the row is stored, so the sensing step that completed the exploration is in
        // the CSV and the picture.
        if (totals.finished == drones) {
            finished = true;
            break;
        }
    }
    // Measured before the coverage, the picture and the files, so the speed printed below is that
    // of the simulation loop alone.
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double simSeconds = world.time().time();

    // The grid stays null when no drone began exploring. Coverage and cell counts are then
    // reported as empty, and no output files are written.
    const dataCollector::Data* grid = scene.collector->data.get();
    const FloorCoverage floor = grid != nullptr ? measureFloor(*grid, scene.layout) : FloorCoverage{};
    int wallContacts = 0;
    int droneContacts = 0;
    nlohmann::json perDrone = nlohmann::json::array();
    for (int d = 0; d < drones; ++d) {
        const mazeExplorer* e = scene.explorers[static_cast<std::size_t>(d)].get();
        const mazeContacts* c = scene.contacts[static_cast<std::size_t>(d)].get();
        wallContacts += c != nullptr ? c->wallContacts() : 0;
        droneContacts += c != nullptr ? c->droneContacts() : 0;
        // The entries keep each drone's own contact count, while the total is halved below. One
        // touch between two drones therefore shows as 1 for each of them and 1 in the total, not
        // 2.
        perDrone.push_back({{"finished", e != nullptr && e->isFinished()},
                            {"sensing_steps", e != nullptr ? e->sensingSteps() : 0},
                            {"nodes", e != nullptr && e->graph() ? e->graph()->getAllNodes().size() : 0},
                            {"wall_contacts", c != nullptr ? c->wallContacts() : 0},
                            {"drone_contacts", c != nullptr ? c->droneContacts() : 0}});
    }
    // Each drone-drone contact is seen by both drones.
    droneContacts /= 2;
    const bool clean = wallContacts == 0 && droneContacts == 0;
    nlohmann::json summary = {
        {"finished", finished},
        {"floor_seen", floor.seenShare()},
        {"floor_free", floor.freeShare()},
        {"floor_cells", floor.floorCells},
        {"sim_seconds", simSeconds},
        {"wall_seconds", wallSeconds},
        {"time_limit", options.timeLimit},
        {"nodes", totals.nodes},
        {"frontier", totals.frontier},
        {"sensing_steps", totals.sensingSteps},
        {"wall_contacts", wallContacts},
        {"drone_contacts", droneContacts},
        {"free_cells", grid != nullptr ? grid->freeCells() : 0},
        {"wall_cells", grid != nullptr ? grid->wallCells() : 0},
        {"size", options.size},
        {"seed", options.seed},
        {"drones", drones},
        {"per_drone", perDrone},
    };

    // The writes run in order and stop at the first failure, with the reason in why. Files written
    // before that stay in the folder, so a failed run can leave map.png without summary.json.
    if (!options.out.empty() && grid != nullptr) {
        const fs::path dir(options.out);
        std::string why;
        const MapImage image = renderMap(*grid, scene.layout, paths, 3);
        if (!writePng((dir / "map.png").string(), image, &why) ||
            !writeRunCsv((dir / "run.csv").string(), rows, &why) ||
            !writeText((dir / "summary.json").string(), summary.dump(2) + "\n", &why)) {
            std::fprintf(stderr, "dronesim explore: %s\n", why.c_str());
            return 1;
        }
    }

    // The last figure is simulated over real time: 600 simulated seconds in 4 real ones print as
    // 150x. The guard avoids dividing by zero.
    std::printf(
        "%s a %dx%d maze (seed %d) with %d drone%s in %.1f simulated s (%.2f s of real time, %.0fx)\n",
        finished ? "Explored" : "Stopped exploring", options.size, options.size, options.seed, drones,
        drones == 1 ? "" : "s", simSeconds, wallSeconds, wallSeconds > 0.0 ? simSeconds / wallSeconds : 0.0);
    std::printf("Floor seen %.1f%% (known free %.1f%%) of %lld floor cells; %d nodes, frontier %d; %d wall "
                "contacts, %d drone-drone contacts\n",
                100.0 * floor.seenShare(), 100.0 * floor.freeShare(),
                static_cast<long long>(floor.floorCells), totals.nodes, totals.frontier, wallContacts,
                droneContacts);
    if (grid == nullptr)
        std::printf("No drone had started exploring (the drones start once they hover)\n");
    if (!finished)
        std::printf("The frontier was not empty at the time limit of %g s\n", options.timeLimit);
    if (!clean)
        std::printf("Failed: the drones touched %s\n", wallContacts > 0 && droneContacts > 0
                                                           ? "walls and each other"
                                                       : wallContacts > 0 ? "walls"
                                                                          : "each other");
    // A run that timed out or touched something gives 3 but has already written its files; 1 is
    // kept for runs that could not be carried out.
    return finished && clean ? 0 : 3;
}

} // namespace

// The options live in a shared pointer because the callback runs during parsing, after this
// function has returned. exitCode is held by reference and must outlive that parsing.
void addExploreCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<ExploreOptions>();
    CLI::App* explore = app.add_subcommand("explore", "Explore a generated maze headless; exit code 0 when "
                                                      "every explorer finished without touching a wall or "
                                                      "another drone, 3 otherwise");
    explore->add_option("--size", options->size, "Cells per side of the maze (10 units each)")
        ->check(CLI::Range(1, MazeLayout::kMaxSize))
        ->capture_default_str();
    explore->add_option("--seed", options->seed, "Seed of the maze and of the sensor noise")
        ->capture_default_str();
    explore->add_option("--drones", options->drones, "Exploring drones sharing one grid")
        ->check(CLI::Range(1, dataCollector::kMaxDrones))
        ->capture_default_str();
    explore->add_option("--out", options->out, "Folder for map.png, run.csv and summary.json");
    explore->add_option("--time-limit", options->timeLimit, "Simulated seconds before giving up")
        ->check(options::FiniteRange(1, 1e7))
        ->capture_default_str();
    explore
        ->add_option("--step", options->step,
                     "Physics step and frame, seconds (the default gains expect 0.02)")
        ->check(options::FiniteRange(0.005, 0.05))
        ->capture_default_str();
    explore->add_option("--progress", options->progressEvery, "Simulated seconds between progress lines")
        ->check(options::FiniteRange(0.1, 1e7))
        ->capture_default_str();
    explore->add_flag("--no-markers", options->noMarkers, "Leave out the graph's node markers");
    explore->add_flag("--no-map", options->noMap, "Leave out the scale map drawn beside the maze");
    explore->add_flag("--quiet", options->quiet, "No log lines and no progress");
    explore->callback([options, &exitCode] { exitCode = runExplore(*options); });
}
