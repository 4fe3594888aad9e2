// The reward popups over the game's own menu: counters, payments, saves, and the edge cases
// of the gift, the lucky spin, the calendar and the social pages.
#include <gtest/gtest.h>

#include "content/game/game_assets.h"
#include "meta/daily_reward_popup.h"
#include "meta/free_cash_social_popup.h"
#include "meta/gift_popup.h"
#include "meta/lucky_spin_popup.h"
#include "meta/picker_wheel.h"
#include "meta/share_reward_popup.h"
#include "meta/word_ids.h"
#include "platform/core/files.h"
#include "platform/kits/localization.h"
#include "platform/kits/timer_buttons.h"
#include "platform/os/url_opener.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/meta/rewards_fixture.h"

using namespace rewardstest;
using engine::Object;
using std::chrono::seconds;

namespace {

// The popups are reached through the navigator on each call, because several tests build a new
// world and a kept reference would point into the old one.
class RewardPopups : public RewardsTest {
protected:
    GiftPopup& gift() { return *nav().giftPopup; }
    LuckySpinPopup& spin() { return *nav().luckSpinPopup; }
    engine::TimerButtons& timers() { return world().service<engine::TimerButtons>(); }
};

} // namespace

TEST_F(RewardPopups, GiftClaimsByCounterAndCountdown) {
    // (counter, countdown expired) -> counter after a claim, cash paid
    struct Case {
        int counter;
        bool expired;
        int after;
        float paid;
    };
    // With more than one gift left a claim pays even while the countdown runs: 3 becomes 2. The
    // last gift also needs an expired countdown, so 1 running stays 1 and 1 expired becomes 0. A
    // count of 0 or below pays nothing, as -2 shows even with the countdown expired.
    for (const Case c : {Case{3, false, 2, 100}, Case{2, true, 1, 100}, Case{1, true, 0, 100},
                         Case{1, false, 1, 0}, Case{0, false, 0, 0}, Case{-2, true, -2, 0}}) {
        SCOPED_TRACE(std::to_string(c.counter) + (c.expired ? " expired" : " running"));
        writeSave([&](PlayerData& d) { d.giftCounter = c.counter; });
        newWorld();
        world().preferences().deleteAll(); // each case meets the countdown for the first time
        clock = nullptr;
        start();
        open("GiftButton");
        // The first opening finds the countdown expired (a first use); run it unless asked not to.
        if (!c.expired) {
            // A press with no callback starts the countdown without claiming anything, so the gift
            // counter and the cash are still untouched.
            timers().press(static_cast<int>(TimerButtonIDs::HourlyGift), nullptr);
            gift().giftCounter = c.counter;
        }
        const float cash = record().playerCash;
        // Written straight into the popup just before the claim, so that the case starts from its
        // own number whatever the opening did to the counter.
        gift().giftCounter = c.counter;
        press(popup("GiftPopup") + "ClaimGiftButton");
        EXPECT_EQ(gift().giftCounter, c.after);
        EXPECT_FLOAT_EQ(record().playerCash - cash, c.paid);
        // A paying claim must reach the save file together with its counter; otherwise a restart
        // could bring the gift back or lose the cash.
        if (c.paid > 0) {
            EXPECT_EQ(readSave().giftCounter, c.after) << "saved at once";
            EXPECT_FLOAT_EQ(readSave().playerCash, record().playerCash);
        }
    }
}

TEST_F(RewardPopups, WatchedAdsAddUpToTheLimitOrCutTheWait) {
    // counter -> counter after the reward; with 0 the wait is cut by an hour instead
    for (const auto& [counter, after] :
         {std::pair{0, 0}, std::pair{4, 5}, std::pair{5, 5}, std::pair{9, 5}}) {
        start();
        open("LuckySpinButton");
        timers().press(static_cast<int>(TimerButtonIDs::LuckySpinWheel), nullptr); // the countdown runs
        // The popup and the player's record each hold the counter. Both are set alike here, and
        // the reward must leave them equal.
        spin().luckySpinCounter = counter;
        record().luckySpinCounter = counter;
        const double wait = timers().remainingSeconds(static_cast<int>(TimerButtonIDs::LuckySpinWheel));
        spin().OnClick_WatchAdForLuckySpin();
        // 5 is the limit: 4 rises to it, 5 stays, and 9 is brought down to it.
        EXPECT_EQ(spin().luckySpinCounter, after) << counter;
        EXPECT_EQ(record().luckySpinCounter, spin().luckySpinCounter);
        const double now = timers().remainingSeconds(static_cast<int>(TimerButtonIDs::LuckySpinWheel));
        // Only a counter of 0 shortens the wait, by 3600 s. In that case the counter stays at 0,
        // so a watched ad gives either a spin or a shorter wait, not both.
        EXPECT_NEAR(wait - now, counter == 0 ? 3600.0 : 0.0, 0.01) << counter;
        newWorld();
        clock = nullptr;
    }
}

