// The level-end screen: reward, next level and save on a completion the map has not passed
// yet, the rating prompt, the failed display, and the way on.
#include <gtest/gtest.h>

#include "level/game_over_menu_manager.h"
#include "level_fixture.h"

using namespace leveltest;

namespace {

// Brings levels to their end screen and checks the panels shown, the progress record, the save
// file, the reported events and the scene that follows. finish() does the common part: it plays a
// level, sets the result, asks for the level end and runs the frame that shows it. The three plain
// level templates match the three levels each map has in testDefaults(). Tests that need earlier
// progress write a save and then make a new world, and some then delete the file, so that finding
// one later proves a new write.
class LevelEnd : public LevelTest {
protected:
    LevelEnd() { levels = {LevelSpec{}, LevelSpec{}, LevelSpec{}}; }
    /// Plays level `level` of map `map` and wins (or loses) it at once.
    void finish(int level, int map = 0, bool won = true) {
        play(level, map);
        press(kObjective + "/Play");
        // The result is set before the level end is asked for, because the screen chooses between
        // its Complete and Fail panels by this flag.
        GameConstants::isPlayerWin = won;
        hud().GameOver(0.0f);
        run().frames(1);
        ASSERT_TRUE(shown(kGameOver));
    }
    // Returns copies picked by exact name, trailing space included. A lost level is reported under
    // the same name, so this counts losses too.
    std::vector<engine::AnalyticsEvent> completions() {
        std::vector<engine::AnalyticsEvent> out;
        for (const engine::AnalyticsEvent& e : events())
            if (e.name == "v2.2 level_complete ")
                out.push_back(e);
        return out;
    }
};

} // namespace

TEST(RewardMessage, WritesTheRewardInShortestForm) {
    EXPECT_EQ(RewardMessage(500.0f), "Congratulations! You've just gained <color=yellow>500</color> coins.");
    // A fraction is kept, while whole amounts such as 500 and 0 are written without a decimal
    // point.
    EXPECT_EQ(RewardMessage(12.5f), "Congratulations! You've just gained <color=yellow>12.5</color> coins.");
    EXPECT_EQ(RewardMessage(0.0f), "Congratulations! You've just gained <color=yellow>0</color> coins.");
}

TEST_F(LevelEnd, AFirstCompletionPaysOpensTheNextLevelAndSaves) {
    finish(0);
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_TRUE(shown(kGameOver + "/Complete"));
    EXPECT_TRUE(shown(kGameOver + "/Reward"));
    EXPECT_FALSE(shown(kGameOver + "/Fail"));
    EXPECT_EQ(text(kGameOver + "/Complete/Cash"), "500");
    EXPECT_EQ(text(kGameOver + "/Reward/Message"),
              "Congratulations! You've just gained <color=yellow>500</color> coins.");
    // The test defaults start with 1000 in cash, and the first level of the first map pays 500.
    EXPECT_EQ(record().playerCash, 1500.0f);
    EXPECT_FALSE((*(*record().maps)[0].routes)[1].isLocked);
    EXPECT_EQ(record().routeCompleted, 1);
    EXPECT_EQ((*record().maps)[0].levelCompleted, 1);
    const PlayerData saved = readSave();
    EXPECT_EQ(saved.playerCash, 1500.0f);
    EXPECT_EQ((*saved.maps)[0].levelCompleted, 1);
    ASSERT_EQ(completions().size(), 1u);
    // The reported index counts from one: level position 0 is sent as "1".
    EXPECT_EQ(completions()[0].params, (engine::AnalyticsParams{{"level_index", "1"}}));

    press(kGameOver + "/Reward/Collect");
    EXPECT_FALSE(shown(kGameOver + "/Reward"));
    EXPECT_EQ(record().playerCash, 1500.0f) << "the cash was credited already";
}

