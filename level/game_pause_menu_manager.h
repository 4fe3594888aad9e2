#pragma once
#include "meta/switch_toggle.h"
#include "platform/core/ref.h"

namespace engine {
class Slider;
class Toggle;
} // namespace engine
class HudMenuManager;

// The pause menu: freezes the game and offers resume, retry, the main menu and the sound and
// camera settings, which it copies into the record and saves whenever it closes.
class GamePauseMenuManager : public SwitchToggleOwner {
public:
    engine::Ref<HudMenuManager> hudMenu;
    engine::Ref<engine::Toggle> bgmToggle;
    engine::Ref<engine::Toggle> soundFxToggle;
    /// 0 to 1.
    engine::Ref<engine::Slider> gameVolumeSlider;
    engine::Ref<engine::Slider> cameraSensitivitySlider;

    /// Time scale 0, then Initialization.
    void onEnable() override;
    /// However it is hidden: time scale 1, SetSound, save.
    void onDisable() override;

    /// The controls take the record's values.
    void Initialization();
    /// Hides the menu (time runs, the settings are kept and saved) and restarts the level music
    /// when the music switch is on: the pause button stopped it.
    void OnClick_Resume();
    void OnClick_Retry();
    void OnClick_MainMenu();
    /// The controls' values into the record; the music volume and the camera rig follow.
    void SetSound();
    /// A switch changed: music on or off (with the harvester's own sounds in a harvester
    /// level), or sound effects.
    void ChangeBGM(bool value, engine::Toggle& toggle) override;
};
