#pragma once
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
class RectTransform;
class Toggle;
struct Sprite;
} // namespace engine

/// What owns a SwitchToggle: the settings popup of the main menu or the level's pause menu.
/// Both live above this folder, so the switch reaches them through this interface.
class SwitchToggleOwner : public engine::Component {
public:
    /// The switch `toggle` has just been set to `value`.
    virtual void ChangeBGM(bool value, engine::Toggle& toggle) = 0;
};

/// The animated on/off switch: the handle slides to the mirrored side when on and back when
/// off (0.4 s, back-in-out, in unscaled time so that it also moves while the game is paused),
/// the background and handle pictures follow, and the owner hears of every change.
/// Exactly one of settingsPopup and gamePauseMenuManager is set.
class SwitchToggle : public engine::Component {
public:
    engine::Ref<SwitchToggleOwner> settingsPopup;
    engine::Ref<SwitchToggleOwner> gamePauseMenuManager;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::RectTransform> uiHandleRectTransform;
    /// Element 0 off, element 1 on.
    std::array<std::shared_ptr<const engine::Sprite>, 2> backgroundSprites;
    std::array<std::shared_ptr<const engine::Sprite>, 2> handleSprites;

    /// The handle's parent's image and the handle's own, found when the switch starts.
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> handleImage;
    /// The handle's anchored position when the switch started (canvas units).
    engine::Vec2 handlePosition{0.0f};

    static constexpr float kSlideSeconds = 0.4f;

    void start() override;
    void onDestroy() override;

    void OnSwitch(bool on);

private:
    engine::ListenerId m_listener;
};
