#pragma once
// The game from launch, headless, in a data folder of its own per test: the authored splash
// and "Menu" scenes with their record, audio manager and analytics reporter.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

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
#include "platform/audio/mixer.h"
#include "platform/core/files.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/game_constants.h"
#include "state/player_data_controller.h"
#include "state/save_file.h"

namespace menutest {

using engine::Object;
using engine::World;

/// A folder of its own for the running test (tests run in parallel processes).
inline std::filesystem::path testFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return std::filesystem::temp_directory_path() / ("farm-menus-" + name + "-" + std::to_string(::getpid()));
}

class GameTest : public ::testing::Test {
protected:
    GameTest() : m_root(testFolder()) {
        std::filesystem::remove_all(m_root);
        GameConstants::ResetToLaunchValues();
        newWorld();
    }
    ~GameTest() override {
        m_run.reset();
        m_world.reset();
        std::filesystem::remove_all(m_root);
    }

    World& world() { return *m_world; }
    engine::HeadlessRunner& run() { return *m_run; }

    /// A new world on the same folders, as when the game is started again (the process-wide
    /// game context is put back to its launch values as well).
    void newWorld() {
        m_run.reset();
        m_world.reset();
        GameConstants::ResetToLaunchValues();
        engine::WorldSettings settings;
        settings.folders = engine::AppFolders::under(m_root.string());
        settings.logEcho = false;
        settings.logCapture = true;
        m_world = std::make_unique<World>(settings);
        m_run = std::make_unique<engine::HeadlessRunner>(*m_world, 1.0f / 60.0f);
        content::prepareGameRun(*m_world);
    }

    std::string savePath() const { return (m_root / "data" / "GameState.Gd").string(); }
    std::string analyticsPath() const { return (m_root / "data" / "analytics.jsonl").string(); }

    /// Writes the save file the next launch reads: the first-run record changed by `edit`.
    void writeSave(const std::function<void(PlayerData&)>& edit) {
        PlayerData data = MakeFirstRunPlayerData(content::defaultPlayerData());
        edit(data);
        std::filesystem::create_directories(m_root / "data");
        const std::vector<std::uint8_t> bytes = save::SerializePlayerData(data);
        std::ofstream out(savePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// The record in the save file now.
    PlayerData readSave() const {
        std::string error;
        auto bytes = engine::readFileBytes(savePath(), &error, save::kMaxSaveFileBytes);
        EXPECT_TRUE(bytes) << error;
        if (!bytes)
            return {};
        save::PlayerDataReadResult result = save::ReadPlayerData(*bytes);
        EXPECT_TRUE(result) << result.error;
        return result ? *result.playerData : PlayerData{};
    }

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
    PlayerData& record() { return PlayerDataController::instance->playerData; }

    /// The object at a path from a root, inactive ones included.
    Object& at(const std::string& path) {
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (Object* root : world().roots()) {
            if (root->name() != rootName || root->pendingRemoval())
                continue;
            if (slash == std::string::npos)
                return *root;
            if (Object* o = root->findChild(path.substr(slash + 1)))
                return *o;
        }
        // gtest reports the exception as this test's failure.
        throw std::runtime_error("no object " + path);
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return get<engine::Text>(path).text(); }

    /// Presses the button at `path` as a click would, then runs a frame. The button must be
    /// shown.
    void press(const std::string& path) {
        Object& o = at(path);
        ASSERT_TRUE(o.activeInHierarchy()) << path << " is hidden";
        engine::Button* button = o.getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->press();
        run().frames(1);
    }
    /// The device's back key for one frame.
    void backKey() {
        world().input().queueKeyTap(engine::Key::Escape);
        run().frames(1);
    }

    engine::Mixer& mixer() { return world().service<engine::Mixer>(); }
    std::size_t plays(const std::string& clip) { return mixer().recordsOf(clip).size(); }

private:
    std::filesystem::path m_root;
    std::unique_ptr<World> m_world;
    std::unique_ptr<engine::HeadlessRunner> m_run;
};

inline const std::string kStart = "Canvas/Screens/StartMenu";
inline const std::string kFarmers = "Canvas/Screens/FarmerSelection";
inline const std::string kMaps = "Canvas/Screens/MapSelection";
inline const std::string kLevels = "Canvas/Screens/LevelSelection";
inline const std::string kTopBar = "Canvas/TopBar";
inline const std::string kPopups = "Canvas/Popups";

} // namespace menutest
