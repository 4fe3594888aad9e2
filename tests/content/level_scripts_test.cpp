// The level scripts of tests/scripts, run in the test's own world as `farm --headless --script`
// runs them (CTest runs them through the game as well), and what they leave behind.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "level/level_script_commands.h"
#include "platform/script/script_runner.h"
#include "tests/menus/menu_fixture.h"

using namespace menutest;

namespace {

class MapScripts : public GameTest {
protected:
    // The launch scene is loaded before the script runs, so a script begins where the game itself
    // does. The runner writes to the fixture's two streams, which outlive it, so a failing test
    // can still print what the script reported.
    engine::ScriptOutcome run(const std::string& name) {
        engine::ScriptRunner runner(world(), engine::ScriptRunnerSettings{.out = &out, .err = &err});
        addLevelScriptCommands(runner);
        world().scenes().loadNow(kLaunchScene);
        return runner.runFile(std::string(FARM_SOURCE_DIR) + "/tests/scripts/" + name);
    }
    // The script's own save file, where the game looks for one.
    void startFrom(const std::string& save) {
        std::filesystem::create_directories(std::filesystem::path(savePath()).parent_path());
        // copy_file without options fails when the target exists, so this has to come before
        // anything writes a save, and before run().
        std::filesystem::copy_file(std::string(FARM_SOURCE_DIR) + "/tests/scripts/" + save, savePath());
    }
    std::vector<std::string> events() const {
        std::ifstream file(analyticsPath());
        std::vector<std::string> seen;
        // The analytics file holds one JSON object a line, in the order the events were sent.
        for (std::string line; std::getline(file, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            // level_index must be the sole parameter. It is joined to the name with no separator,
            // so the space in "v2.2 level_start 1" has to come from the logged values.
            EXPECT_EQ(event["params"].size(), 1u) << line;
            seen.push_back(event["name"].get<std::string>() +
                           event["params"]["level_index"].get<std::string>());
        }
        return seen;
    }
    std::string errors() {
        std::string found;
        for (const engine::LogLine& l : world().log().lines())
            if (l.level == engine::LogLevel::Error)
                found += l.text + "\n";
        return found;
    }

    std::ostringstream out;
    std::ostringstream err;
};

} // namespace

TEST_F(MapScripts, TheFirstTwoLevelsOfTheFirstMap) {
    const engine::ScriptOutcome outcome = run("first_levels.farm");
    ASSERT_EQ(outcome.status, engine::kScriptPassed) << err.str();

    const PlayerData saved = readSave();
    EXPECT_EQ(saved.playerCash, 1250.0f);
    EXPECT_EQ(saved.routeCompleted, 2);
    EXPECT_EQ((*saved.maps)[0].levelCompleted, 2);
    EXPECT_FALSE(saved.isBackgroundMusicOn);
    // One level_select covers both levels: the second starts straight from the first one's
    // completion.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"v2.2 level_select 1", "v2.2 level_start 1", "v2.2 level_complete 1",
                                        "v2.2 level_start 2", "v2.2 level_complete 2"}));
    EXPECT_TRUE(world().log().contains("Scene \"GreenValley\" loaded"));
    EXPECT_EQ(errors(), "");
}

TEST_F(MapScripts, EveryLevelOfEveryMap) {
    startFrom("every_level.Gd");
    const engine::ScriptOutcome outcome = run("every_level.farm");
    ASSERT_EQ(outcome.status, engine::kScriptPassed) << err.str();

    // The first map's selection is put in here and the loop adds those of the other two. With ten
    // start and complete pairs a map that makes 3 + 3 * 20 = 63 events, compared in order.
    std::vector<std::string> expected{"v2.2 level_select 1"};
    for (int map = 0; map < 3; ++map) {
        if (map > 0)
            expected.push_back("v2.2 level_select 1");
        for (int n = 1; n <= 10; ++n) {
            expected.push_back("v2.2 level_start " + std::to_string(n));
            expected.push_back("v2.2 level_complete " + std::to_string(n));
        }
    }
    EXPECT_EQ(events(), expected);
    const PlayerData saved = readSave();
    for (const Map& m : *saved.maps)
        EXPECT_EQ(m.levelCompleted, 9) << *m.mapName << ": every level but the last opens the next";
    EXPECT_EQ(errors(), "");
}
