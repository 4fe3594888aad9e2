#pragma once
// The level scene's hub: its panels and control sets, the start of the level once the level
// has handed itself over, the level end every rule of the field world asks for, and leaving
// or replaying the level through its own loading panel.
#include <memory>
#include <string>

#include "menus/scene_loading.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Object;
class Slider;
class Text;
class VehicleButtons;
class VehicleDashboard;
} // namespace engine
struct PlayerData;
class GameOverMenuManager;
class GamePauseMenuManager;
class GameplayMenuManager;
class LevelManager;
class LevelObjectiveMenuManager;
class PlayerSpanwer;
class ThirdPersonControl;

class HudMenuManager : public engine::Component {
public:
    /// The HUD of the loaded level scene; empty once that scene is gone.
    static inline engine::Ref<HudMenuManager> instance;

    engine::Ref<PlayerSpanwer> playerSpanwer;
    /// The scene's environment root, shown when the HUD is created.
    engine::Ref<engine::Object> environment;
    /// The on-foot control set (joystick, action button), also the drone's.
    engine::Ref<engine::Object> TPSControls;
    /// The vehicle kit's control set.
    engine::Ref<engine::Object> VehicleControls;
    engine::Ref<GameplayMenuManager> gameplayMenu;
    engine::Ref<LevelObjectiveMenuManager> levelObjectiveMenu;
    engine::Ref<GamePauseMenuManager> pauseMenu;
    engine::Ref<GameOverMenuManager> gameOverMenu;
    /// The running level, set by SetCurrentLevel.
    engine::Ref<LevelManager> currentlyActiveLevel;
    /// Taken from TPSControls when the HUD is created.
    engine::Ref<ThirdPersonControl> thirdPersonControl;
    /// Taken from VehicleControls when the HUD is created.
    engine::Ref<engine::VehicleButtons> vehicleButtons;
    engine::Ref<engine::VehicleDashboard> vehicleDashboard;
    /// The main-menu scene; set in the scene, empty by default.
    std::string mainMenuName;
    engine::Ref<engine::Object> loadingMenu;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> loadingProgressText;
    /// The live progress record, taken when the HUD is created; null without a controller.
    PlayerData* playerData = nullptr;

    void awake() override;
    /// Time runs again, and the level's music starts (when the music switch is on).
    void onEnable() override;
    /// The level closes: the menu music starts, or the music stops with the switch off.
    void onDisable() override;

    /// Called by the level on its first frame: the cut scene, or the objective panel and the
    /// spawned player.
    void SetCurrentLevel(LevelManager& currentLevel);
    /// The objective panel's play: the player (after a cut scene), the controls of its kind,
    /// the gameplay panel and the route.
    void StartLevel();
    /// The opening cut scene has ended: the gameplay panel and the objective panel.
    void CinameticsCompleted();
    void GameplayInitialize();
    /// Shows or hides a control set; a missing set is skipped.
    void ShowThirdPersonControl(bool value);
    void ShowVehicleControl(bool value);
    /// Asks for the level end after `delay` seconds of game time (the caller sets
    /// GameConstants.isPlayerWin first). Every request shows the screen when due; showing it
    /// again changes nothing.
    void GameOver(float delay);
    /// Shows the level-end screen.
    void GameOver();
    /// A level end is asked for or shown.
    bool GameOverPending() const;
    void PauseGame();
    /// Reloads the active scene by its own name; the time scale is left as it is (the
    /// reloaded scene's HUD sets it when it becomes active).
    void RetryLevel();
    /// Sets the time scale to 1, then loads mainMenuName.
    void LoadMainMenu();
    /// The immediate loading routine with this HUD's panel.
    engine::Routine LoadScene(std::string a);

    const std::shared_ptr<engine::SceneLoad>& PendingLoad() const { return ao; }

private:
    void StartRoute();
    std::shared_ptr<engine::SceneLoad> ao;
};
