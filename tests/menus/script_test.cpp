// The committed scripts of tests/scripts, run as `farm --headless --script FILE` runs them, and
// the game's own script commands.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menus/menu_script_commands.h"
#include "platform/script/script_runner.h"

using namespace menutest;

namespace {

// Each test gets its own runner over a world that stands in the launch scene. Nothing has run yet
// at that point, so a script has to wait for the main menu itself.
class Scripts : public GameTest {
protected:
    Scripts() {
        runner = std::make_unique<engine::ScriptRunner>(
            world(), engine::ScriptRunnerSettings{.out = &out, .err = &err});
        // The game's commands join the built-in ones before any script runs; expect-menu,
        // expect-popup and expect-field are tested below through this same runner.
        addGameScriptCommands(*runner);
        world().scenes().loadNow(kLaunchScene);
    }
    engine::ScriptOutcome runFile(const std::string& name) {
        return runner->runFile(std::string(FARM_SOURCE_DIR) + "/tests/scripts/" + name);
    }
    engine::ScriptOutcome runText(const std::string& text) { return runner->runText(text, "test"); }

    // The two streams are declared before the runner because it keeps pointers to them; members
    // are destroyed in reverse order, so the runner goes first.
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<engine::ScriptRunner> runner;
};

} // namespace

TEST_F(Scripts, FromLaunchToPlay) {
    const engine::ScriptOutcome outcome = runFile("launch_to_play.farm");
    ASSERT_EQ(outcome.status, engine::kScriptPassed) << err.str();

    // The play button reported the level, once, with the version tag, and the level its start.
    std::ifstream analytics(analyticsPath());
    // One JSON object stands on each line. A malformed line makes parse throw, which fails the
    // test too.
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(analytics, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    // The trailing space belongs to the event name, so the comparison has to keep it.
    EXPECT_EQ(lines[0]["name"], "v2.2 level_select ");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"level_index", "1"}}));
    EXPECT_EQ(lines[1]["name"], "v2.2 level_start ");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"level_index", "1"}}));

    // The level scene started the level music in place of the menu's.
    const auto music = mixer().recordsOf(content::clip::kLevelMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].playing());
    // The menu music may have more than one record, so the last voice started is the one that must
    // be silent.
    EXPECT_FALSE(mixer().recordsOf(content::clip::kMenuMusic).back().playing());

    EXPECT_EQ(readSave().currentlySelectedFarmer, 2);
}

TEST_F(Scripts, BackAndPopups) {
    const engine::ScriptOutcome outcome = runFile("back_and_popups.farm");
    EXPECT_EQ(outcome.status, engine::kScriptPassed) << err.str();
}

TEST_F(Scripts, GameExpectationsReportWhatTheySaw) {
    struct Case {
        const char* line;
        const char* saw;
    };
    // Each line is a well-formed command whose expectation is false in the state the first script
    // leaves. A path that leads nowhere, such as entry 7 of 3 maps, also fails during the run and
    // is not refused beforehand.
    const Case cases[] = {
        {"expect-menu LEVEL_SELECTION", "saw MAIN_MENU"},
        {"expect-popup GIFT", "saw none"},
        {"expect-field GameConstants.currentlySelectedMap 2", "saw \"0\""},
        {"expect-field PlayerData.playerCash 999.5", "saw \"1000\""},
        {"expect-field PlayerData.farmers.0.farmerName Marta", "saw \"Jonas\""},
        {"expect-field PlayerData.maps.7.isLocked true", "has 3 entries"},
        {"expect-field PlayerData.noSuchMember 1", "has no member \"noSuchMember\""},
    };
    // The wait carries the world from the launch scene to the main menu. The cases below go on in
    // the same world, so they need no wait of their own.
    ASSERT_EQ(
        runText("wait 1.5\nexpect-menu MAIN_MENU\nexpect-field PlayerData.maps.1.isLocked true\n"
                "expect-field PlayerData.playerCash 1000\nexpect-field GameConstants.openLevels false\n")
            .status,
        engine::kScriptPassed)
        << err.str();
    for (const Case& c : cases) {
        err.str("");
        const engine::ScriptOutcome outcome = runText(c.line);
        EXPECT_EQ(outcome.status, engine::kScriptFailed) << c.line;
        EXPECT_NE(outcome.message.find(c.saw), std::string::npos) << c.line << ": " << outcome.message;
    }
}

TEST_F(Scripts, BadGameCommandsAreRefusedBeforeTheRun) {
    // These lines are wrong in themselves: an unknown name, a missing or extra word, or a menu's
    // name where a popup's belongs. The world is still in the launch scene, yet the result is an
    // error and not a failed expectation, so the line was refused before it looked at the game.
    for (const char* line :
         {"expect-menu SETTINGS", "expect-menu", "expect-popup MAIN_MENU", "expect-popup none extra",
          "expect-field Cash 1", "expect-field GameConstants.cash 1", "expect-field PlayerData.playerCash"}) {
        EXPECT_EQ(runText(line).status, engine::kScriptError) << line;
    }
}

TEST_F(Scripts, OutsideTheMainMenuTheNavigatorIsMissing) {
    // Without a wait the world is still in the scene the constructor loaded, where no navigator
    // exists. The command itself is valid, hence failed and not error.
    const engine::ScriptOutcome outcome = runText("expect-menu MAIN_MENU");
    EXPECT_EQ(outcome.status, engine::kScriptFailed);
    EXPECT_NE(outcome.message.find("no main-menu navigator in the scene \"Splash\""), std::string::npos)
        << outcome.message;
}
