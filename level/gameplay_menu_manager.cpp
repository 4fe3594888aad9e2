/*
 * Passes the gameplay panel's input on to the HUD and, for the cutter, to the vehicle the spawner
 * holds. Pausing and winning end in HUD calls, while the cutter button toggles a state kept here.
 */
#include "level/gameplay_menu_manager.h"

#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "meta/audio_manager.h"
#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "state/game_constants.h"
#include "world/parts/crop_field_controller.h"

void GameplayMenuManager::OnClick_Pause() {
    // The music is stopped rather than paused, so resuming has to start it again.
    if (AudioManager* audio = AudioManager::instance.get())
        if (engine::AudioSource* music = audio->backgroundMusicAudioSource.get())
            music->stop();
    if (HudMenuManager* hud = hudMenu.get())
        hud->PauseGame();
}

void GameplayMenuManager::On_ClickHarvester() {
    HudMenuManager* hud = hudMenu.get();
    PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
    CropFieldController* cutter = spawner != nullptr ? spawner->cropFieldController.get() : nullptr;
    // A cutter that was found proves that the HUD and the spawner exist, so both are used below
    // without another check.
    if (cutter == nullptr) {
        // Another vehicle must not have its engine started or its buttons freed by it.
        world().log().error("GameplayMenuManager on \"" + object().path() +
                            "\": the cutter button works only for the harvester, and there is none");
        return;
    }
    // Switching off stops just the cutter; the engine and the driving buttons stay on.
    if (harvesterState == HarvesterState::CutterOn) {
        harvesterState = HarvesterState::CutterOff;
        cutter->HarvesterCutterOn(false);
        return;
    }
    harvesterState = HarvesterState::CutterOn;
    if (engine::VehicleButtons* buttons = hud->vehicleButtons.get()) {
        buttons->enableAll();
        if (engine::Object* control = buttons->HarvesterControl.get()) {
            if (control->transform().childCount() > 0)
                control->transform().child(0).object().setActive(false);
        }
    }
    if (engine::CarController* car = spawner->vehicleController.get())
        car->startEngine();
    cutter->HarvesterCutterOn(true);
}

void GameplayMenuManager::GameOverComplete(int time) {
    // The flag is set before the request because the level-end screen reads it when it is enabled,
    // even with a time of 0.
    GameConstants::isPlayerWin = true;
    if (HudMenuManager* hud = hudMenu.get())
        hud->GameOver(static_cast<float>(time));
}
