#pragma once
// The game from launch, headless, in a data folder of its own per test: the authored splash
// and "Menu" scenes with their record, audio manager and analytics reporter.
#include <string>

#include "content/game/default_data.h"
#include "content/game/game_assets.h"
#include "content/game/game_content.h"
#include "content/game/game_run.h"
#include "content/game/splash_scene.h"
#include "menus/farmer_selection_menu_manager.h"
#include "menus/farmers_store.h"
#include "menus/level_selection_menu_manager.h"
#include "menus/level_ui_button.h"
#include "menus/main_menu_manager.h"
#include "menus/map_selection_menu_manager.h"
#include "menus/start_menu_manager.h"
#include "menus/top_bar_menu_manager.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "tests/support/game_world_test.h"

namespace menutest {

using engine::Object;
using engine::World;

class GameTest : public testsupport::GameWorldTest {
protected:
    GameTest() : GameWorldTest("farm-menus-") { newWorld(); }

    void prepareWorld(World& fresh) override { content::prepareGameRun(fresh); }
    DefaultPlayerDataValues firstRunDefaults() const override { return content::defaultPlayerData(); }

    std::string analyticsPath() const { return (root() / "data" / "analytics.jsonl").string(); }

    /// From the splash to the main menu's first frames.
    void launch() {
        ASSERT_TRUE(world().scenes().loadNow(kLaunchScene));
        ASSERT_TRUE(run().until([&] { return world().scenes().activeSceneName() == kMenuScene; }, 600));
        run().frames(2);
    }

    MainMenuManager& nav() {
        MainMenuManager* m = world().findObjectOfType<MainMenuManager>();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    /// The device's back key for one frame.
    void backKey() {
        world().input().queueKeyTap(engine::Key::Escape);
        run().frames(1);
    }
};

inline const std::string kStart = "Canvas/Screens/StartMenu";
inline const std::string kFarmers = "Canvas/Screens/FarmerSelection";
inline const std::string kMaps = "Canvas/Screens/MapSelection";
inline const std::string kLevels = "Canvas/Screens/LevelSelection";
inline const std::string kTopBar = "Canvas/TopBar";
inline const std::string kPopups = "Canvas/Popups";

} // namespace menutest
