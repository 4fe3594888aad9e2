// The start menu's buttons and its lucky-spin badge.
#include <cmath>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/kits/cross_promotion.h"

using namespace menutest;

namespace {

// The badge is measured by the difference of two angle readings, so a test does not depend on
// where the badge stood when the measurement began.
class StartMenu : public GameTest {
protected:
    /// The badge's turn about its forward axis, degrees in [0, 360).
    float badgeAngle() {
        return at(kStart + "/LuckySpinButton/LuckySpinBadge").transform().localEulerAngles().z;
    }
    /// How far the badge turns in `seconds`, forwards, degrees.
    float turnOver(double seconds) {
        const float before = badgeAngle();
        run().gameSeconds(seconds);
        // Adding 360 before the remainder keeps a turn past zero positive: from 350 to 30 degrees
        // gives 30 - 350 + 360 = 40. Whole turns are lost, so at 200 degrees a second the measured
        // time must stay below 1.8 s.
        return std::fmod(badgeAngle() - before + 360.0f, 360.0f);
    }
};

} // namespace

TEST_F(StartMenu, EveryButtonGoesThroughTheNavigator) {
    launch();
    struct Case {
        const char* button;
        bool screen;
        int value;
    };
    // The value is a MenuNames or a PopupNames number, and the flag tells which; the two enums
    // share one column as plain ints.
    const Case cases[] = {
        {"FarmerSelectionButton", true, static_cast<int>(MenuNames::FARMER_SELECTION_MENU)},
        {"MapSelectionButton", true, static_cast<int>(MenuNames::MAP_SELECTION)},
        {"DailyRewardButton", false, static_cast<int>(PopupNames::DAILY_REWARD)},
        {"GiftButton", false, static_cast<int>(PopupNames::GIFT)},
        {"ShareButton", false, static_cast<int>(PopupNames::SHARE_REWARD)},
        {"LuckySpinButton", false, static_cast<int>(PopupNames::LUCKY_SPIN_WHEEL)},
        {"FreeCashButton", false, static_cast<int>(PopupNames::FREECASH_SOCIAL)},
        {"RateUsButton", false, static_cast<int>(PopupNames::RATE_US)},
    };
    for (const Case& c : cases) {
        // Counted anew for each button, because going back or earlier cases may have added plays
        // of their own.
        const std::size_t clicks = plays(content::clip::kClick);
        press(kStart + "/" + c.button);
        EXPECT_EQ(plays(content::clip::kClick), clicks + 1) << c.button;
        if (c.screen) {
            EXPECT_EQ(static_cast<int>(nav().GetCurrentMenuName()), c.value) << c.button;
            // The main menu stays on the stack beneath the opened screen, which is what the way
            // back relies on.
            EXPECT_EQ(nav().GetMenusStack().size(), 2u);
        } else {
            EXPECT_TRUE(nav().IsPopupVisible()) << c.button;
            EXPECT_EQ(static_cast<int>(nav().currentPopup), c.value) << c.button;
            // The popup list is indexed by the PopupNames value, so this also checks that the
            // list's order agrees with the enum.
            EXPECT_TRUE(nav().popupList[static_cast<std::size_t>(c.value)]->activeSelf()) << c.button;
        }
        // The same back call leaves a screen or a popup. The next case presses a start menu button
        // again, so a failed return ends the test here.
        nav().OnClick_HandleBackMenu();
        ASSERT_EQ(nav().GetCurrentMenuName(), MenuNames::MAIN_MENU) << c.button;
        ASSERT_FALSE(nav().IsPopupVisible()) << c.button;
    }
}

TEST_F(StartMenu, TheCrossPromotionReportsHowItEnded) {
    launch();
    press(kStart + "/CrossPromotionButton");
    auto& promotion = world().service<engine::CrossPromotion>();
    ASSERT_TRUE(promotion.isShowing());
    // The two endings log different texts. Closing the list reports that nothing was chosen;
    // choosing a game reports the click and closes the list by itself.
    promotion.close();
    EXPECT_TRUE(world().log().contains("Not Clicked closed"));

    press(kStart + "/CrossPromotionButton");
    ASSERT_TRUE(promotion.isShowing());
    promotion.chooseGame(1);
    EXPECT_TRUE(world().log().contains("Custom Ads Clicked"));
    EXPECT_FALSE(promotion.isShowing());
}

TEST_F(StartMenu, TheBadgeStaysStillWithoutSpins) {
    // A negative count must behave like zero. The save is written before each new world launches,
    // so the start menu finds the count there.
    for (int spins : {0, -2}) {
        writeSave([&](PlayerData& d) { d.luckySpinCounter = spins; });
        newWorld();
        launch();
        EXPECT_FLOAT_EQ(turnOver(1.0), 0.0f) << spins;
    }
}

TEST_F(StartMenu, TheBadgeTurnsAtTwoHundredDegreesASecondWhileSpinsAreLeft) {
    writeSave([](PlayerData& d) { d.luckySpinCounter = 3; });
    launch();
    // 200 degrees a second for 0.5 s is 100 degrees; the tolerance of half a degree is 2.5 ms of
    // turning.
    EXPECT_NEAR(turnOver(0.5), 100.0f, 0.5f);
    EXPECT_NEAR(turnOver(1.25), 250.0f, 0.5f) << "on past the end of each repetition";

    // Coming back to the start menu runs its start-up again; the badge keeps one spin.
    press(kStart + "/MapSelectionButton");
    nav().OnClick_HandleBackMenu();
    // 0.25 s gives 50 degrees. A second spin stacked on the first by the return would show as a
    // larger turn.
    EXPECT_NEAR(turnOver(0.25), 50.0f, 0.5f);

    // The record is changed while the start menu is already open. Leaving and coming back runs the
    // start-up again, which is where the new count takes effect, in both directions.
    record().luckySpinCounter = 0;
    press(kStart + "/MapSelectionButton");
    nav().OnClick_HandleBackMenu();
    EXPECT_NEAR(turnOver(0.5), 0.0f, 0.01f) << "spent spins stop it";
    record().luckySpinCounter = 1;
    press(kStart + "/MapSelectionButton");
    nav().OnClick_HandleBackMenu();
    EXPECT_NEAR(turnOver(0.5), 100.0f, 0.5f);
}
