#pragma once
// The level scene's HUD: one canvas "HUD" (HudMenuManager, with a sound source) holding every
// panel the level's rules show and hide. Paths below HUD:
//   GameplayMenu               GameplayMenuManager: PauseButton, Minimap (MinimapRenderer, in
//                              MinimapFrame), RouteDisplay (MinimapRoute), ProgressBar,
//                              InfoPopup/InfoText, FieldInfo/Card (OwnerName, FieldTypeName),
//                              DialoguePanel (DialogueSystem; InfoText, the panel is its tap
//                              button), Dimmer
//   TPSControls                ThirdPersonControl: Joystick, DroneJoystick, ActionButton (E),
//                              Caution
//   VehicleControls            the vehicle kit's driving buttons and dashboard, with
//                              HarvesterControl (its Hint first)
//   LevelObjectiveMenu         LevelObjectiveMenuManager: Window/LevelImage, LevelDescription,
//                              PlayButton
//   PauseMenu                  GamePauseMenuManager: Window/ResumeButton, RetryButton,
//                              MainMenuButton, BgmToggle, SoundFxToggle (switches), GameVolumeSlider,
//                              CameraSensitivitySlider
//   GameOverMenu               GameOverMenuManager: LevelCompletePopup (RewardCash, NextButton,
//                              RetryButton, MainMenuButton), LevelCollectRewardPopup
//                              (CollectRewardCash, CollectButton), LevelFailPopup (RetryButton,
//                              MainMenuButton), RateUsPrompt (AskRateUs: RateButton, LaterButton)
//   LoadingMenu                LoadingSlider, LoadingProgressText
#include "state/player_data.h"

namespace engine {
class World;
}
class HudMenuManager;

namespace content {

/// Builds the HUD of map `map` (its objective texts, pictures and sounds); the caller wires the
/// spawner, the environment and the level loader.
HudMenuManager& buildLevelHud(engine::World& world, int map);

} // namespace content
