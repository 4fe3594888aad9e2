// The pause menu: frozen time, the record's settings on its controls and back, the music and
// the harvester's own sounds, and a save whenever it closes.
#include <gtest/gtest.h>

#include "level/game_pause_menu_manager.h"
#include "level_fixture.h"
#include "platform/kits/character/orbit_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "world/parts/harvester_audio_source.h"

using namespace leveltest;

namespace {

// The tests work the HUD as a player would: pause() opens the panel through its buttons, the
// accessors find its controls by path, and the results are checked in the live record, the music
// source and the save file.
class Pause : public LevelTest {
protected:
    // The objective panel is left first, since the pause button belongs to the gameplay panel. A
    // failed ASSERT returns from this helper only; the calling test carries on.
    void pause() {
        press(kObjective + "/Play");
        press(kGameplay + "/PauseButton");
        ASSERT_TRUE(shown(kPause));
    }
    // These four look their control up at each call, so none holds a reference into a world or
    // scene that has since been replaced.
    engine::Toggle& music() { return get<engine::Toggle>(kPause + "/Music"); }
    engine::Toggle& sound() { return get<engine::Toggle>(kPause + "/Sound"); }
    engine::Slider& volume() { return get<engine::Slider>(kPause + "/Volume"); }
    engine::Slider& sensitivity() { return get<engine::Slider>(kPause + "/Sensitivity"); }
    engine::AudioSource& musicSource() { return *AudioManager::instance->backgroundMusicAudioSource; }
};

} // namespace

TEST_F(Pause, TheControlsShowTheRecordAndGoBackIntoItOnResume) {
    // The file has to be written before newWorld(), because the record is read from it when the
    // long-lived objects are made.
    writeSave([](PlayerData& d) {
        d.isSoundFxOn = false;
        d.gameVolume = 0.25f;
        d.cameraSensitivity = 0.75f;
    });
    newWorld();
    play();
    pause();
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_TRUE(music().isOn());
    EXPECT_FALSE(sound().isOn());
    EXPECT_FLOAT_EQ(volume().value(), 0.25f);
    EXPECT_FLOAT_EQ(sensitivity().value(), 0.75f);

    // Each control moves away from its loaded value (false to true, 0.25 to 0.8, 0.75 to 0.1), so
    // the checks after Resume can't pass on old settings.
    sound().setIsOn(true);
    volume().setValue(0.8f);
    sensitivity().setValue(0.1f);
    // With the file gone, readSave() below can only find what was written after this line.
    std::filesystem::remove(savePath());
    press(kPause + "/Resume");
    EXPECT_FALSE(shown(kPause));
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_TRUE(record().isSoundFxOn);
    EXPECT_FLOAT_EQ(record().gameVolume, 0.8f);
    EXPECT_FLOAT_EQ(record().cameraSensitivity, 0.1f);
    EXPECT_FLOAT_EQ(musicSource().volume(), 0.8f);
    EXPECT_FLOAT_EQ(spawner().currentCamera->getComponent<engine::OrbitCamera>()->sensitivity(), 0.1f)
        << "the rig's drag follows the sensitivity";
    const PlayerData saved = readSave();
    EXPECT_TRUE(saved.isSoundFxOn);
    EXPECT_FLOAT_EQ(saved.gameVolume, 0.8f);
}

TEST_F(Pause, ResumeRestartsTheLevelMusicOnlyWithTheSwitchOn) {
    play();
    pause();
    EXPECT_FALSE(playing(kLevelMusic)) << "the pause button stopped it";
    // Counted after the first start, so before + 1 means exactly one restart by Resume.
    const std::size_t before = plays(kLevelMusic);
    press(kPause + "/Resume");
    EXPECT_TRUE(playing(kLevelMusic));
    EXPECT_EQ(plays(kLevelMusic), before + 1);

    // pause() isn't used again, since it would also press Play on the objective panel, which is
    // already closed.
    press(kGameplay + "/PauseButton");
    music().setIsOn(false);
    // The record follows the switch at once, before Resume.
    EXPECT_FALSE(record().isBackgroundMusicOn);
    press(kPause + "/Resume");
    EXPECT_FALSE(playing(kLevelMusic));
    EXPECT_FALSE(readSave().isBackgroundMusicOn);
}

TEST_F(Pause, TheMusicSwitchStopsOrOnlyTurnsUpTheMusic) {
    play();
    press(kObjective + "/Play");
    // Opened without the pause button: the music still plays.
    hud().PauseGame();
    run().frames(1);
    // Switching the music off proves something only if it is playing here.
    ASSERT_TRUE(playing(kLevelMusic));
    music().setIsOn(false);
    EXPECT_FALSE(playing(kLevelMusic));
    const std::size_t before = plays(kLevelMusic);
    // Set in the record, not on the slider, so 0.3 on the source shows that the switch takes the
    // volume from the record.
    record().gameVolume = 0.3f;
    music().setIsOn(true);
    EXPECT_TRUE(record().isBackgroundMusicOn);
    EXPECT_FLOAT_EQ(musicSource().volume(), 0.3f);
    EXPECT_EQ(plays(kLevelMusic), before) << "switching on does not restart the music";
    sound().setIsOn(false);
    EXPECT_FALSE(record().isSoundFxOn);
}

TEST_F(Pause, InAHarvesterLevelTheMusicSwitchAlsoSilencesTheHarvester) {
    levels = {LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Harvestor},
              LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Tractor}};
    play();
    pause();
    // harvesterAudioSource is set only when a harvester was spawned, so this dereference relies on
    // the first template.
    Object& sounds = *spawner().harvesterAudioSource->allAudioSource;
    music().setIsOn(false);
    EXPECT_FALSE(sounds.activeSelf());
    music().setIsOn(true);
    EXPECT_TRUE(sounds.activeSelf());
}

TEST_F(Pause, HidingItAnyWayRunsTimeKeepsTheSettingsAndSaves) {
    play();
    pause();
    volume().setValue(0.6f);
    std::filesystem::remove(savePath());
    // Resume isn't pressed: the panel's object is switched off directly, so time, settings and
    // save must all hang on its hiding.
    at(kPause).setActive(false);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(record().gameVolume, 0.6f);
    EXPECT_TRUE(saveExists());
}

TEST_F(Pause, RetryAndMainMenuLeaveThePause) {
    play();
    pause();
    // Set to true first, so the false below must come from the main menu button.
    GameConstants::openLevels = true;
    press(kPause + "/MainMenu");
    EXPECT_FALSE(GameConstants::openLevels);
    // Checked before the scene changes, so the press itself restores the time and not the new
    // scene.
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    waitForScene();
    EXPECT_EQ(world().scenes().activeSceneName(), kMenuScene);

    play();
    pause();
    press(kPause + "/Retry");
    waitForScene();
    EXPECT_EQ(world().scenes().activeSceneName(), kLevelScene);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(shown(kPause));
}
