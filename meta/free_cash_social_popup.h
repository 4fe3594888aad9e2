#pragma once
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class ScrollRect;
class Text;
} // namespace engine

class MainMenuNavigation;
struct PlayerData;

/// The developer's social pages: opening each for the first time pays rewardCash once the
/// player is back in the game (the focus returns). Flags and cash are saved at once.
class FreeCashSocialPopup : public engine::Component {
public:
    /// The six social entries, in the order of the members below.
    enum Entry {
        CompanyYoutube,
        CompanyFacebook,
        CompanyInstagram,
        GameInstagram,
        CompanyTwitter,
        CompanyLinkedIn
    };

    engine::Ref<MainMenuNavigation> mainMenuManager;
    std::int32_t rewardCash = 150;
    engine::Ref<engine::Text> companyYoutubeReward, companyFacebookReward, companyInstagramReward,
        gameInstagramReward, companyTwitterReward, companyLinkedInReward, watchAdReward;
    engine::Ref<engine::Object> companyYoutubeRewardCashIcon, companyFacebookRewardCashIcon,
        companyInstagramRewardCashIcon, gameInstagramRewardCashIcon, companyTwitterRewardCashIcon,
        companyLinkedInRewardCashIcon, watchAdRewardCashIcon;
    engine::Ref<engine::ScrollRect> scrollRect;
    bool isRewardPending = false;
    /// The pages' addresses (configuration), by Entry. The video channel's carries
    /// "sub_confirmation=1"; the game's photo page is the company's.
    std::array<std::string, 6> pageUrls;

    void onEnable() override;
    void onApplicationFocus(bool hasFocus) override;

    void Initilize();
    void OnClick_CompanyYoutube();
    void OnClick_CompanyFacebook();
    void OnClick_CompanyInstagram();
    void OnClick_CompanyTwitter();
    void OnClick_CompanyLinkedIn();
    void OnClick_GameInstagram();
    /// The reward of the watch-ad entry: the rewarded ad wired to it calls this once watched.
    void OnClick_WatchAd();
    void OnClick_Close();

private:
    void visit(Entry entry);
    static bool& flag(PlayerData& data, Entry entry);
};
