// The HUD: time and music as the level opens and closes, the level end asked for in game time,
// the pause button, the harvester's cutter switch, the test keys.
#include <gtest/gtest.h>

#include "level/gameplay_menu_manager.h"
#include "level/level_manager.h"
#include "level/testing_game_over_state.h"
#include "level_fixture.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_objects.h"

using namespace leveltest;

namespace {

// Plays the level scene headless and checks how the HUD and its gameplay panel handle time, music,
// the level end, the cutter and the test keys. The scene builder reads `levels` when the scene
// loads, so a test sets them before play(). A changed save likewise has to be written before
// newWorld(). Tests that need a running level use start(), which goes past the objective panel
// through its Play button, while the others stop at play().
class Hud : public LevelTest {
protected:
    GameplayMenuManager& gameplay() { return *hud().gameplayMenu; }
    /// Plays the first level to its play button.
    void start() {
        play();
        press(kObjective + "/Play");
    }
};

} // namespace

TEST_F(Hud, OpeningTheLevelRunsTimeAndItsMusic) {
    world().time().setTimeScale(0.0f); // a retry leaves the frozen time of the level end
    play();
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_TRUE(playing(kLevelMusic)) << "the level scene starts its own music";
    EXPECT_FALSE(playing(kMenuMusic));

    // Leaving with the music on brings the menu music back.
    hud().LoadMainMenu();
    // Leaving only starts a load, so frames are run until the menu scene has become the active
    // one.
    run().until([&] { return world().scenes().activeSceneName() == kMenuScene; }, 30);
    EXPECT_TRUE(playing(kMenuMusic));
    EXPECT_FALSE(playing(kLevelMusic));
    EXPECT_FALSE(HudMenuManager::instance) << "the HUD's handle empties with its scene";
}

TEST_F(Hud, TheDronesHandleEmptiesWithTheLevel) {
    levels = {LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Drone}};
    play();
    ASSERT_TRUE(DroneObjects::instance);
    hud().RetryLevel();
    // Zero extra frames stop the run right after the scenes change. With the default of two, the
    // new level could already have filled the handle and the empty moment would be missed.
    waitForScene(0);
    EXPECT_FALSE(DroneObjects::instance) << "the old drone is gone before the new one starts";
    run().frames(2);
    EXPECT_EQ(DroneObjects::instance.get(), spawner().droneObjects.get());
}

TEST_F(Hud, WithTheMusicOffTheLevelAndTheMenuStaySilent) {
    writeSave([](PlayerData& d) { d.isBackgroundMusicOn = false; });
    newWorld();
    AudioManager::instance->Stop_BackgroundMusic(); // as the settings popup left it
    play();
    // Counting the plays is stricter than asking whether the clip sounds now: a start that was
    // stopped again would fail here too.
    EXPECT_EQ(plays(kLevelMusic), 0u);
    hud().LoadMainMenu();
    run().until([&] { return world().scenes().activeSceneName() == kMenuScene; }, 30);
    EXPECT_FALSE(playing(kMenuMusic));
    EXPECT_FALSE(playing(kLevelMusic));
}

TEST_F(Hud, TheLevelEndComesAfterItsDelayInGameTimeAndOnlyOnce) {
    start();
    const float cash = record().playerCash;
    GameConstants::isPlayerWin = true;
    // Both requests are made at about the same game time, so they fall due at 3.0 and 3.5 seconds.
    // The first part runs 1.0, the pause adds nothing, 1.9 more makes about 2.9 with no screen
    // yet, and 0.2 more makes about 3.1 with the screen up.
    hud().GameOver(3.0f);
    hud().GameOver(3.5f); // a second rule asks too
    EXPECT_TRUE(hud().GameOverPending());
    run().gameSeconds(1.0);
    hud().PauseGame();
    run().frames(1);
    ASSERT_EQ(world().time().timeScale(), 0.0f);
    run().frames(300); // five seconds of frames, no game time
    EXPECT_FALSE(shown(kGameOver)) << "the delay does not run on while paused";
    press(kPause + "/Resume");
    run().gameSeconds(1.9);
    EXPECT_FALSE(shown(kGameOver));
    run().gameSeconds(0.2);
    EXPECT_TRUE(shown(kGameOver));
    // 500 is the reward testDefaults() gives the first level of the first map.
    EXPECT_EQ(record().playerCash, cash + 500.0f);
    // The level-end screen has frozen time, so the scale is set back by hand; otherwise the second
    // request, due at 3.5, would never be reached.
    world().time().setTimeScale(1.0f);
    run().gameSeconds(1.0); // the second request falls due with the screen up
    EXPECT_EQ(record().playerCash, cash + 500.0f) << "showing the screen again changes nothing";
    // The comparison is exact and the event name ends in a space, so the space must stay in both
    // places.
    EXPECT_EQ(events().back().name, "v2.2 level_complete ");
    int reports = 0;
    // The last event alone would not reveal an earlier duplicate, so the whole list is counted.
    for (const engine::AnalyticsEvent& e : events())
        reports += e.name == "v2.2 level_complete ";
    EXPECT_EQ(reports, 1);
}

