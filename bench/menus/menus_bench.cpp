// The cost of getting to the main menu: generating the game's assets, building the "Menu"
// scene, and a frame of the menu.
#include <filesystem>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "content/game/game_assets.h"
#include "content/game/game_content.h"
#include "content/game/menu_pictures.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "state/player_data_controller.h"

namespace {

engine::WorldSettings quietIn(const std::filesystem::path& root) {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under(root.string());
    s.logEcho = false;
    return s;
}

std::filesystem::path benchFolder() {
    return std::filesystem::temp_directory_path() / ("farm-menus-bench-" + std::to_string(::getpid()));
}

void BM_GenerateGameAssets(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(quietIn(benchFolder()));
        content::registerGameAssets(world);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GenerateGameAssets)->Unit(benchmark::kMillisecond);

// The settings' pictures of the driving schemes and layouts and the special offer's hostess,
// as the first Menu of a run draws them (later Menus find them drawn).
void BM_DrawMenuPictures(benchmark::State& state) {
    using engine::DrivingScheme;
    for (auto _ : state) {
        engine::World world(quietIn(benchFolder()));
        for (DrivingScheme scheme :
             {DrivingScheme::Buttons, DrivingScheme::SteeringWheel, DrivingScheme::Tilt}) {
            for (int layout = 0; layout < engine::VehicleButtons::layoutCount(scheme); ++layout)
                benchmark::DoNotOptimize(
                    content::controlLayoutSprite(world, scheme, layout, content::LayoutLook::Chosen));
            benchmark::DoNotOptimize(
                content::controlLayoutSprite(world, scheme, 0, content::LayoutLook::Chosen));
            benchmark::DoNotOptimize(
                content::controlLayoutSprite(world, scheme, 0, content::LayoutLook::NotChosen));
        }
        benchmark::DoNotOptimize(content::hostessSprite(world));
    }
}
BENCHMARK(BM_DrawMenuPictures)->Unit(benchmark::kMillisecond);

// A world that has run the splash once: the record, audio manager and reporter exist.
struct MenuWorld {
    MenuWorld() : world(quietIn(benchFolder())), run(world) {
        registerGameScenes(world);
        world.scenes().loadNow(kLaunchScene);
        run.until([&] { return world.scenes().activeSceneName() == kMenuScene; }, 600);
    }
    engine::World world;
    engine::HeadlessRunner run;
};

void BM_BuildMenuScene(benchmark::State& state) {
    MenuWorld m;
    for (auto _ : state) {
        m.world.scenes().loadNow(kMenuScene);
        m.run.frames(1);
    }
}
BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    MenuWorld m;
    PlayerDataController::instance->playerData.luckySpinCounter = 3;
    m.world.scenes().loadNow(kMenuScene);
    m.run.frames(2);
    for (auto _ : state)
        m.run.frames(1);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
