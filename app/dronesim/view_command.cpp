// dronesim view: the simulation scene in a window, to watch a drone (or several) fly a circuit
// or hold a point moved with the keyboard, or explore a maze with its occupancy grid drawn as
// it is found; with --screenshot and --frames it draws a number of frames, writes the last as a
// PNG and ends.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/common/option_checks.h"
#include "commands.h"
#include "content/sim/maze/maze_scene.h"
#include "content/sim/sim_content.h"
#include "content/sim/sim_view.h"
#include "flight_run.h"
#include "maze/data_drawer.h"
#include "platform/core/world.h"
#include "platform/visual/camera.h"
#include "platform/window/game_window.h"
#include "sim/single_point.h"
#include "tuning/config_reader.h"

namespace {

// One set of options serves two scenes. A maze above 0 selects the maze, and then route, side and
// height are not used; drones, seed, step and gains apply to both.
struct ViewOptions {
    std::string route = "square";
    float side = 30.0f;
    float height = 10.0f;
    int drones = 1;
    std::string gains;
    int maze = 0;
    std::int32_t seed = 0;
    float step = 0.02f;
    std::string screenshot;
    int frames = 0;
    float frameTime = 1.0f / 60.0f;
    bool quiet = false;
};

// Shared by the help text in the window and the footer of the command line help, so the two can't
// drift apart.
const char* kKeys = "+ - time   V camera   C view   Tab drone   keypad 4 6 8 2 (or digits) orbit";

// Prepares the world's settings, builds one of the two scenes, gives the drones their gains and
// hands the world to the window loop, whose result is the exit code. A missing display, a bad
// gains file or a maze that can't be built returns 1 before a window is opened.
int runView(const ViewOptions& options) {
    if (!engine::displayAvailable()) {
        std::fprintf(stderr, "dronesim view: no display to open a window on (try xvfb-run)\n");
        return 1;
    }
    engine::WorldSettings settings;
    settings.fixedDeltaTime = options.step;
    settings.randomSeed = options.seed;
    settings.logEcho = !options.quiet;
    std::string gainsName;
    if (!options.gains.empty()) {
        // The check returns a message when the file is bad and nothing when it is good. Doing it
        // here gives a plain error instead of drones that start without their gains.
        if (const auto bad = checkGainsFile(options.gains)) {
            std::fprintf(stderr, "dronesim view: %s\n", bad->c_str());
            return 1;
        }
        // The reader finds files by name below the desktop folder, so the file's own folder takes
        // that role for this world. For /data/run/best.csv the desktop becomes /data/run and the
        // name becomes best. The path is made absolute first because a bare file name has no
        // parent folder.
        const std::filesystem::path file = std::filesystem::absolute(options.gains);
        settings.folders.desktop = file.parent_path().string();
        gainsName = file.stem().string();
    }
    // The settings, the folder above included, have to be complete by now, as the world is
    // constructed from them.
    engine::World world(settings);

    SimViewSetup view;
    if (options.maze > 0) {
        MazeSceneSettings maze;
        maze.layout.size = options.maze;
        // The same seed shapes the maze and, through the world's settings, the random numbers of
        // the run, so one number repeats both.
        maze.layout.seed = options.seed;
        maze.drones = options.drones;
        std::string error;
        const MazeScene scene = buildMazeScene(world, maze, &error);
        if (!scene.ok()) {
            std::fprintf(stderr, "dronesim view: %s\n", error.c_str());
            return 1;
        }
        for (const auto& e : scene.explorers)
            view.drones.emplace_back(e->object());
        const float extent = scene.layout.extent();
        const engine::Vec3 middle =
            scene.layout.settings().origin + engine::Vec3(extent * 0.5f, 0.0f, extent * 0.5f);
        // Both views scale with the maze. For an extent of 100 with its origin at zero, the middle
        // is (50, 0, 50); the first camera stands at (50, 110, 30), almost overhead, and the
        // second at (-20, 50, -20), outside a corner.
        view.fixedViews = {middle + engine::Vec3(0.0f, extent * 1.1f, -extent * 0.2f),
                           middle + engine::Vec3(-extent * 0.7f, extent * 0.5f, -extent * 0.7f)};
        view.orbitRadius = 18.0f;
        // The scale model of the grid, seen from above: bricks for the walls found, a pin for
        // each drone.
        if (const dataDrawer* drawer = scene.drawer.get()) {
            // The camera is added by hand, after the scene builder has returned, so it needs a
            // build scope of its own around the creation of the object.
            engine::World::BuildScope scope(world);
            const float mapSide = drawer->maxMapSize;
            // The height grows with the part of the model that the maze fills, but never drops
            // below 40. With a map side of 100, an extent of 500 gives 140, while an extent of 100
            // gives 28 and is raised to 40.
            const float shown = std::max(40.0f, extent * mapSide / 500.0f * 1.4f);
            engine::Object& mapCamera = world.createObject("Map Camera");
            mapCamera.addComponent<engine::Camera>();
            // Position and target share the same x and z, half a map side in from the drawer, so
            // the camera looks straight down on the centre of the model.
            mapCamera.transform().setPosition(drawer->transform().position() +
                                              engine::Vec3(mapSide * 0.5f, shown, mapSide * 0.5f));
            mapCamera.transform().lookAt(drawer->transform().position() +
                                         engine::Vec3(mapSide * 0.5f, 0.0f, mapSide * 0.5f));
            view.extraCameras.emplace_back(mapCamera);
        }
        view.help = std::string(kKeys) + "   (the map camera shows the grid found)";
    } else {
        SimulationSceneSetup setup;
        // Any text other than "point" means the circuit; the parser's check admits just the two
        // words, so a typing error doesn't get this far.
        setup.route = options.route == "point" ? SimRoute::Point : SimRoute::Circuit;
        setup.side = options.side;
        setup.height = options.height;
        setup.drones = options.drones;
        const SimulationScene scene = buildSimulationScene(world, setup);
        view.drones = scene.drones;
        // The cameras follow the size of the circuit. With the defaults, side 30 and height 10,
        // they stand at (15, 35, -30), (-20, 15, 50) and (55, 20, 15), each outside the square and
        // above the flying height.
        view.fixedViews = {engine::Vec3(options.side * 0.5f, options.height + 25.0f, -30.0f),
                           engine::Vec3(-20.0f, options.height + 5.0f, options.side + 20.0f),
                           engine::Vec3(options.side + 25.0f, options.height * 2.0f, options.side * 0.5f)};
        view.help = kKeys;
        if (setup.route == SimRoute::Point) {
            // The first drone's point follows the keyboard.
            if (singlePoint* p = scene.point.get())
                p->acceptCommands = true;
            view.help += "\narrows move the target point, W S up and down, A D turn its view";
        }
    }
    // Works for either scene, because both have filled view.drones by now. Each drone gets a
    // reader of its own, and a reference whose object is gone is skipped.
    if (!gainsName.empty())
        for (const auto& d : view.drones)
            if (engine::Object* o = d.get()) {
                configReader& reader = o->addComponent<configReader>();
                reader.readFile = true;
                // Cleared because the desktop folder already is the folder that holds the file; a
                // subfolder here would point below it.
                reader.folder.clear();
                reader.PathFileToRead = gainsName;
            }
    addSimView(world, view);

    engine::WindowOptions window;
    window.window.title = "dronesim";
    window.sound = false;
    window.frames = options.frames;
    window.screenshotPath = options.screenshot;
    // Only a screenshot run uses a fixed frame time, which ties the picture to the number of
    // frames and not to the machine's speed: 120 frames of 1/60 s always cover 2 seconds. Without
    // --screenshot, --frame-time has no effect.
    if (!options.screenshot.empty())
        window.fixedFrameSeconds = options.frameTime;
    return engine::runWindowed(world, window);
}

} // namespace

void addViewCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<ViewOptions>();
    CLI::App* v = app.add_subcommand("view", "Watch the simulation in a window");
    v->footer(std::string("Keys: ") + kKeys +
              ". On a point route the arrows, W, S, A and D move the first drone's "
              "target point.");
    v->add_option("--route", options->route, "square: laps of a square circuit; point: hold a point")
        ->check(CLI::IsMember({"square", "point"}))
        ->capture_default_str();
    v->add_option("--side", options->side, "Side of the square circuit, world units")
        ->check(options::FiniteRange(1, 1000))
        ->capture_default_str();
    v->add_option("--height", options->height, "Height of the circuit or the point, world units")
        ->check(options::FiniteRange(1, 1000))
        ->capture_default_str();
    v->add_option("--drones", options->drones, "Drones, each with a route of its own (or exploring the maze)")
        ->check(CLI::Range(1, dataCollector::kMaxDrones))
        ->capture_default_str();
    v->add_option("--gains", options->gains, "Gains file every drone flies (as for fly --gains)");
    // The default of 0 means no maze and is not accepted on the command line, since the check
    // applies to values that are typed in. Leaving the option out is the way to get the normal
    // scene.
    v->add_option("--maze", options->maze, "Explore a generated maze of this many cells a side instead")
        ->check(CLI::Range(1, MazeLayout::kMaxSize));
    v->add_option("--seed", options->seed, "Seed of the sensor noise (and of the maze)")
        ->capture_default_str();
    v->add_option("--step", options->step, "Physics step, seconds")
        ->check(options::FiniteRange(0.005, 0.05))
        ->capture_default_str();
    v->add_option("--screenshot", options->screenshot, "Write a PNG of the last frame to FILE and end")
        ->type_name("FILE");
    v->add_option("--frames", options->frames, "Stop after N frames (0: run until the window closes)")
        ->check(CLI::Range(0, 100000000))
        ->capture_default_str();
    v->add_option("--frame-time", options->frameTime, "With --screenshot: game seconds per frame")
        ->check(options::FiniteRange(0.001, 1))
        ->capture_default_str();
    v->add_flag("--quiet", options->quiet, "No log lines");
    v->callback([options, &exitCode] { exitCode = runView(*options); });
}