TEST_F(RewardPopups, AClaimWhoseCountdownCannotBeStoredPaysNothing) {
    start();
    open("GiftButton");
    // This is the last gift, the kind of claim that depends on the countdown.
    ASSERT_EQ(gift().giftCounter, 1);
    const float cash = record().playerCash;
    // Armed right before the press, so that it hits the write made by the claim and none made
    // while opening the popup.
    engine::testhooks::failNextAtomicRename(true);
    press(popup("GiftPopup") + "ClaimGiftButton");
    // Disarmed again in case the press did not use it up, since the hook would otherwise break a
    // later write.
    engine::testhooks::failNextAtomicRename(false);
    EXPECT_EQ(gift().giftCounter, 1);
    EXPECT_FLOAT_EQ(record().playerCash, cash);
    EXPECT_TRUE(logged("the press is not counted"));
}

TEST_F(RewardPopups, TheWheelPaysItsPieceAndEndsWhenTheBackKeyClosesIt) {
    writeSave([](PlayerData& d) { d.luckySpinCounter = 3; });
    start();
    open("LuckySpinButton");
    PickerWheel& wheel = *spin().pickerWheel;
    // Eight pieces share the circle: 360 / 8 = 45 degrees. Half a piece is 22.5, and a quarter of
    // that is kept as padding on either side, which leaves 16.875.
    EXPECT_FLOAT_EQ(wheel.pieceAngle, 45.0f);
    EXPECT_FLOAT_EQ(wheel.halfPieceAngleWithPaddings, 16.875f);
    const float cash = record().playerCash;
    press(popup("LuckySpinPopup") + "SpinWheelButton");
    EXPECT_TRUE(wheel.IsSpinning());
    // Long enough for a full spin to come to rest by itself.
    runSeconds(8.2);
    EXPECT_FALSE(wheel.IsSpinning());
    // 15 turns less the landing angle (up to 7 pieces back): 113 to 120 pieces pass the pointer,
    // a tick for each, though the fastest frames turn a whole piece.
    EXPECT_GE(wheel.ticks(), 112);
    EXPECT_LE(wheel.ticks(), 121);
    EXPECT_EQ(plays(content::clip::kTick), static_cast<std::size_t>(wheel.ticks()));
    // One "Index: " line is logged for each spin that ends, so the count tells the two spins
    // apart.
    ASSERT_EQ(logCount("Index: "), 1);
    const float afterFirst = record().playerCash;

    press(popup("LuckySpinPopup") + "SpinWheelButton");
    EXPECT_TRUE(wheel.IsSpinning());
    EXPECT_EQ(text(popup("LuckySpinPopup") + "SpinWheelButton/Label"), "Spinning");
    EXPECT_FALSE(get<engine::Button>(popup("LuckySpinPopup") + "CloseButton").interactable());
    // Two seconds leave the wheel in the middle of its turn, unlike the first spin, which ran out.
    runSeconds(2);
    backKey(); // the close button is off, the back key is not
    EXPECT_FALSE(wheel.IsSpinning()) << "the spin ends when the popup closes";
    ASSERT_EQ(logCount("Index: "), 2);
    // The loop does not stop at a match, so the last line wins, and that is the second spin's. The
    // 8 skips the length of "Amount: ".
    int amount = -1;
    for (const engine::LogLine& l : world().log().lines())
        if (auto at = l.text.find("Amount: "); at != std::string::npos)
            amount = std::stoi(l.text.substr(at + 8));
    // Not strictly greater, because the wheel also has a piece that pays nothing.
    EXPECT_GE(afterFirst, cash);
    EXPECT_FLOAT_EQ(record().playerCash - afterFirst, static_cast<float>(amount));
    EXPECT_FLOAT_EQ(readSave().playerCash, record().playerCash);
    // Three spins less two: the spin cut short by the back key is used up and paid like the other.
    EXPECT_EQ(readSave().luckySpinCounter, 1);
    open("LuckySpinButton");
    // A spin ended by closing must not leave the button disabled at the next opening.
    EXPECT_TRUE(get<engine::Button>(popup("LuckySpinPopup") + "SpinWheelButton").interactable());
}

