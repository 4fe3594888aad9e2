/*
 * Holds the game at time scale 0 while the menu is enabled and moves settings between the record
 * and the controls. Enabling copies the record into the controls; disabling copies the controls
 * back, applies them to the music and the camera, and saves. Switch changes reach the record at
 * once through ChangeBGM, whereas the sliders are read when the menu closes.
 */
#include "level/game_pause_menu_manager.h"

#include "level/hud_menu_manager.h"
#include "level/level_manager.h"
#include "level/level_record.h"
#include "level/player_spanwer.h"
#include "menus/menu_audio.h"
#include "meta/audio_manager.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h" // slider.h needs it complete
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "state/game_constants.h"
#include "state/player_data.h"
#include "world/parts/harvester_audio_source.h"

namespace {

engine::AudioSource* MusicSource() {
    AudioManager* audio = AudioManager::instance.get();
    return audio != nullptr ? audio->backgroundMusicAudioSource.get() : nullptr;
}

} // namespace

void GamePauseMenuManager::onEnable() {
    world().time().setTimeScale(0.0f);
    Initialization();
}

// SetSound has to come before SaveRecord, since it is what brings the sliders' values into the
// record being saved.
void GamePauseMenuManager::onDisable() {
    world().time().setTimeScale(1.0f);
    SetSound();
    SaveRecord();
}

// Without a record the controls keep whatever they show; a control that is not assigned is skipped
// on its own.
void GamePauseMenuManager::Initialization() {
    const PlayerData* record = LiveRecord();
    if (record == nullptr)
        return;
    if (engine::Toggle* t = bgmToggle.get())
        t->setIsOn(record->isBackgroundMusicOn);
    if (engine::Toggle* t = soundFxToggle.get())
        t->setIsOn(record->isSoundFxOn);
    if (engine::Slider* s = gameVolumeSlider.get())
        s->setValue(record->gameVolume);
    if (engine::Slider* s = cameraSensitivitySlider.get())
        s->setValue(record->cameraSensitivity);
}

// A missing control leaves its field as it was, so the music still gets the volume already stored.
// The spawner is called last, once the new sensitivity is in the record.
void GamePauseMenuManager::SetSound() {
    PlayerData* record = LiveRecord();
    if (record == nullptr)
        return;
    if (const engine::Toggle* t = bgmToggle.get())
        record->isBackgroundMusicOn = t->isOn();
    if (const engine::Toggle* t = soundFxToggle.get())
        record->isSoundFxOn = t->isOn();
    if (const engine::Slider* s = gameVolumeSlider.get())
        record->gameVolume = s->value();
    if (engine::AudioSource* music = MusicSource())
        music->setVolume(record->gameVolume);
    if (const engine::Slider* s = cameraSensitivitySlider.get())
        record->cameraSensitivity = s->value();
    if (HudMenuManager* hud = hudMenu.get())
        if (PlayerSpanwer* spawner = hud->playerSpanwer.get())
            spawner->ApplyCameraSensitivity();
}

void GamePauseMenuManager::OnClick_Resume() {
    // Closing comes first because onDisable writes the switches into the record, and the music
    // test below reads that record.
    object().setActive(false); // time, settings and the save: onDisable
    const PlayerData* record = LiveRecord();
    if (record != nullptr && record->isBackgroundMusicOn)
        PlayLevelMusic();
    // Resume saves twice, as its own step and as the menu closes.
    world().time().setTimeScale(1.0f);
    SetSound();
    SaveRecord();
}

void GamePauseMenuManager::OnClick_Retry() {
    PlayClickSound();
    if (HudMenuManager* hud = hudMenu.get())
        hud->RetryLevel();
}

void GamePauseMenuManager::OnClick_MainMenu() {
    PlayClickSound();
    GameConstants::openLevels = false;
    if (HudMenuManager* hud = hudMenu.get())
        hud->LoadMainMenu();
}

void GamePauseMenuManager::ChangeBGM(bool value, engine::Toggle& toggle) {
    PlayerData* record = LiveRecord();
    // Switches are told apart by address, not by name. An unassigned reference gives null and
    // cannot match, and a toggle that is neither of the two changes nothing.
    if (&toggle == bgmToggle.get()) {
        if (record != nullptr)
            record->isBackgroundMusicOn = value;
        if (engine::AudioSource* music = MusicSource()) {
            // Switching on sets the volume without starting playback; that is left to
            // OnClick_Resume. Without a record the source is given its own volume back, so nothing
            // changes.
            if (value)
                music->setVolume(record != nullptr ? record->gameVolume : music->volume());
            else
                music->stop();
        }
        HudMenuManager* hud = hudMenu.get();
        const LevelManager* level = hud != nullptr ? hud->currentlyActiveLevel.get() : nullptr;
        const PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
        // The harvester's sounds follow the music switch, not the effects switch, and just in a
        // level that is both of vehicle type and driven with the harvester.
        if (level != nullptr && level->levelType == LevelType::Vehicle &&
            level->vehicleType == VehicleType::Harvestor && spawner != nullptr) {
            const HarvesterAudioSource* harvester = spawner->harvesterAudioSource.get();
            if (engine::Object* sounds = harvester != nullptr ? harvester->allAudioSource.get() : nullptr)
                sounds->setActive(value);
        }
    } else if (&toggle == soundFxToggle.get()) {
        if (record != nullptr)
            record->isSoundFxOn = value;
    }
}
