#pragma once
// The game's one gateway to the advertising and consent kits: gathers consent when the game
// starts, initialises advertising once consent allows ad requests, keeps one rewarded video
// loaded, shows it on request and tells the reward listeners when the player has earned the
// reward. The first manager becomes `instance` and stays across scene loads; a later one
// removes itself.
//
// A loaded ad shows once: a show request that finds only a used ad (or none) logs
// "not show RewardedA ad". Either way the next ad is loaded 2 seconds after the request. The
// game's music and sounds pause while an ad is on the screen.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/kits/ads.h"

class AdsManager : public engine::Component {
public:
    static inline engine::Ref<AdsManager> instance;
    /// The one keyword of every ad request.
    static constexpr const char* kRequestKeyword = "farming";
    static constexpr float kReloadSeconds = 2.0f;

    /// The rewarded ad unit (configuration).
    std::string RewardedAdId = "desktop-rewarded-farm";
    /// The most recently loaded rewarded ad; it may have been shown already.
    std::shared_ptr<engine::RewardedAdHandle> rewardedAd;
    /// Reward listeners, called in order when an ad has been watched to its end.
    engine::Event<> OnUserEarnedRewardEvent;

    void awake() override;
    void start() override;

    void ShowRewardedAd();
    /// ShowRewardedAd with `grant` among the reward listeners for this show only, so that a
    /// watched ad pays the control that asked, once. False when no ad could be shown (then
    /// `grant` is never called).
    bool ShowRewardedAd(std::function<void()> grant);
    void RequestAndLoadRewardedAd();
    engine::AdRequest CreateAdRequest() const;
    void OnConsentInfoUpdated(std::optional<engine::ConsentError> error);

    /// A loaded ad that has not been shown.
    bool HasAdReady() const { return rewardedAd != nullptr && !rewardedAd->used(); }
    /// An ad is on the screen.
    bool IsShowing() const { return m_showing; }

private:
    void onFormDismissed(std::optional<engine::ConsentError> error);
    void onAdOpened();
    void onAdClosed();

    bool m_showing = false;
    std::vector<engine::ListenerId> m_oneShow;
    std::vector<engine::Ref<engine::AudioSource>> m_paused;
};
