#pragma once
#include <array>
#include <memory>
#include <vector>

#include "meta/switch_toggle.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
class Object;
class Slider;
class Text;
class Toggle;
struct Sprite;
} // namespace engine

struct PlayerData;
class MainMenuNavigation;
class LanguageFlagButton;

/// The settings popup: music, sound effects and mirror switches, game volume and camera
/// sensitivity, the driving scheme and its layout, the graphics quality and the language.
/// Every choice but the language lives in the progress record and is saved when the popup
/// closes; the language is the localisation kit's.
class SettingsPopup : public SwitchToggleOwner {
public:
    engine::Ref<MainMenuNavigation> mainMenuManager;
    engine::Ref<engine::Object> changeControlSubPopup;
    engine::Ref<engine::Object> changeLanguageSubPopup;
    engine::Ref<engine::Toggle> bgmToggle;
    engine::Ref<engine::Toggle> soundFxToggle;
    engine::Ref<engine::Toggle> mirrorToggle;
    engine::Ref<engine::Image> controlsTypeButton;
    std::array<std::shared_ptr<const engine::Sprite>, 3> controlsTypeSprite;
    engine::Ref<engine::Text> controlsTypeText;
    engine::Ref<engine::Text> layoutIndexText;
    engine::Ref<engine::Object> nextLayoutBtn;
    engine::Ref<engine::Object> previousLayoutBtn;
    engine::Ref<engine::Image> buttonsControl;
    engine::Ref<engine::Image> steeringControl;
    engine::Ref<engine::Image> tiltControl;
    std::array<std::shared_ptr<const engine::Sprite>, 2> buttonsControlSprite;
    std::array<std::shared_ptr<const engine::Sprite>, 2> steeringControlSprite;
    std::array<std::shared_ptr<const engine::Sprite>, 2> tiltControlSprite;
    std::vector<engine::Ref<engine::Object>> buttonControlLayouts;
    std::vector<engine::Ref<engine::Object>> steeringControlLayouts;
    std::vector<engine::Ref<engine::Object>> tiltControlLayouts;
    std::int32_t buttonControlLayoutIndex = 0;
    std::int32_t steeringControlLayoutIndex = 0;
    std::int32_t tiltControlLayoutIndex = 0;
    engine::Ref<engine::Text> currentLocalizeLanguageText;
    engine::Ref<engine::Image> localizeFlagImg;
    std::array<std::shared_ptr<const engine::Sprite>, 15> localizeFlagSprite;
    std::array<engine::Ref<LanguageFlagButton>, 15> languageFlags;
    engine::Ref<engine::Text> currentQualityText;
    /// Position of the quality browse buttons. Each opening puts it on the level in force, so
    /// the browse buttons step from the quality the player sees applied.
    std::int32_t currentQualityIndex = 0;
    engine::Ref<engine::Slider> gameVolumeSlider;
    engine::Ref<engine::Slider> cameraSensitivitySlider;

    void onEnable() override;
    void onDisable() override;

    void OnClick_Close();
    void OnClick_ChangeControls(int type);
    void OnClick_NextLayout();
    void OnClick_PreviousLayout();
    void OnClick_ChangeLocalization(LanguageFlagButton& language);
    void OnClick_NextQuality();
    void OnClick_PreviousQuality();
    void OnClick_OpenChangeControlsSubPopup();
    void OnClick_ChangeLanguage();
    /// The player changes the advertising consent (the consent kit's form again).
    void OnClick_ChangeConsent();
    void ChangeQuality(int quality);
    void ChangeBGM(bool value, engine::Toggle& toggle) override;

    void Initialization();
    void InitilizeControls();
    void InitilizeQuality();
    void InitilizeLanguage();
    void InitilizeDynamicLocalization();
    void LayoutToggle(int index, const std::vector<engine::Ref<engine::Object>>& layouts);
    void SetSound();

private:
    PlayerData* record() const;
    std::string word(int id) const;
    void showLayout();
    void browseQuality(int index);
    /// The layout copy of the current scheme, brought into the scheme's layouts.
    std::int32_t& currentLayoutCopy();
    const std::vector<engine::Ref<engine::Object>>& currentLayouts() const;
};
