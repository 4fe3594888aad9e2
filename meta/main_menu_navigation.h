#pragma once
// What the main menu's popups ask of its navigator. The navigator (MainMenuManager) lives
// above this folder; it derives from this class and fills it in.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/enums.h"

struct PlayerData;
class SettingsPopup;
class DailyRewardPopup;
class GiftPopup;
class LuckySpinPopup;
class FreeCashSocialPopup;
class ShareRewardPopup;
class RewardCollectorPopup;
class RateUsPopup;
class ExitMenuPopup;

class MainMenuNavigation : public engine::Component {
public:
    /// The live progress record; null when the scene runs without a controller.
    PlayerData* playerData = nullptr;

    engine::Ref<ExitMenuPopup> exitMenuPopup;
    engine::Ref<SettingsPopup> settingsPop;
    engine::Ref<DailyRewardPopup> dailyRewardPopup;
    engine::Ref<GiftPopup> giftPopup;
    engine::Ref<LuckySpinPopup> luckSpinPopup;
    engine::Ref<FreeCashSocialPopup> freeCashSocialPopup;
    engine::Ref<ShareRewardPopup> shareRewardPopup;
    engine::Ref<RewardCollectorPopup> rewardCollectorPopup;
    engine::Ref<RateUsPopup> rateUsPopup;

    virtual void ShowPopup(PopupNames popupName) = 0;
    virtual void ClosePopup() = 0;
    virtual void CloseAndOpenPreviousPopup() = 0;
    virtual void OnClick_HandleBackMenu() = 0;
    /// The top bar's cash display follows the record (TopBarMenuManager.Initilize).
    virtual void RefreshTopBar() = 0;
};