TEST_F(RewardPopups, LabelOverridesComeFromTheSecondOpeningAndOnlyForPiecesThere) {
    start();
    open("LuckySpinButton");
    const std::string piece0 = popup("LuckySpinPopup") + "PickerWheel/WheelCircle/Pieces/Piece0/Label";
    EXPECT_EQ(text(piece0), "Try Again") << "its own label the first time (the word for TryAgain)";
    backKey();
    // The language changes between the two openings, so the new words show which labels are
    // written again and which are kept.
    world().service<engine::Localization>().setCurrentLanguage(static_cast<int>(SupportedLanguages::German));
    open("LuckySpinButton");
    EXPECT_EQ(text(piece0), "Nochmal");
    EXPECT_EQ(text(popup("LuckySpinPopup") + "PickerWheel/WheelCircle/Pieces/Piece4/Label"), "Bus");
    EXPECT_EQ(text(popup("LuckySpinPopup") + "PickerWheel/WheelCircle/Pieces/Piece7/Label"), "Region");
    EXPECT_EQ(text(popup("LuckySpinPopup") + "PickerWheel/WheelCircle/Pieces/Piece1/Label"), "Cash")
        << "the other pieces keep the words they were drawn with";

    // A wheel of two pieces has no piece 4 or 7 to override.
    Object& o = engine::createUiObject(at("Canvas"), "SmallWheel");
    Object& circle = engine::createUiObject(o, "Circle");
    Object& pieces = engine::createUiObject(circle, "Pieces");
    // Switched off before the wheel is added, so that it does not wake until its circle, pieces
    // and template are set.
    o.setActive(false);
    auto& small = o.addComponent<PickerWheel>();
    small.wheelCircle = engine::Ref<Object>(circle);
    small.wheelPiecesParent = engine::Ref<Object>(pieces);
    // The template supplies what a piece needs here: a rectangle to be placed by and a child named
    // Label to carry the text.
    small.wheelPieceTemplate = engine::Template("Piece", [](engine::World& w) -> Object& {
        Object& p = w.createObject("Piece");
        engine::requireRect(p);
        engine::createUiObject(p, "Label").addComponent<engine::Text>();
        return p;
    });
    small.wheelPieces = {WheelPiece{.Label = "A", .Chance = 1}, WheelPiece{.Label = "B", .Chance = 1}};
    o.setActive(true);
    run().frames(1);
    // Two pieces share 360 degrees.
    EXPECT_FLOAT_EQ(small.pieceAngle, 180.0f);
    // Off and on again counts as the second opening, the one that brings the overrides. Piece 0
    // exists and gets its word, piece 1 keeps "B", and the absent pieces 4 and 7 are passed over.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(pieces.findChild("Piece0/Label")->getComponent<engine::Text>()->text(), "Nochmal");
    EXPECT_EQ(pieces.findChild("Piece1/Label")->getComponent<engine::Text>()->text(), "B");
}

TEST_F(RewardPopups, TheWeightedChoiceAndTheLandingAngle) {
    start();
    open("LuckySpinButton");
    PickerWheel& wheel = *spin().pickerWheel;
    wheel.wheelPieces = {WheelPiece{.Chance = 0}, WheelPiece{.Chance = 0}, WheelPiece{.Chance = 50},
                         WheelPiece{.Chance = 50}};
    // The pieces were replaced after the wheel had set itself up, so the running weights, the list
    // of non-zero pieces and the total are computed again here. They must agree with each other:
    // the weights become 0, 0, 50 and 100, the list holds 2 and 3, and the total is 100.
    double total = 0.0;
    wheel.nonZeroChancesIndices.clear();
    for (std::size_t i = 0; i < wheel.wheelPieces.size(); ++i) {
        total += wheel.wheelPieces[i].Chance;
        wheel.wheelPieces[i]._weight = total;
        if (wheel.wheelPieces[i].Chance > 0)
            wheel.nonZeroChancesIndices.push_back(static_cast<int>(i));
    }
    wheel.accumulatedWeight = total;
    // A fixed seed makes the redraw of a zero-chance piece repeatable.
    wheel.seedRandom(7);
    int counts[4] = {};
    // The values i / 2000 cover 0 up to just under 1 evenly, so two pieces of equal chance get
    // about 1000 each.
    for (int i = 0; i < 2000; ++i)
        ++counts[wheel.ChooseIndex(static_cast<double>(i) / 2000.0)];
    EXPECT_EQ(counts[0] + counts[1], 0) << "zero chances are never chosen";
    EXPECT_NEAR(counts[2], 1000, 60);
    EXPECT_GE(wheel.ChooseIndex(0.0), 2) << "r = 0 lands on piece 0, which is drawn again";
    // Eight pieces: piece 2 lands between -106.875 and -73.125 degrees.
    wheel.pieceAngle = 45.0f;
    wheel.halfPieceAngleWithPaddings = 16.875f;
    // The middle of piece 2 is at -(2 * 45) = -90 degrees. The second argument runs from one
    // padded edge to the other: 0 gives -90 + 16.875 = -73.125, and 1 gives -90 - 16.875 =
    // -106.875.
    EXPECT_FLOAT_EQ(wheel.LandingAngle(2, 0.0f), -73.125f);
    EXPECT_FLOAT_EQ(wheel.LandingAngle(2, 1.0f), -106.875f);
}

