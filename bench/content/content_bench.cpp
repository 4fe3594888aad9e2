// The level scenes: building one with its navigation mesh, a 60 Hz frame of each kind of player
// on the move with the HUD and the route, and the draw calls of a level's view.
//
// The view benchmark needs a display: run the executable under xvfb-run on a machine without
// one (the others run headless):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/content/bench_content
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/content/level_entry.h"
#include "content/game/default_data.h"
#include "content/game/game_content.h"
#include "content/game/game_run.h"
#include "content/game/map_layout.h"
#include "content/game/map_world.h"
#include "content/models/model_library.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_objective_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/navigation/navigation_world.h"
#include "platform/visual/quality_settings.h"
#include "platform/window/game_window.h"
#include "state/game_constants.h"

namespace {

using levelentry::enterLevel;
using levelentry::gameWorld;
using levelentry::quiet;

// Keeps the player moving round a wide circle by its own controls.
void steer(engine::Object& player, float t) {
    if (auto* farmer = player.getComponent<engine::CharacterController>()) {
        farmer->setPlayerInput(false);
        farmer->setMove({std::sin(t * 0.5f), std::cos(t * 0.5f)}, true);
    } else if (auto* car = player.getComponent<engine::CarController>()) {
        car->setPlayerInput(false);
        car->setInputs({.throttle = 0.7f, .steer = 0.35f});
    } else if (auto* drone = player.getComponent<engine::DroneMovement>()) {
        drone->setPlayerInput(false);
        drone->setSticks({0.4f, 0.0f}, {0.0f, 0.8f});
    }
}

// Building a map's level scene: its world, navigation mesh, HUD, spawner and level templates,
// and the first frame that makes the level. "Again" is the scene loaded a second time in the
// same run (retry, next level), "first" in a new run (the models and assets built with it).
void BM_BuildLevelSceneAgain(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    auto world = gameWorld();
    enterLevel(*world, map, 1);
    for (auto _ : state) {
        GameConstants::currentlySelectedMap = map;
        GameConstants::currentlySelectedLevel = 1;
        world->scenes().loadNow(content::levelSceneNames()[static_cast<std::size_t>(map)]);
        world->step(1.0f / 60.0f);
        benchmark::DoNotOptimize(world->service<engine::NavigationWorld>().hasNavMesh());
    }
    state.SetLabel(content::levelSceneNames()[static_cast<std::size_t>(map)]);
}
BENCHMARK(BM_BuildLevelSceneAgain)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_BuildLevelSceneFirst(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::World world(quiet());
        content::prepareGameRun(world);
        GameConstants::currentlySelectedMap = map;
        GameConstants::currentlySelectedLevel = 1;
        world.scenes().loadNow(content::levelSceneNames()[static_cast<std::size_t>(map)]);
        world.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(world.service<engine::NavigationWorld>().hasNavMesh());
    }
    state.SetLabel(content::levelSceneNames()[static_cast<std::size_t>(map)]);
}
BENCHMARK(BM_BuildLevelSceneFirst)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One 60 Hz frame of a level with its player on the move: the physics steps, the kit, the HUD,
// the minimap and its route, the level's own rules. Levels: farmer, tractor, harvester, pickup
// with its trailer (Green Valley 1, 2, 5, 9), loader (Golden Plains 6), drone (Golden Plains 3).
void BM_LevelFrameOnTheMove(benchmark::State& state) {
    struct Case {
        const char* kind;
        int map;
        int level;
    };
    static const Case cases[] = {{"farmer", 0, 0}, {"tractor", 0, 1}, {"harvester", 0, 4},
                                 {"pickup", 0, 8}, {"loader", 1, 5},  {"drone", 1, 2}};
    const Case& c = cases[state.range(0)];
    auto world = gameWorld();
    if (!enterLevel(*world, c.map, c.level)) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::Object& player = *HudMenuManager::instance->playerSpanwer->currentPlayer;
    const engine::Vec3 start = player.transform().position();
    float t = 0.0f;
    for (int i = 0; i < 60; ++i) {
        steer(player, t += 1.0f / 60.0f);
        world->step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        steer(player, t += 1.0f / 60.0f);
        world->step(1.0f / 60.0f);
    }
    const engine::MinimapRoute* route = HudMenuManager::instance->gameplayMenu->minimapRoute.get();
    state.counters["route_corners"] = static_cast<double>(route != nullptr ? route->corners().size() : 0);
    // How far it went, metres in a straight line from where it started (it drives in circles).
    state.counters["moved_m"] = glm::length(player.transform().position() - start);
    state.SetLabel(c.kind);
}
BENCHMARK(BM_LevelFrameOnTheMove)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// A level's view drawn at quality 3 (and 0 and 2, for comparison) in a 1280 x 720 window: the rig's camera,
// the minimap's camera and the HUD, with the player on the move, for the same levels. The time is the main
// thread's CPU time per frame (the world step and the draw calls; a software rasteriser's own
// threads are not counted), the draw calls the renderer's own count.
void BM_LevelViewDrawCalls(benchmark::State& state) {
    if (!engine::displayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    static const std::pair<int, int> levels[] = {{0, 0}, {0, 1}, {0, 4}, {0, 8}, {1, 5}, {1, 2}};
    const auto [map, level] = levels[state.range(0)];
    const int quality = static_cast<int>(state.range(1));
    auto world = gameWorld();
    world->service<engine::QualitySettings>().setLevel(quality);
    engine::WindowOptions options;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.highDpi = false;
    options.sound = false;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    std::string error;
    std::unique_ptr<engine::GameWindow> game = engine::GameWindow::open(*world, options, error);
    if (game == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!enterLevel(*world, map, level)) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::Object& player = *HudMenuManager::instance->playerSpanwer->currentPlayer;
    float t = 0.0f;
    for (int i = 0; i < 30; ++i) {
        steer(player, t += 1.0f / 60.0f);
        game->frame();
    }
    const auto threadSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    // The most draw calls of any frame (the minimap is not drawn on every one), and the
    // triangles of each pass on the average frame.
    int drawCalls = 0;
    double viewTriangles = 0.0, minimapTriangles = 0.0, shadowTriangles = 0.0;
    for (auto _ : state) {
        steer(player, t += 1.0f / 60.0f);
        const double before = threadSeconds();
        game->frame();
        state.SetIterationTime(threadSeconds() - before);
        const engine::FrameStats& stats = game->renderer().stats();
        drawCalls = std::max(drawCalls, stats.drawCalls);
        viewTriangles += stats.triangles;
        minimapTriangles += stats.textureTriangles;
        shadowTriangles += stats.shadowTriangles;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = drawCalls;
    state.counters["view_tris"] = viewTriangles / frames;
    state.counters["minimap_tris"] = minimapTriangles / frames;
    state.counters["shadow_tris"] = shadowTriangles / frames;
    state.SetLabel(content::levelSceneNames()[static_cast<std::size_t>(map)] + " level " +
                   std::to_string(level + 1) + ", quality " + std::to_string(quality));
}
BENCHMARK(BM_LevelViewDrawCalls)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {3, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->UseManualTime();

// Building every model of the library, as the game does at start.
void BM_BuildEveryModel(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(quiet());
        auto& library = world.service<models::ModelLibrary>();
        library.buildAll();
        benchmark::DoNotOptimize(library.builtCount());
    }
    state.counters["models"] = static_cast<double>(models::modelNames().size());
}
BENCHMARK(BM_BuildEveryModel)->Unit(benchmark::kMillisecond);

} // namespace
