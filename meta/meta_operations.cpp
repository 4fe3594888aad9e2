/*
 * Fills the engine's global operation registry with the meta-game's callable methods, so that a
 * button or a script can name one as text and have it run. Each entry joins a type name, an
 * operation name and a member function pointer; nothing is invoked here, and no component has to
 * exist yet. Names given to scene events or to RewardedAdButton::grantOperation have to match
 * these strings.
 */
#include "meta/meta_operations.h"

#include "meta/analytics_reporter.h"
#include "meta/ask_rate_us.h"
#include "meta/audio_manager.h"
#include "meta/daily_reward_popup.h"
#include "meta/free_cash_social_popup.h"
#include "meta/gift_popup.h"
#include "meta/language_flag_button.h"
#include "meta/lucky_spin_popup.h"
#include "meta/rewarded_ad_button.h"
#include "meta/settings_menu.h"
#include "meta/settings_popup.h"
#include "meta/share_reward_popup.h"
#include "meta/shop_item_controller.h"
#include "platform/core/operations.h"

void registerMetaOperations() {
    // The registry is shared and bound by reference, so the entries outlive this call; they would
    // be lost with a local copy.
    engine::OperationRegistry& r = engine::OperationRegistry::global();
    // The compiler checks the member pointer but not the two strings: renaming a method breaks the
    // build here, while changing a string breaks the content that uses it.
    r.add("AudioManager", "Play_MenuBackgroundMusic", &AudioManager::Play_MenuBackgroundMusic);
    r.add("AudioManager", "Play_BackgroundMusic", &AudioManager::Play_BackgroundMusic);
    r.add("AudioManager", "Stop_BackgroundMusic", &AudioManager::Stop_BackgroundMusic);
    r.add("AudioManager", "Play_ClickButtonSound", &AudioManager::Play_ClickButtonSound);
    r.add("AnalyticsReporter", "AddSecondaryEvent", &AnalyticsReporter::AddSecondaryEvent);
    r.add("AskRateUs", "OpenLink", &AskRateUs::OpenLink);
    r.add("AskRateUs", "CloseRateUs", &AskRateUs::CloseRateUs);

    using SP = SettingsPopup;
    // The class is spelled out as a template argument: for a method inherited from a base,
    // &SP::OnClick_Close has the type of a pointer to a base member, which does not mention SP.
    r.add<SP>("SettingsPopup", "OnClick_Close", &SP::OnClick_Close);
    r.add<SP>("SettingsPopup", "OnClick_ChangeControls", &SP::OnClick_ChangeControls);
    r.add<SP>("SettingsPopup", "OnClick_NextLayout", &SP::OnClick_NextLayout);
    r.add<SP>("SettingsPopup", "OnClick_PreviousLayout", &SP::OnClick_PreviousLayout);
    r.add<SP>("SettingsPopup", "OnClick_NextQuality", &SP::OnClick_NextQuality);
    r.add<SP>("SettingsPopup", "OnClick_PreviousQuality", &SP::OnClick_PreviousQuality);
    r.add<SP>("SettingsPopup", "OnClick_OpenChangeControlsSubPopup", &SP::OnClick_OpenChangeControlsSubPopup);
    r.add<SP>("SettingsPopup", "OnClick_ChangeLanguage", &SP::OnClick_ChangeLanguage);
    r.add<SP>("SettingsPopup", "OnClick_ChangeConsent", &SP::OnClick_ChangeConsent);
    // SettingsMenu::OnItemClick also calls this directly, with the chosen item's index as the
    // argument.
    r.add<SP>("SettingsPopup", "ChangeQuality", &SP::ChangeQuality);
    r.add<LanguageFlagButton>("LanguageFlagButton", "OnClick_Select", &LanguageFlagButton::OnClick_Select);
    // A main button wired to this name has a non-empty onClick, so SettingsMenu::awake adds no
    // listener of its own and one click toggles the menu once.
    r.add<SettingsMenu>("SettingsMenu", "ToggleMenu", &SettingsMenu::ToggleMenu);
    r.add<SettingsMenu>("SettingsMenu", "OnItemClick", &SettingsMenu::OnItemClick);
    // Takes no argument, unlike the menu's operation of the same name: the item passes on its own
    // index.
    r.add<SettingsMenuItem>("SettingsMenuItem", "OnItemClick", &SettingsMenuItem::OnItemClick);

    r.add<DailyRewardPopup>("DailyRewardPopup", "OnClick_Close", &DailyRewardPopup::OnClick_Close);
    r.add<RewardCollectorPopup>("RewardCollectorPopup", "OnClick_Close",
                                &RewardCollectorPopup::OnClick_Close);
    r.add<RewardCollectorPopup>("RewardCollectorPopup", "CollectGold", &RewardCollectorPopup::CollectGold);

    using GP = GiftPopup;
    r.add<GP>("GiftPopup", "OnClick_ClaimGift", &GP::OnClick_ClaimGift);
    r.add<GP>("GiftPopup", "OnClick_WatchAdForGift", &GP::OnClick_WatchAdForGift);
    r.add<GP>("GiftPopup", "OnClick_RemoveTime", &GP::OnClick_RemoveTime);
    // OnClick_Close is registered for several types; the type name in front keeps
    // GiftPopup.OnClick_Close apart from LuckySpinPopup.OnClick_Close.
    r.add<GP>("GiftPopup", "OnClick_Close", &GP::OnClick_Close);

    using LP = LuckySpinPopup;
    r.add<LP>("LuckySpinPopup", "OnClick_SpinWheel", &LP::OnClick_SpinWheel);
    r.add<LP>("LuckySpinPopup", "OnClick_WatchAdForLuckySpin", &LP::OnClick_WatchAdForLuckySpin);
    r.add<LP>("LuckySpinPopup", "OnClick_RemoveTime", &LP::OnClick_RemoveTime);
    r.add<LP>("LuckySpinPopup", "OnClick_Close", &LP::OnClick_Close);

    using FC = FreeCashSocialPopup;
    r.add<FC>("FreeCashSocialPopup", "OnClick_CompanyYoutube", &FC::OnClick_CompanyYoutube);
    r.add<FC>("FreeCashSocialPopup", "OnClick_CompanyFacebook", &FC::OnClick_CompanyFacebook);
    r.add<FC>("FreeCashSocialPopup", "OnClick_CompanyInstagram", &FC::OnClick_CompanyInstagram);
    r.add<FC>("FreeCashSocialPopup", "OnClick_CompanyTwitter", &FC::OnClick_CompanyTwitter);
    r.add<FC>("FreeCashSocialPopup", "OnClick_CompanyLinkedIn", &FC::OnClick_CompanyLinkedIn);
    r.add<FC>("FreeCashSocialPopup", "OnClick_GameInstagram", &FC::OnClick_GameInstagram);
    r.add<FC>("FreeCashSocialPopup", "OnClick_WatchAd", &FC::OnClick_WatchAd);
    r.add<FC>("FreeCashSocialPopup", "OnClick_Close", &FC::OnClick_Close);

    using SR = ShareRewardPopup;
    r.add<SR>("ShareRewardPopup", "OnClick_ShareAndInvite", &SR::OnClick_ShareAndInvite);
    r.add<SR>("ShareRewardPopup", "OnClick_WatchAd", &SR::OnClick_WatchAd);
    r.add<SR>("ShareRewardPopup", "OnClick_Close", &SR::OnClick_Close);
    r.add<RateUsPopup>("RateUsPopup", "OnClick_Close", &RateUsPopup::OnClick_Close);
    r.add<ExitMenuPopup>("ExitMenuPopup", "OnClick_ExitGame", &ExitMenuPopup::OnClick_ExitGame);

    using SI = ShopItemController;
    r.add<SI>("ShopItemController", "BuyItems", &SI::BuyItems);
    r.add<SI>("ShopItemController", "SellItems", &SI::SellItems);
    r.add<SI>("ShopItemController", "disableDimmer", &SI::disableDimmer);
    r.add<SpecialOffer>("SpecialOffer", "ClickOnOffer", &SpecialOffer::ClickOnOffer);
    r.add<SpecialOffer>("SpecialOffer", "OnClick_WantOffer", &SpecialOffer::OnClick_WantOffer);
    r.add<SpecialOffer>("SpecialOffer", "OnClick_DontWant", &SpecialOffer::OnClick_DontWant);
    // This starts the ad; the payout is a second call by name, made with the button's
    // grantOperation once the ad has been watched.
    r.add<RewardedAdButton>("RewardedAdButton", "OnClick_WatchAd", &RewardedAdButton::OnClick_WatchAd);
}
