/*
 * Flashes the dimmer while shop items are shown or hidden, and runs a special offer paid for by a
 * rewarded ad. Buying and selling share one flash that differs only in whether the items end up
 * visible. The offer moves from its two buttons to the panel, and from there to the ad or to being
 * declined.
 */
#include "meta/shop_item_controller.h"

#include "ads/ads_manager.h"
#include "meta/main_menu_navigation.h"
#include "meta/reward_payments.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/visual/animator.h"

void ShopItemController::flash(bool shown) {
    if (engine::Object* d = dimmer.get()) {
        // The dimmer is made active before the trigger is set, so that its animator is running
        // when Blink arrives.
        d->setActive(true);
        if (auto* animator = d->getComponent<engine::Animator>())
            animator->setTrigger("Blink");
    } else {
        world().log().error("ShopItemController on \"" + object().path() + "\" has no dimmer to flash");
    }
    for (const engine::Ref<engine::Object>& item : shopItem)
        if (engine::Object* o = item.get())
            o->setActive(shown);
    // Switches the dimmer off again after kDimmerSeconds; the flash itself never does.
    invoke<&ShopItemController::disableDimmer>(kDimmerSeconds);
    setEnabled(false);
}

void ShopItemController::BuyItems() {
    flash(true);
}

void ShopItemController::SellItems() {
    flash(false);
}

void ShopItemController::disableDimmer() {
    if (engine::Object* d = dimmer.get())
        d->setActive(false);
}

void SpecialOffer::onEnable() {
    for (engine::Ref<engine::Button>* b : {&offerIsAvailable, &hostess})
        if (engine::Button* button = b->get()) {
            button->object().setActive(true);
            button->onClick.add(*this, &SpecialOffer::ClickOnOffer);
        }
    if (engine::Object* o = offerPopup.get())
        o->setActive(false);
}

// Slides the offer to height 0 within a second, keeping x and z. The hostess stays visible but
// loses its listeners, so tapping it again does not reopen the panel.
void SpecialOffer::ClickOnOffer() {
    if (engine::Object* o = offerPopup.get())
        o->setActive(true);
    if (engine::Button* b = offerIsAvailable.get())
        b->object().setActive(false);
    const engine::Vec3 p = transform().position();
    engine::tweenMove(transform(), {p.x, 0.0f, p.z}, 1.0f);
    if (engine::Button* b = hostess.get())
        b->onClick.removeAll();
}

void SpecialOffer::OnClick_WantOffer() {
    world().log().info("Need Ad Implementation");
    AdsManager* ads = AdsManager::instance.get();
    if (ads == nullptr)
        return;
    // The ad finishes later, when the offer may be gone; the reference is then empty and nothing
    // is paid.
    engine::Ref<SpecialOffer> self(this);
    ads->ShowRewardedAd([self] {
        if (SpecialOffer* offer = self.get())
            PayCash(offer->world(), static_cast<float>(kOfferCash), offer->mainMenuManager.get(),
                    "SpecialOffer");
    });
}

void SpecialOffer::OnClick_DontWant() {
    if (engine::Button* b = offerIsAvailable.get())
        b->onClick.removeAll();
    const engine::Vec3 p = transform().position();
    engine::tweenMove(transform(), {p.x, -100.0f, p.z}, 0.0f);
    object().setActive(false);
}