TEST_F(LevelEnd, AReplayPaysNothingAndWritesNoFile) {
    // The state a first win leaves behind: the map's counter is 1 and the second level is open.
    // Position 0 is now below the counter, which makes the next win a replay.
    writeSave([](PlayerData& d) {
        (*d.maps)[0].levelCompleted = 1;
        d.routeCompleted = 1;
        (*(*d.maps)[0].routes)[1].isLocked = false;
    });
    newWorld();
    // Deleted only after the new world has been made from it, so a file found at the end could
    // only have been written by the replay.
    std::filesystem::remove(savePath());
    const PlayerData before = record();
    finish(0);
    EXPECT_EQ(text(kGameOver + "/Reward/Message"),
              "Congratulations! You've just gained <color=yellow>500</color> coins.")
        << "the message still shows the reward";
    EXPECT_EQ(record(), before);
    EXPECT_FALSE(saveExists()) << "a replay saves nothing";
    EXPECT_EQ(completions().size(), 1u) << "and is still reported";
}

TEST_F(LevelEnd, TheMapsLastLevelPaysOnEveryCompletionAndLeadsToLevelSelection) {
    // A level pays when its position has reached the map's counter. The counter stops at the last
    // position, 2, so position 2 is never below it and each win there pays again.
    writeSave([](PlayerData& d) {
        (*d.maps)[0].levelCompleted = 2;
        d.routeCompleted = 2;
    });
    for (int time = 1; time <= 2; ++time) {
        newWorld();
        std::filesystem::remove(savePath());
        // Read in each round, because the first round's reward is already in the save the second
        // round starts from.
        const float cash = record().playerCash;
        finish(2);
        // The third level of the first map pays 500 + 50 * 2 = 600.
        EXPECT_EQ(record().playerCash, cash + 600.0f) << time;
        EXPECT_EQ((*record().maps)[0].levelCompleted, 2) << "counters stay at the last level";
        EXPECT_EQ(record().routeCompleted, 2);
        EXPECT_TRUE(saveExists()) << time;
    }
    press(kGameOver + "/Complete/Next");
    EXPECT_TRUE(GameConstants::openLevels);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    waitForScene();
    EXPECT_EQ(world().scenes().activeSceneName(), kMenuScene);
}

TEST_F(LevelEnd, ABoughtMapPaysByItsOwnCounterWhateverTheFirstMapReached) {
    // The first map is done; its progress put the one counter over all maps ahead.
    writeSave([](PlayerData& d) {
        (*d.maps)[0].levelCompleted = 2;
        (*d.maps)[1].isLocked = false;
        // The overall counter stands at 2 while the second map's own counter is still 0. Comparing
        // position 0 with the overall one would wrongly make this win a replay.
        d.routeCompleted = 2;
    });
    newWorld();
    finish(0, 1);
    // The first level of the second map pays 500 + 1000 * 1 = 1500, on top of the starting 1000.
    EXPECT_EQ(record().playerCash, 1000.0f + 1500.0f);
    EXPECT_FALSE((*(*record().maps)[1].routes)[1].isLocked);
    EXPECT_EQ((*record().maps)[1].levelCompleted, 1);
    EXPECT_EQ(record().routeCompleted, 3) << "raised as well, as before";
    EXPECT_EQ((*readSave().maps)[1].levelCompleted, 1);

    // The next level of that map goes on the same way.
    press(kGameOver + "/Complete/Next");
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 1);
    waitForScene();
    press(kObjective + "/Play");
    hud().GameOver(0.0f);
    run().frames(1);
    EXPECT_EQ((*record().maps)[1].levelCompleted, 2);
    EXPECT_FALSE((*(*record().maps)[1].routes)[2].isLocked);
}