TEST_F(Hud, ThePauseButtonStopsTheMusicAndPauses) {
    start();
    ASSERT_TRUE(playing(kLevelMusic));
    press(kGameplay + "/PauseButton");
    EXPECT_FALSE(playing(kLevelMusic));
    EXPECT_TRUE(shown(kPause));
    EXPECT_EQ(world().time().timeScale(), 0.0f);
}

TEST_F(Hud, OnlySwitchingTheCutterOnStartsTheHarvester) {
    levels = {LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Harvestor}};
    start();
    engine::CarController& car = *spawner().vehicleController;
    engine::VehicleButtons& buttons = *hud().vehicleButtons;
    CropFieldController& cutter = *spawner().cropFieldController;
    // The hint is found by position, as the first child of the harvester control, so the order of
    // that control's children matters here.
    Object& hint = buttons.HarvesterControl->transform().child(0).object();
    // As a field's volume leaves it: stopped, buttons greyed, the cutter button with its hint.
    car.stopEngine();
    buttons.disableAll();
    buttons.HarvesterControl->setActive(true);
    ASSERT_TRUE(hint.activeSelf());

    press(kGameplay + "/CutterButton");
    EXPECT_EQ(gameplay().harvesterState, HarvesterState::CutterOn);
    EXPECT_TRUE(car.engineRunning());
    EXPECT_TRUE(buttons.allEnabled());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(cutter.CutterLive());

    // The vehicle is put back into the stopped state before the second press, so an engine found
    // running afterwards could only have been started by switching the cutter off.
    car.stopEngine();
    buttons.disableAll();
    press(kGameplay + "/CutterButton");
    EXPECT_EQ(gameplay().harvesterState, HarvesterState::CutterOff);
    EXPECT_FALSE(cutter.CutterLive());
    EXPECT_FALSE(car.engineRunning()) << "switching off starts nothing";
    EXPECT_FALSE(buttons.allEnabled());
}

TEST_F(Hud, TheCutterButtonIsTheHarvestersOnly) {
    levels = {LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Tractor}};
    start();
    engine::CarController& car = *spawner().vehicleController;
    car.stopEngine();
    hud().vehicleButtons->disableAll();
    // This is the operation the cutter button is bound to, called directly so that the refusal is
    // checked in the handler itself.
    gameplay().On_ClickHarvester();
    EXPECT_EQ(gameplay().harvesterState, HarvesterState::CutterOff);
    EXPECT_FALSE(car.engineRunning());
    EXPECT_FALSE(hud().vehicleButtons->allEnabled());
    EXPECT_TRUE(logged("the cutter button works only for the harvester"));
}

TEST_F(Hud, GameOverCompleteWinsTheLevel) {
    start();
    // Cleared first, so that the true read afterwards comes from GameOverComplete and not from an
    // earlier test.
    GameConstants::isPlayerWin = false;
    world().findObjectOfType<GameplayMenuManager>()->GameOverComplete(2);
    EXPECT_TRUE(GameConstants::isPlayerWin);
    // Slightly more than the delay of 2, to leave room for the frame on which the screen comes up.
    run().gameSeconds(2.05);
    EXPECT_TRUE(shown(kGameOver + "/Complete"));
}

TEST_F(Hud, TestKeysActOnlyInARunThatAsksForThem) {
    start();
    ASSERT_EQ(world().findObjectOfType<TestingGameOverState>(true), nullptr);
    world().input().queueKeyTap(engine::Key::P);
    // Longer than the delay of about one second that the loop below measures, so a working key
    // would have brought the screen up by now.
    run().gameSeconds(1.5);
    EXPECT_FALSE(shown(kGameOver)) << "no test keys without the switch";

    for (const auto& [key, won] : {std::pair{engine::Key::P, true}, std::pair{engine::Key::F, false}}) {
        newWorld();
        // The keys are enabled before the level loads because the HUD adds their component as part
        // of the level; the start of the next round's new world drops them again.
        EnableTestKeys(world());
        start();
        ASSERT_NE(world().findObjectOfType<TestingGameOverState>(), nullptr) << "the HUD brings them";
        // Set to the opposite of the expected result, so the check after the tap shows that the
        // key changed it.
        GameConstants::isPlayerWin = !won;
        world().input().queueKeyTap(key);
        run().frames(1);
        EXPECT_EQ(GameConstants::isPlayerWin, won);
        run().gameSeconds(0.9);
        EXPECT_FALSE(shown(kGameOver));
        run().gameSeconds(0.2);
        EXPECT_TRUE(shown(kGameOver + (won ? "/Complete" : "/Fail")));
    }
}
