#pragma once
// A level run, headless, in a data folder of its own per test: the long-lived managers, then
// the test level scene with the level specs the test gives.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "level/game_over_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_manager.h"
#include "level/level_operations.h"
#include "level/player_spanwer.h"
#include "level_scene.h"
#include "meta/analytics_reporter.h"
#include "meta/audio_manager.h"
#include "meta/meta_operations.h"
#include "platform/audio/mixer.h"
#include "platform/core/files.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "state/game_constants.h"
#include "state/player_data_controller.h"
#include "state/save_file.h"
#include "world/parts/world_parts_operations.h"

namespace leveltest {

using engine::Object;
using engine::World;

inline std::filesystem::path testFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return std::filesystem::temp_directory_path() / ("farm-level-" + name + "-" + std::to_string(::getpid()));
}

class LevelTest : public ::testing::Test {
protected:
    LevelTest() : m_root(testFolder()) {
        std::filesystem::remove_all(m_root);
        registerMetaOperations();
        registerLevelOperations();
        newWorld();
    }
    ~LevelTest() override {
        m_run.reset();
        m_world.reset();
        std::filesystem::remove_all(m_root);
    }

    /// The level templates of the scene, "Level (1)" first; set before play().
    std::vector<LevelSpec> levels{LevelSpec{}};

    World& world() { return *m_world; }
    engine::HeadlessRunner& run() { return *m_run; }

    /// A new world on the same folders, as a new launch of the game.
    void newWorld() {
        m_run.reset();
        m_world.reset();
        GameConstants::ResetToLaunchValues();
        GameOverMenuManager::rateScreenCounter = 1;
        engine::WorldSettings settings;
        settings.folders = engine::AppFolders::under(m_root.string());
        settings.logEcho = false;
        settings.logCapture = true;
        m_world = std::make_unique<World>(settings);
        m_run = std::make_unique<engine::HeadlessRunner>(*m_world, 1.0f / 60.0f);
        registerWorldPartsAssets(*m_world);
        registerScenes(*m_world, &levels);
        createLongLived(*m_world);
    }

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

    std::string savePath() const { return (m_root / "data" / "GameState.Gd").string(); }
    bool saveExists() const { return std::filesystem::exists(savePath()); }
    std::filesystem::file_time_type saveTime() const { return std::filesystem::last_write_time(savePath()); }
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
    /// Writes the save file the next launch reads: the first-run record changed by `edit`.
    void writeSave(const std::function<void(PlayerData&)>& edit) {
        PlayerData data = MakeFirstRunPlayerData(testDefaults());
        edit(data);
        std::filesystem::create_directories(m_root / "data");
        const std::vector<std::uint8_t> bytes = save::SerializePlayerData(data);
        std::ofstream out(savePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    PlayerData& record() { return PlayerDataController::instance->playerData; }
    HudMenuManager& hud() { return *HudMenuManager::instance; }
    PlayerSpanwer& spawner() { return *hud().playerSpanwer; }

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
        throw std::runtime_error("no object " + path);
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (c == nullptr)
            throw std::runtime_error("no component on " + path);
        return *c;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return get<engine::Text>(path).text(); }
    /// Presses the shown button at `path`, then runs a frame.
    void press(const std::string& path) {
        Object& o = at(path);
        ASSERT_TRUE(o.activeInHierarchy()) << path << " is hidden";
        get<engine::Button>(path).press();
        run().frames(1);
    }
    bool logged(const std::string& line) { return world().log().contains(line); }

    engine::Mixer& mixer() { return world().service<engine::Mixer>(); }
    std::size_t plays(const std::string& clip) { return mixer().recordsOf(clip).size(); }
    /// The last record of `clip` is playing.
    bool playing(const std::string& clip) {
        const auto records = mixer().recordsOf(clip);
        return !records.empty() && records.back().playing();
    }
    const std::vector<engine::AnalyticsEvent>& events() {
        return world().service<engine::AnalyticsService>().events();
    }

private:
    std::filesystem::path m_root;
    std::unique_ptr<World> m_world;
    std::unique_ptr<engine::HeadlessRunner> m_run;
};

inline const std::string kHud = "Hud";
inline const std::string kGameplay = "Hud/Gameplay";
inline const std::string kObjective = "Hud/Objective";
inline const std::string kPause = "Hud/Pause";
inline const std::string kGameOver = "Hud/GameOver";
inline const std::string kDialogue = "Hud/Gameplay/Dialogue";

} // namespace leveltest
