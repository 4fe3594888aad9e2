#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/kits/share_sheet.h"
#include "state/enums.h"

namespace engine {
class Image;
class Text;
struct Sprite;
} // namespace engine

class MainMenuNavigation;

/// Shares a screenshot, a short text and the store page through the share kit; every
/// completed share pays rewardCash (saved at once) and closes the popup. The ShareReward
/// countdown only changes what the popup shows. When the picture cannot be taken or written,
/// the text and the address are shared alone.
class ShareRewardPopup : public engine::Component {
public:
    static constexpr const char* kPictureName = "Varnel.png";
    static constexpr const char* kSubject = "Varnel";
    static constexpr const char* kText = "Can you Beat my Score?\n";

    engine::Ref<MainMenuNavigation> mainMenuManager;
    std::int32_t rewardCash = 150;
    TimerButtonIDs shareRewardID = TimerButtonIDs::ShareReward;
    engine::Ref<engine::Image> shareFillBar;
    engine::Ref<engine::Image> shareAvailableImg;
    engine::Ref<engine::Text> shareAndEarnText;
    std::array<std::shared_ptr<const engine::Sprite>, 2> shareAvailableSprite;
    engine::Ref<engine::Image> adFillBar;
    engine::Ref<engine::Image> adAvailableImg;
    std::array<std::shared_ptr<const engine::Sprite>, 2> adAvailableSprite;
    bool isAdAvailable = false;
    bool isShareAvailable = false;
    /// The app's store page (configuration).
    std::string storePageUrl;

    void onEnable() override;

    void InitializeTime();
    void InitializeAdFill();
    void InitializeShareFill();
    void InitializationComplete(std::string remainingTime);
    void ClickResult(bool timeExpired);
    void OnClick_ShareAndInvite();
    engine::Routine TakeScreenshotAndShare();
    void OnSuccess_ShareCallBack(engine::ShareResult shareResult, std::string shareTarget);
    /// The reward of the watch-ad entry: the rewarded ad wired to it calls this once watched.
    void OnClick_WatchAd();
    void OnClick_Close();
};

/// The rate-us popup.
class RateUsPopup : public engine::Component {
public:
    engine::Ref<MainMenuNavigation> mainMenuManager;
    void OnClick_Close();
};

/// The exit confirmation of the start menu: its button quits the game.
class ExitMenuPopup : public engine::Component {
public:
    void OnClick_ExitGame();
};
