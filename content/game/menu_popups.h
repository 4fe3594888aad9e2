#pragma once
// The contents of the main menu's popups, built into the popup frames of the menu scene: each
// member of a popup's component directly under Canvas/Popups/<popup class>/Window/, named in
// upper camel case (LuckySpinCounterText), and each button after its operation without
// "OnClick_" plus "Button" (ClaimGiftButton):
//   SettingsPopup        BgmToggle, SoundFxToggle, MirrorToggle (switches with a Handle),
//                        GameVolumeSlider, CameraSensitivitySlider, ControlsTypeButton,
//                        ControlsTypeText, LayoutIndexText, NextLayoutButton, PreviousLayoutButton,
//                        ButtonControlLayout<n>, SteeringControlLayout<n>, TiltControlLayout<n>,
//                        ChangeControlSubPopup (ButtonsControl, SteeringControl, TiltControl),
//                        CurrentLocalizeLanguageText, LocalizeFlagImg, ChangeLanguageButton,
//                        ChangeLanguageSubPopup (a flag per language, named by it: English ...),
//                        CurrentQualityText, NextQualityButton, PreviousQualityButton,
//                        QualityMenu (MainButton, Low, Medium, High), ChangeConsentButton
//   DailyRewardPopup     CalendarPopup (the calendar kit's Day1 ... Day7)
//   RewardCollectorPopup CollectedAmountText
//   GiftPopup            GiftCounterText, NextGiftTime, ClaimGiftButton, WatchAdForGiftButton
//   LuckySpinPopup       LuckySpinCounterText, NextLuckySpinInfo, NextLuckySpinTime,
//                        SpinWheelButton, WatchAdForLuckySpinButton, PickerWheel (WheelCircle/Pieces)
//   FreeCashSocialPopup  <Entry>Button, <Entry>Reward, <Entry>RewardCashIcon for CompanyYoutube,
//                        CompanyFacebook, CompanyInstagram, GameInstagram, CompanyTwitter,
//                        CompanyLinkedIn, and WatchAdButton, WatchAdReward, WatchAdRewardCashIcon
//   ShareRewardPopup     ShareFillBar, ShareAvailableImg, ShareAndEarnText, AdFillBar,
//                        AdAvailableImg, ShareAndInviteButton, WatchAdButton
//   RateUsPopup          RateButton, CloseButton
// and Canvas/ExitPopup (ExitMenuPopup), the special offer on the start menu
// (Canvas/Screens/StartMenu/SpecialOffer) and the frame-time overlay (FPSDisplay).
#include <string>
#include <vector>

namespace engine {
class Object;
class World;
} // namespace engine

class MainMenuManager;

namespace content {

/// The pieces of the lucky-spin wheel: 8, chances adding up to 100, piece 0 "Try Again".
struct SpinPiece {
    const char* label;
    int amount;
    float chance;
};
const std::vector<SpinPiece>& luckySpinPieces();

/// The calendar's day values, day 1 first.
const std::vector<int>& dailyRewardValues();

/// The reward kits' settings for a run: the three countdowns (gift 1 h, spin 3 h, share 24 h,
/// each expired when first met), the calendar (the days above, 24 h apart) and the game's words.
void configureRewardKits(engine::World& world);

/// Fills the popups of the menu scene below `canvas` and wires them to `nav`.
void buildMenuPopups(engine::Object& canvas, MainMenuManager& nav);

} // namespace content
