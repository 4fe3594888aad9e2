#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/enums.h"

namespace engine {
class Animator;
class MinimapRenderer;
class MinimapRoute;
class Slider;
class Text;
} // namespace engine
class DialogueSystem;
class HudMenuManager;

// The HUD's gameplay panel: the display pieces the field world writes to (minimap and route,
// field card, progress bar, info popup, dialogue panel, dimmer), the pause button and the
// harvester's cutter switch.
class GameplayMenuManager : public engine::Component {
public:
    engine::Ref<HudMenuManager> hudMenu;
    engine::Ref<engine::MinimapRenderer> minimap;
    engine::Ref<engine::MinimapRoute> minimapRoute;
    /// The field-information card: triggers "ShowFieldInfo" and "HideFieldInfo".
    engine::Ref<engine::Animator> fieldInfoAnim;
    engine::Ref<engine::Text> fieldOwnerNameText;
    engine::Ref<engine::Text> fieldTypeNameText;
    /// Task progress, 0 to 1.
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::Object> infoPopup;
    engine::Ref<engine::Text> inforPopupText;
    engine::Ref<DialogueSystem> dialogueSystem;
    /// A full-screen dimmer shown under some popups (its animator takes "Blink").
    engine::Ref<engine::Object> dimmer;
    HarvesterState harvesterState = HarvesterState::CutterOff;

    /// Stops the music and shows the pause menu.
    void OnClick_Pause();
    /// The cutter switch. Off to on: enables the driving buttons, hides the cutter button's
    /// hint, starts the engine and switches the cutter on; on to off switches the cutter off.
    /// The button is the harvester's only: without one it does nothing.
    void On_ClickHarvester();
    /// Wins the level: isPlayerWin, then the level end after `time` seconds.
    void GameOverComplete(int time);
};
