/*
 * Runs a level from its first frame to the loading of the next scene. The level registers through
 * SetCurrentLevel, which either plays its cut scene or spawns the player at once; StartLevel then
 * spawns a player still owed, picks the controls and wires the minimap. Rules of the field world
 * ask for the end through GameOver, and the end and pause screens come back here to reload or
 * leave. The spawn has to precede the minimap and route setup, which read the spawner's current
 * player and camera.
 */
#include "level/hud_menu_manager.h"

#include "level/game_over_menu_manager.h"
#include "level/game_pause_menu_manager.h"
#include "level/gameplay_menu_manager.h"
#include "level/level_manager.h"
#include "level/level_objective_menu_manager.h"
#include "level/level_record.h"
#include "level/player_spanwer.h"
#include "level/testing_game_over_state.h"
#include "menus/menu_audio.h"
#include "meta/audio_manager.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/kits/vehicle/vehicle_dashboard.h"
#include "state/player_data.h"
#include "state/player_data_controller.h"
#include "world/parts/third_person_control.h"

namespace {

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.get())
        o->setActive(shown);
}

// Gives an empty reference when the root is missing or has no such component, so a HUD without one
// of the control sets can still be created.
template <class T>
engine::Ref<T> FindBelow(const engine::Ref<engine::Object>& root) {
    engine::Object* o = root.get();
    return engine::Ref<T>(o != nullptr ? o->getComponentInChildren<T>(true) : nullptr);
}

} // namespace

// The record's pointer is taken once here and used by onEnable and onDisable; when it is null,
// both leave the music alone.
void HudMenuManager::awake() {
    instance = engine::Ref<HudMenuManager>(this);
    thirdPersonControl = FindBelow<ThirdPersonControl>(TPSControls);
    vehicleButtons = FindBelow<engine::VehicleButtons>(VehicleControls);
    vehicleDashboard = FindBelow<engine::VehicleDashboard>(VehicleControls);
    SetShown(environment, true);
    playerData = LiveRecord();
    // Test keys are a property of the run: a scene needs no copy of its own to offer them.
    if (TestKeysEnabled(world()) && world().findObjectOfType<TestingGameOverState>(true) == nullptr)
        object().addComponent<TestingGameOverState>();
}

void HudMenuManager::onEnable() {
    // Undoes the 0 left by the pause or level-end screen, which RetryLevel does not reset before
    // reloading.
    world().time().setTimeScale(1.0f);
    // The level music belongs to the level scene: the menu's delayed start could not outlive
    // the menu, which this scene's load removed.
    if (playerData != nullptr && playerData->isBackgroundMusicOn)
        PlayLevelMusic();
}

void HudMenuManager::onDisable() {
    // playerData is a raw pointer kept since awake, so the controller is checked first and the
    // record is not read once that is gone.
    if (PlayerDataController::instance.get() == nullptr || playerData == nullptr)
        return;
    if (playerData->isBackgroundMusicOn) {
        PlayMenuMusic();
    } else if (AudioManager* audio = AudioManager::instance.get()) {
        if (engine::AudioSource* music = audio->backgroundMusicAudioSource.get())
            music->stop();
    }
}

void HudMenuManager::SetCurrentLevel(LevelManager& currentLevel) {
    currentlyActiveLevel = engine::Ref<LevelManager>(&currentLevel);
    GameplayMenuManager* gameplay = gameplayMenu.get();
    // With a cut scene no player is spawned yet: StartLevel does it when play is pressed.
    // Otherwise the player already stands in the level behind the objective panel.
    if (currentLevel.cinematics == Cinematics::Yes) {
        if (gameplay != nullptr)
            gameplay->object().setActive(false);
        currentLevel.ShowCinametics();
    } else {
        if (LevelObjectiveMenuManager* objective = levelObjectiveMenu.get())
            objective->object().setActive(true);
        if (PlayerSpanwer* spawner = playerSpanwer.get())
            spawner->SpawnPlayer(currentLevel, currentLevel.SpawnPoint());
        else
            world().log().error("HudMenuManager on \"" + object().path() + "\" has no player spawner");
        // Comes after the spawn, as currentPlayer is the route's starting point; without a spawner
        // the start is null.
        if (gameplay != nullptr)
            if (engine::MinimapRoute* route = gameplay->minimapRoute.get())
                route->setStart(playerSpanwer ? playerSpanwer->currentPlayer.get() : nullptr);
    }
    StartRoute();
}

