// The small components: the frame-time overlay, the item reveal and the special offer.
#include <gtest/gtest.h>

#include "meta/fps_display.h"
#include "meta/shop_item_controller.h"
#include "platform/core/display.h"
#include "platform/ui/button.h"
#include "platform/ui/immediate_gui.h"
#include "platform/visual/animator.h"
#include "tests/meta/rewards_fixture.h"

using namespace rewardstest;
using engine::Object;

namespace {
// Adds nothing to the rewards fixture; it only gives these tests a suite name of their own.
class Extras : public RewardsTest {};
} // namespace

TEST_F(Extras, TheFrameTimeOverlayShowsOnlyWithItsOptionAndScalesWithTheScreen) {
    start();
    EXPECT_FALSE(at("FPSDisplay").activeSelf()) << "off without --fps";
    EXPECT_TRUE(world().service<engine::ImmediateGui>().labels().empty());

    // The option is static, so it is set before the overlay is added and put back after the
    // frames, or later tests would see the overlay too.
    FPSDisplay::enabledByOption = true;
    world().service<engine::Display>().setSize(1920, 1080);
    // With the time scale at 0 the overlay has a pause to end when it starts.
    world().time().setTimeScale(0.0f);
    Object& o = world().createObject("Overlay");
    o.addComponent<FPSDisplay>();
    run().frames(60);
    FPSDisplay::enabledByOption = false;
    EXPECT_EQ(world().time().timeScale(), 1.0f) << "starting it ends a pause";
    const auto& labels = world().service<engine::ImmediateGui>().labels();
    ASSERT_EQ(labels.size(), 1u);
    // The sizes follow the 1080 height: 21 is a fiftieth of it, 21.6, cut to a whole number, and
    // 108 is a tenth.
    EXPECT_EQ(labels[0].rect.height, 21);
    EXPECT_EQ(labels[0].rect.width, 1920);
    EXPECT_EQ(labels[0].style.fontSize, 108);
    EXPECT_EQ(labels[0].text, "16.6 ms (60 fps)") << "the average from 0 nears 16.7 ms within a second";
    // 0.05 s is 50 ms, and 1 / 0.05 gives 20 frames a second.
    EXPECT_EQ(FPSDisplay::FormatFrameTime(0.05f), "50.0 ms (20 fps)");
}

TEST_F(Extras, ItemsAppearBehindAFlashAndTheOfferOpensOnce) {
    start();
    Object& dimmer = world().createObject("Dimmer");
    auto& animator = dimmer.addComponent<engine::Animator>();
    // Both the dimmer and the item start hidden, so BuyItems has to switch each on. The animator
    // is added while its object is still active.
    dimmer.setActive(false);
    Object& item = world().createObject("Tractor");
    item.setActive(false);
    auto& shop = world().createObject("Shop").addComponent<ShopItemController>();
    shop.shopItem = {engine::Ref<Object>(item)};
    shop.dimmer = engine::Ref<Object>(dimmer);
    shop.BuyItems();
    EXPECT_TRUE(dimmer.activeSelf());
    EXPECT_TRUE(item.activeSelf());
    ASSERT_FALSE(animator.triggersFired().empty());
    EXPECT_EQ(animator.triggersFired().back(), "Blink");
    // Just past the 2 s of the flash: the dimmer goes, the item stays.
    runSeconds(2.1);
    EXPECT_FALSE(dimmer.activeSelf()) << "the flash ends 2 s later";
    EXPECT_TRUE(item.activeSelf());

    const std::string offer = menutest::kStart + "/SpecialOffer";
    press(offer + "/Hostess");
    EXPECT_TRUE(shown(offer + "/OfferPopup"));
    EXPECT_FALSE(shown(offer + "/OfferIsAvailable"));
    EXPECT_TRUE(get<engine::Button>(offer + "/Hostess").onClick.empty()) << "the host opens it no more";
    // Taken before the button is pressed, so the difference covers the whole path: the press logs
    // its line, the ad runs, and the payment is checked after it closes.
    const float cash = record().playerCash;
    press(offer + "/OfferPopup/WantOfferButton");
    EXPECT_TRUE(logged("Need Ad Implementation"));
    runSeconds(15.2);
    world().service<engine::Ads>().closeAd();
    EXPECT_FLOAT_EQ(record().playerCash - cash, 500.0f) << "the ad that follows pays the offer";
    // Declining hides the whole offer, not just its popup.
    press(offer + "/OfferPopup/DontWantButton");
    EXPECT_FALSE(at(offer).activeSelf());
}