TEST_F(LevelEnd, TheRatingPromptComesOnEveryOtherCompletionUntilAnswered) {
    struct Case {
        int counter;
        int rateUS;
        bool prompt;
    };
    // An even counter brings the prompt and an odd one does not; a rateUS of 3 suppresses it even
    // at 2 and 4.
    const Case cases[] = {{1, 0, false}, {2, 0, true},  {3, 0, false},
                          {4, 0, true},  {2, 3, false}, {4, 3, false}};
    for (const Case& c : cases) {
        writeSave([&](PlayerData& d) { d.rateUS = c.rateUS; });
        newWorld();
        // Set after newWorld(), since prepareWorld() puts the counter back to 1 for each new
        // world. It must also come before finish(), which reads it and then raises it by one.
        GameOverMenuManager::rateScreenCounter = c.counter;
        finish(0);
        EXPECT_EQ(shown(kGameOver + "/RateUs"), c.prompt)
            << "completion " << c.counter << ", rateUS " << c.rateUS;
        EXPECT_EQ(GameOverMenuManager::rateScreenCounter, c.counter + 1);
    }
    // Answering it records the answer and saves it.
    writeSave([](PlayerData&) {});
    newWorld();
    GameOverMenuManager::rateScreenCounter = 2;
    finish(0);
    press(kGameOver + "/RateUs/Later");
    // 3 is the value that keeps the prompt away in the cases above.
    EXPECT_EQ(readSave().rateUS, 3);
}

TEST_F(LevelEnd, AFailedLevelShowsTheFailedPanelAndIsReportedAlike) {
    finish(1, 0, false);
    EXPECT_TRUE(shown(kGameOver + "/Fail"));
    EXPECT_FALSE(shown(kGameOver + "/Complete"));
    EXPECT_EQ(record().playerCash, 1000.0f);
    ASSERT_EQ(completions().size(), 1u);
    EXPECT_EQ(completions()[0].params, (engine::AnalyticsParams{{"level_index", "2"}}));
    EXPECT_FALSE(shown(kGameOver + "/RateUs"));
}

TEST_F(LevelEnd, NextGoesOnEvenIntoALockedLevelAndMainMenuLeaves) {
    finish(0, 0, false); // lost: level 1 stays locked
    ASSERT_TRUE((*(*record().maps)[0].routes)[1].isLocked);
    // Called directly because the Fail panel has no Next button, only Retry and MainMenu.
    hud().gameOverMenu->OnClick_Next();
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 1);
    EXPECT_FALSE(GameConstants::openLevels);
    waitForScene();
    EXPECT_EQ(world().scenes().activeSceneName(), kLevelScene);
    EXPECT_EQ(world().time().timeScale(), 1.0f) << "the reloaded HUD runs time again";
    // Level names count from one, so position 1 is "Level (2)".
    EXPECT_TRUE(at("Level (2)").activeSelf());

    // Raised by hand so that the check below shows the main menu button clearing it, in contrast
    // to Next after a map's last level, which sets it.
    GameConstants::openLevels = true;
    press(kObjective + "/Play");
    GameConstants::isPlayerWin = true;
    hud().GameOver(0.0f);
    run().frames(1);
    press(kGameOver + "/Complete/MainMenu");
    EXPECT_FALSE(GameConstants::openLevels);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    waitForScene();
    EXPECT_EQ(world().scenes().activeSceneName(), kMenuScene);
}

TEST_F(LevelEnd, RetryPlaysTheSameLevelAgain) {
    finish(1);
    press(kGameOver + "/Complete/Retry");
    waitForScene();
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 1);
    EXPECT_TRUE(at("Level (2)").activeSelf());
}

TEST_F(LevelEnd, WithoutAudioManagerOrReporterTheLevelStillEnds) {
    world().destroy(AudioManager::instance->object());
    world().destroy(AnalyticsReporter::instance->object());
    // The frame lets both removals take effect before the level is played.
    run().frames(1);
    finish(0);
    EXPECT_EQ(record().playerCash, 1500.0f);
    EXPECT_TRUE(events().empty());
    press(kGameOver + "/Complete/Next");
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 1);
}

// Without the record there is no cash to read, so the test relies on the log line and on the
// screen still coming up.
TEST_F(LevelEnd, WithoutARecordNothingIsPaid) {
    world().destroy(PlayerDataController::instance->object());
    run().frames(1);
    finish(0);
    EXPECT_TRUE(shown(kGameOver + "/Complete"));
    EXPECT_TRUE(logged("no progress record; the level's reward is not paid"));
    EXPECT_FALSE(shown(kGameOver + "/RateUs"));
}