TEST_F(RewardPopups, TheCalendarPaysEachDayItsValueAndDayOneThroughTheCollector) {
    start();
    open("DailyRewardButton");
    const std::string day = popup("DailyRewardPopup") + "CalendarPopup/Day";
    const float cash = record().playerCash;
    press(day + "1");
    EXPECT_EQ(nav().currentPopup, PopupNames::REWARD_COLLECTOR);
    // The cash is already there while the collector is open; closing it only leads back to the
    // calendar.
    EXPECT_FLOAT_EQ(record().playerCash - cash, 200.0f);
    press(popup("RewardCollectorPopup") + "CloseButton");
    EXPECT_EQ(nav().currentPopup, PopupNames::DAILY_REWARD);
    // Indexed by d - 2, because day 1 was claimed above. The first entry, 300, is day 2, and the
    // last, 200, is the eighth claim, which is day 1 again.
    const int values[] = {300, 400, 500, 600, 800, 1000, 200};
    for (int d = 2; d <= 8; ++d) {
        // The clock moves a whole day, and the short run after it gives the game time to notice
        // the change before the press.
        clock->advance(seconds(86400));
        runSeconds(1.1);
        const float before = record().playerCash;
        // After seven days the calendar starts over, so the eighth claim presses Day1 and goes
        // through the collector again.
        press(day + std::to_string(d > 7 ? 1 : d));
        EXPECT_FLOAT_EQ(record().playerCash - before, static_cast<float>(values[d - 2])) << d;
        EXPECT_EQ(nav().currentPopup, d > 7 ? PopupNames::REWARD_COLLECTOR : PopupNames::DAILY_REWARD) << d;
    }
    EXPECT_FLOAT_EQ(readSave().playerCash, record().playerCash);
    // Called directly, since the buttons pressed above only go from Day1 to Day7.
    nav().rewardCollectorPopup->CollectGold(0);
    nav().dailyRewardPopup->OnClick_Reward(9, "5");
    EXPECT_EQ(logCount("Reward is collected"), 8) << "a ninth day logs only its first three lines";
}

TEST_F(RewardPopups, EachSocialPagePaysOnceWhenThePlayerComesBack) {
    start();
    open("FreeCashButton");
    const float cash = record().playerCash;
    // The first tap hides the reward mark and saves the flag, but pays nothing yet; the payment
    // waits for the return to the game.
    press(popup("FreeCashSocialPopup") + "CompanyYoutubeButton");
    EXPECT_FALSE(shown(popup("FreeCashSocialPopup") + "CompanyYoutubeReward"));
    EXPECT_TRUE(readSave().isCompanyYoutubeClicked) << "the flag is saved before the page opens";
    // Losing the focus is the way out to the page, so the cash must not change here.
    world().setApplicationFocus(false);
    EXPECT_FLOAT_EQ(record().playerCash, cash);
    // The focus is reported twice in a row, and the first report must use up the pending reward.
    world().setApplicationFocus(true);
    world().setApplicationFocus(true);
    EXPECT_FLOAT_EQ(record().playerCash - cash, 150.0f) << "one return pays once";
    press(popup("FreeCashSocialPopup") + "CompanyYoutubeButton");
    world().setApplicationFocus(true);
    EXPECT_FLOAT_EQ(record().playerCash - cash, 150.0f) << "a second tap only opens the page";
    // Both taps asked for the page, so the flag blocks only the payment and not the link.
    EXPECT_EQ(world().service<engine::UrlOpener>().requests().size(), 2u);
    EXPECT_FLOAT_EQ(readSave().playerCash, record().playerCash);
}
