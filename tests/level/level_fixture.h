#pragma once
// A level run, headless, in a data folder of its own per test: the long-lived managers, then
// the test level scene with the level specs the test gives.
#include <filesystem>
#include <string>
#include <vector>

#include "level/game_over_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_manager.h"
#include "level/level_operations.h"
#include "level/player_spanwer.h"
#include "level_scene.h"
#include "meta/analytics_reporter.h"
#include "meta/audio_manager.h"
#include "meta/meta_operations.h"
#include "platform/core/world.h"
#include "platform/kits/analytics.h"
#include "state/game_constants.h"
#include "tests/support/game_world_test.h"
#include "world/parts/world_parts_operations.h"

namespace leveltest {

using engine::Object;
using engine::World;

class LevelTest : public testsupport::GameWorldTest {
protected:
    LevelTest() : GameWorldTest("farm-level-") {
        registerMetaOperations();
        registerLevelOperations();
        newWorld();
    }

    /// The level templates of the scene, "Level (1)" first; set before play().
    std::vector<LevelSpec> levels{LevelSpec{}};

    void prepareWorld(World& fresh) override {
        GameOverMenuManager::rateScreenCounter = 1;
        registerWorldPartsAssets(fresh);
        registerScenes(fresh, &levels);
        createLongLived(fresh);
    }
    DefaultPlayerDataValues firstRunDefaults() const override { return testDefaults(); }

    /// Loads the level scene for level position `level` of map `map` and runs its first frames.
    void play(int level = 0, int map = 0, int frames = 2) {
        GameConstants::currentlySelectedMap = map;
        GameConstants::currentlySelectedLevel = level;
        ASSERT_TRUE(world().scenes().loadNow(kLevelScene));
        run().frames(frames);
    }

    /// Runs frames until the scene load asked for has replaced the scene, then its first frames.
    void waitForScene(int frames = 2) {
        ASSERT_TRUE(world().scenes().loading()) << "no scene load was asked for";
        ASSERT_TRUE(run().until([&] { return !world().scenes().loading(); }, 60));
        run().frames(frames);
    }

    bool saveExists() const { return std::filesystem::exists(savePath()); }
    std::filesystem::file_time_type saveTime() const { return std::filesystem::last_write_time(savePath()); }

    HudMenuManager& hud() { return *HudMenuManager::instance; }
    PlayerSpanwer& spawner() { return *hud().playerSpanwer; }

    bool logged(const std::string& line) { return world().log().contains(line); }

    /// The last record of `clip` is playing.
    bool playing(const std::string& clip) {
        const auto records = mixer().recordsOf(clip);
        return !records.empty() && records.back().playing();
    }
    const std::vector<engine::AnalyticsEvent>& events() {
        return world().service<engine::AnalyticsService>().events();
    }
};

inline const std::string kHud = "Hud";
inline const std::string kGameplay = "Hud/Gameplay";
inline const std::string kObjective = "Hud/Objective";
inline const std::string kPause = "Hud/Pause";
inline const std::string kGameOver = "Hud/GameOver";
inline const std::string kDialogue = "Hud/Gameplay/Dialogue";

} // namespace leveltest
