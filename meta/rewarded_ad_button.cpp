/*
 * Checks on each update whether a rewarded ad can be shown, and lets a click start one whose
 * callback runs the configured grant operation.
 */
#include "meta/rewarded_ad_button.h"

#include "ads/ads_manager.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void RewardedAdButton::update() {
    const AdsManager* ads = AdsManager::instance.get();
    show(ads != nullptr && ads->HasAdReady() && !ads->IsShowing());
}

void RewardedAdButton::show(bool ready) {
    const int state = ready ? 1 : 0;
    // The widgets are touched only when the state changes; the initial -1 matches neither state,
    // so the first call sets them.
    if (state == m_shown)
        return;
    m_shown = state;
    if (engine::Button* b = button.get())
        b->setInteractable(ready);
    if (engine::Text* t = caption.get())
        t->setText(ready ? readyCaption : kNoVideo);
}

void RewardedAdButton::OnClick_WatchAd() {
    AdsManager* ads = AdsManager::instance.get();
    if (ads == nullptr) {
        world().log().error("RewardedAdButton on \"" + object().path() +
                            "\": there is no advertising manager");
        return;
    }
    // Copied into the callback instead of capturing this, so the grant does not need the button to
    // outlive the ad.
    engine::Ref<engine::Component> target = grantTarget;
    const std::string operation = grantOperation;
    ads->ShowRewardedAd([target, operation] {
        if (engine::Component* c = target.get())
            engine::invokeOperation(*c, operation, {}, c->world().log());
    });
    // Blocks a second click until the next update checks again.
    show(false);
}
