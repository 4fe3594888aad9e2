#pragma once
// What the level benchmarks and the level pictures share: a game world as after the first menu,
// and a level entered and its objective dismissed.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "content/game/default_data.h"
#include "content/game/game_run.h"
#include "content/game/map_world.h"
#include "content/models/model_library.h"
#include "level/hud_menu_manager.h"
#include "level/level_objective_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "state/game_constants.h"

namespace levelentry {

inline const std::filesystem::path& root() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("farm-content-bench-" + std::to_string(::getpid()));
    return path;
}

inline engine::WorldSettings quiet() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under(root().string());
    s.logEcho = false;
    return s;
}

/// A game world with the scenes registered and the models built, as after the first menu.
inline std::unique_ptr<engine::World> gameWorld(engine::WorldSettings settings = quiet()) {
    auto world = std::make_unique<engine::World>(settings);
    content::prepareGameRun(*world);
    world->service<models::ModelLibrary>().buildAll();
    return world;
}

/// Loads map `map`'s scene on level position `level`, and plays it past its objective.
inline bool enterLevel(engine::World& world, int map, int level) {
    GameConstants::currentlySelectedMap = map;
    GameConstants::currentlySelectedLevel = level;
    if (!world.scenes().loadNow(content::levelSceneNames()[static_cast<std::size_t>(map)]))
        return false;
    engine::HeadlessRunner run(world, 1.0f / 60.0f);
    run.frames(2);
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (hud == nullptr || !hud->levelObjectiveMenu)
        return false;
    hud->levelObjectiveMenu->OnClick_Play();
    run.frames(2);
    return hud->playerSpanwer && hud->playerSpanwer->currentPlayer;
}

} // namespace levelentry
