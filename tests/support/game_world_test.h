#pragma once
// The game's tests run a headless world in a data folder of their own per test; this holds what
// every such fixture does alike: the folder, a new world on it as a new launch, the save file read
// and written, and objects found, read and pressed by their path from a root.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/audio/mixer.h"
#include "platform/core/files.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "state/game_constants.h"
#include "state/player_data.h"
#include "state/player_data_controller.h"
#include "state/save_file.h"

namespace testsupport {

/// A folder of its own for the running test (tests run in parallel processes), named
/// `prefix`, the test and the process.
inline std::filesystem::path gameTestFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return std::filesystem::temp_directory_path() / (prefix + name + "-" + std::to_string(::getpid()));
}

/// A derived fixture says how a new world is readied (prepareWorld) and which defaults the
/// first-run record takes (firstRunDefaults), then calls newWorld() from its own constructor.
class GameWorldTest : public ::testing::Test {
protected:
    explicit GameWorldTest(const std::string& folderPrefix) : m_root(gameTestFolder(folderPrefix)) {
        std::filesystem::remove_all(m_root);
    }
    ~GameWorldTest() override {
        m_run.reset();
        m_world.reset();
        std::filesystem::remove_all(m_root);
    }

    /// Registers what the world runs (scenes, long-lived objects) on a world just made.
    virtual void prepareWorld(engine::World& fresh) = 0;
    /// The values the first-run record is made from.
    virtual DefaultPlayerDataValues firstRunDefaults() const = 0;

    engine::World& world() { return *m_world; }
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
        m_world = std::make_unique<engine::World>(settings);
        m_run = std::make_unique<engine::HeadlessRunner>(*m_world, 1.0f / 60.0f);
        prepareWorld(*m_world);
    }

    const std::filesystem::path& root() const { return m_root; }
    std::string savePath() const { return (m_root / "data" / "GameState.Gd").string(); }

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
        PlayerData data = MakeFirstRunPlayerData(firstRunDefaults());
        edit(data);
        std::filesystem::create_directories(m_root / "data");
        const std::vector<std::uint8_t> bytes = save::SerializePlayerData(data);
        std::ofstream out(savePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    PlayerData& record() { return PlayerDataController::instance->playerData; }

    /// The object at a path from a root, inactive ones included.
    engine::Object& at(const std::string& path) {
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (engine::Object* root : world().roots()) {
            if (root->name() != rootName || root->pendingRemoval())
                continue;
            if (slash == std::string::npos)
                return *root;
            if (engine::Object* o = root->findChild(path.substr(slash + 1)))
                return *o;
        }
        // gtest reports the exception as this test's failure.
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

    /// Presses the button at `path` as a click would, then runs a frame. The button must be
    /// shown.
    void press(const std::string& path) {
        engine::Object& o = at(path);
        ASSERT_TRUE(o.activeInHierarchy()) << path << " is hidden";
        get<engine::Button>(path).press();
        run().frames(1);
    }

    engine::Mixer& mixer() { return world().service<engine::Mixer>(); }
    std::size_t plays(const std::string& clip) { return mixer().recordsOf(clip).size(); }

private:
    std::filesystem::path m_root;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::HeadlessRunner> m_run;
};

} // namespace testsupport