void HudMenuManager::StartRoute() {
    if (GameplayMenuManager* gameplay = gameplayMenu.get())
        if (engine::MinimapRoute* route = gameplay->minimapRoute.get())
            route->calculateAndShow();
}

void HudMenuManager::CinameticsCompleted() {
    if (GameplayMenuManager* gameplay = gameplayMenu.get())
        gameplay->object().setActive(true);
    if (LevelObjectiveMenuManager* objective = levelObjectiveMenu.get())
        objective->object().setActive(true);
}

void HudMenuManager::StartLevel() {
    LevelManager* level = currentlyActiveLevel.get();
    if (level == nullptr) {
        world().log().error("HudMenuManager on \"" + object().path() + "\": no level to start");
        return;
    }
    // The same condition as in SetCurrentLevel, so a level without a cut scene does not get a
    // second player here. The cut scene is hidden after the spawn.
    if (level->cinematics == Cinematics::Yes) {
        if (PlayerSpanwer* spawner = playerSpanwer.get())
            spawner->SpawnPlayer(*level, level->SpawnPoint());
        else
            world().log().error("HudMenuManager on \"" + object().path() + "\" has no player spawner");
        level->HideCinametics();
    }
    // One answer drives both calls with opposite values, so a single control set is visible at a
    // time. Whatever is not a ground vehicle gets the on-foot set.
    const bool vehicle = level->DrivesGroundVehicle();
    ShowThirdPersonControl(!vehicle);
    ShowVehicleControl(vehicle);
    GameplayInitialize();
    // The route is calculated again because GameplayInitialize has just given it its start.
    StartRoute();
}

void HudMenuManager::GameplayInitialize() {
    GameplayMenuManager* gameplay = gameplayMenu.get();
    if (gameplay == nullptr)
        return;
    gameplay->object().setActive(true);
    PlayerSpanwer* spawner = playerSpanwer.get();
    if (engine::MinimapRenderer* minimap = gameplay->minimap.get()) {
        minimap->setCamera(spawner != nullptr ? spawner->minimapCamera.get() : nullptr);
        minimap->object().setActive(true);
    }
    if (engine::MinimapRoute* route = gameplay->minimapRoute.get()) {
        route->setStart(spawner != nullptr ? spawner->currentPlayer.get() : nullptr);
        route->object().setActive(true);
    }
}

void HudMenuManager::ShowThirdPersonControl(bool value) {
    SetShown(TPSControls, value);
}

void HudMenuManager::ShowVehicleControl(bool value) {
    SetShown(VehicleControls, value);
}

// The cast picks the overload without arguments as the delayed call. The screen reads isPlayerWin
// when it appears, not when it was asked for: with a delay of 2, a flag changed after 1 second
// decides the result.
void HudMenuManager::GameOver(float delay) {
    invoke<static_cast<void (HudMenuManager::*)()>(&HudMenuManager::GameOver)>(delay);
}

void HudMenuManager::GameOver() {
    if (GameOverMenuManager* screen = gameOverMenu.get())
        screen->object().setActive(true);
    else
        world().log().error("HudMenuManager on \"" + object().path() + "\" has no level-end screen to show");
}

// Covers both phases of a level end: the delayed call still waiting, and then the screen being
// active. The cast must name the same overload as the request, or the waiting call would not be
// found.
bool HudMenuManager::GameOverPending() const {
    if (isInvoking<static_cast<void (HudMenuManager::*)()>(&HudMenuManager::GameOver)>())
        return true;
    return gameOverMenu && gameOverMenu->object().activeSelf();
}

void HudMenuManager::PauseGame() {
    if (GamePauseMenuManager* menu = pauseMenu.get())
        menu->object().setActive(true);
    else
        world().log().error("HudMenuManager on \"" + object().path() + "\" has no pause menu to show");
}

// The name is taken by value and moved into the routine, so the loading does not depend on the
// caller's string. PendingLoad gives access to the same ao that is passed here.
engine::Routine HudMenuManager::LoadScene(std::string a) {
    return RunLoadingRoutine(world(), std::move(a), false, 0.0f,
                             {loadingMenu, loadingSlider, loadingProgressText},
                             LoadingCompletion::ExactlyNineTenths, ao);
}

void HudMenuManager::RetryLevel() {
    startRoutine(LoadScene(world().scenes().activeSceneName()));
}

// The menus that lead here hold time at 0, and the scene being loaded need not have a HUD to set
// it running again.
void HudMenuManager::LoadMainMenu() {
    world().time().setTimeScale(1.0f);
    startRoutine(LoadScene(mainMenuName));
}
