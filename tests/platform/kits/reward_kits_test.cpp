// The reward kits: timers and the calendar under every move of the clocks, the localisation
// table, the share sheet, consent and rewarded ads.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/ads.h"
#include "platform/kits/daily_calendar.h"
#include "platform/kits/localization.h"
#include "platform/kits/share_sheet.h"
#include "platform/kits/timer_buttons.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/spy.h"

using namespace engine;
using std::chrono::seconds;

namespace {

// A fixed start, 20,075 days after the epoch, makes the results independent of the day the tests
// run. It is far enough along for a case to set the clock back ten days.
const Clock::TimePoint kStart = Clock::TimePoint{} + std::chrono::hours(24 * 365 * 55);

// Holds the world by pointer so that restart can replace it within a test while the folders stay.
// References to services belong to one world, so they must be fetched again after each restart.
class RewardKits : public ::testing::Test {
protected:
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("farm-kits-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(::getpid()));
    std::unique_ptr<World> world;
    // Owned by the world, and pointed at the new clock by each restart. It is null only before the
    // first one.
    ManualClock* clock = nullptr;

    RewardKits() {
        std::filesystem::remove_all(root);
        restart();
    }
    ~RewardKits() override {
        // The world goes first, so nothing it does while closing can leave files behind after the
        // folder is removed.
        world.reset();
        std::filesystem::remove_all(root);
    }
    /// The game started again on the same folders, with the clock where it was.
    void restart() {
        // The old clock is read and copied before the world is reset, because it goes with that
        // world. Copying the whole object carries over the boot clock too, so a restart of the
        // game is not a reboot of the device.
        Clock::TimePoint at = clock != nullptr ? clock->now() : kStart;
        auto next = std::make_unique<ManualClock>(at);
        if (clock != nullptr)
            *next = *clock;
        world.reset();
        WorldSettings s;
        s.folders = AppFolders::under(root.string());
        s.logEcho = false;
        s.logCapture = true;
        world = std::make_unique<World>(s);
        // The raw pointer is taken before the move on the next line empties next.
        clock = next.get();
        world->setClock(std::move(next));
    }
    TimerButtons& timers() {
        TimerButtons& t = world->service<TimerButtons>();
        t.configure(0, {.name = "HourlyGift", .lengthSeconds = 3600.0});
        return t;
    }
};

} // namespace

TEST_F(RewardKits, TimersFollowTheBootClockAndNeverExceedTheirLength) {
    struct Case {
        const char* what;
        std::function<void(ManualClock&, TimerButtons&)> move;
        double remaining;
    };
    // Each case starts from a timer pressed a moment ago, with 3600 s left. Advancing 600 s leaves
    // 3000, while shifting the wall clock alone leaves 3600. After a reboot the boot clock is no
    // longer comparable, so the wall clock decides: 1200 s on leaves 2400, but ten days back would
    // put the start in the future, so the full 3600 begins again. Taking off 60 hours stops at 0.
    const Case cases[] = {
        {"time passes", [](ManualClock& c, TimerButtons&) { c.advance(seconds(600)); }, 3000},
        {"the wall clock set forward", [](ManualClock& c, TimerButtons&) { c.shift(seconds(7200)); }, 3600},
        {"the wall clock set back", [](ManualClock& c, TimerButtons&) { c.shift(seconds(-7200)); }, 3600},
        {"a restart, then the wall clock runs on",
         [](ManualClock& c, TimerButtons&) {
             c.reboot();
             c.shift(seconds(1200));
         },
         2400},
        {"a restart with the wall clock set back: a start in the future restarts from now",
         [](ManualClock& c, TimerButtons&) {
             c.reboot();
             c.shift(seconds(-864000));
         },
         3600},
        {"60 hours off a one-hour timer", [](ManualClock&, TimerButtons& t) { t.removeTime(0, 60, 0, 0); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world and its TimerButtons, so each has to begin as a first use: the
        // stored starts are deleted, and slot 0 is configured under another name and then its own
        // again.
        world->preferences().deleteAll();
        TimerButtons& t = timers();
        t.configure(0, {.name = "Other", .lengthSeconds = 3600.0});
        t.configure(0, {.name = "HourlyGift", .lengthSeconds = 3600.0});
        std::string first;
        t.initialize(0, [&](std::string remaining) { first = std::move(remaining); });
        EXPECT_EQ(first, "00:00:00") << "expired at first use";
        bool expired = false;
        // A press on an expired timer reports true and starts the countdown again in the same
        // call.
        t.press(0, [&](bool e) { expired = e; });
        EXPECT_TRUE(expired);
        EXPECT_DOUBLE_EQ(t.remainingSeconds(0), 3600.0);
        c.move(*clock, t);
        EXPECT_NEAR(t.remainingSeconds(0), c.remaining, 1e-3);
        EXPECT_LE(t.remainingSeconds(0), 3600.0);
    }
}

TEST_F(RewardKits, TimerTextsAndStoredStartsOutliveTheRun) {
    // Hours are not carried over into days, part seconds are dropped and not rounded up, and a
    // negative time shows as zero.
    EXPECT_EQ(formatCountdown(100.0 * 3600.0), "100:00:00");
    EXPECT_EQ(formatCountdown(3599.9), "00:59:59");
    EXPECT_EQ(formatCountdown(-5.0), "00:00:00");
    TimerButtons& t = timers();
    t.initialize(0, nullptr);
    t.press(0, nullptr);
    clock->advance(seconds(1000));
    restart();
    TimerButtons& again = timers();
    // 3600 - 1000 leaves 2600 s, which is 43 minutes and 20 seconds. The start came from the
    // stored preferences, since this TimerButtons is a new one.
    EXPECT_EQ(again.remainingTimeText(0), "00:43:20");
    EXPECT_FALSE(again.isTimeExpired(0));
    // The flag starts as true so that finding false proves the callback wrote it.
    bool called = false, expired = true;
    again.press(0, [&](bool e) {
        called = true;
        expired = e;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(expired) << "a press while the countdown runs restarts nothing";
}

TEST_F(RewardKits, APressWhoseRestartCannotBeStoredIsNotCounted) {
    TimerButtons& t = timers();
    t.initialize(0, nullptr);
    const auto before = t.start(0);
    // Makes the next file replacement fail, and with it the storing of the new start. The hook is
    // switched off after the press so that it cannot reach later writes.
    testhooks::failNextAtomicRename(true);
    bool called = false;
    t.press(0, [&](bool) { called = true; });
    testhooks::failNextAtomicRename(false);
    // The callback is not called at all, not even with false, so a caller that pays inside it pays
    // nothing.
    EXPECT_FALSE(called);
    EXPECT_TRUE(t.isTimeExpired(0)) << "still expired: the next press may pay";
    EXPECT_EQ(t.start(0)->format(), before->format());
}

TEST_F(RewardKits, TheCalendarWaitsADayByTheBootClockAndStartsOverAfterTheLastDay) {
    DailyCalendar& cal = world->service<DailyCalendar>();
    std::vector<CalendarDay> days;
    for (int v : {200, 300, 400})
        days.push_back({std::to_string(v)});
    cal.configure({.days = days});
    std::vector<std::pair<int, std::string>> claims;
    cal.setClaimListener([&](int d, std::string v) { claims.emplace_back(d, v); });
    Object& canvas = createCanvas(*world);
    cal.initialize();
    cal.loadCalendarPopup(canvas, days);
    EXPECT_TRUE(cal.isRewardAvailable()) << "day 1 at once";
    // Only the current day can be claimed, and that is still day 1.
    EXPECT_FALSE(cal.claim(2));
    ASSERT_TRUE(cal.claim(1));
    // The claim stores the next day and the time at once, so stopping the game right after it
    // cannot give day 1 twice.
    EXPECT_EQ(world->preferences().getInt(DailyCalendar::kCurrentDayKey), 2);
    EXPECT_TRUE(world->preferences().hasKey(DailyCalendar::kSavedTimeKey));
    EXPECT_EQ(canvas.findChild("Day1/State")->getComponent<Text>()->text(), "Claimed");
    EXPECT_EQ(canvas.findChild("Day2/State")->getComponent<Text>()->text(), "24:00:00");
    EXPECT_FALSE(canvas.findChild("Day2")->getComponent<Button>()->interactable());

    // shift moves the wall clock alone, while advance below also moves the boot clock, which is
    // the one the wait is measured by.
    clock->shift(seconds(86400));
    EXPECT_FALSE(cal.claim(2)) << "setting the wall clock forward does not open the next day";
    clock->advance(seconds(86400));
    ASSERT_TRUE(cal.claim(2));
    // The day passes before the restart, so the new calendar has to work out from the stored time
    // that day 3 is already open.
    clock->advance(seconds(86400));
    restart();
    DailyCalendar& again = world->service<DailyCalendar>();
    // A new world has a new calendar without days or a listener, so both are set again before it
    // initializes.
    again.configure({.days = days});
    again.setClaimListener([&](int d, std::string v) { claims.emplace_back(d, v); });
    again.initialize();
    EXPECT_EQ(again.currentDay(), 3);
    ASSERT_TRUE(again.claim(3));
    EXPECT_EQ(again.currentDay(), 1) << "day 1 again after the last day";
    // The refused claims left no entry, and the listener heard each day once with its value.
    const std::vector<std::pair<int, std::string>> expected{{1, "200"}, {2, "300"}, {3, "400"}};
    EXPECT_EQ(claims, expected);

    // With the wait over, failed storing is the only reason left for the refusal below.
    clock->advance(seconds(86400));
    testhooks::failNextAtomicRename(true);
    EXPECT_FALSE(again.claim(1)) << "a claim that cannot be stored pays nothing";
    testhooks::failNextAtomicRename(false);
    EXPECT_EQ(claims.size(), 3u);
    EXPECT_EQ(again.currentDay(), 1);
}

TEST_F(RewardKits, LocalizationReadsItsTableAndRemembersTheLanguage) {
    const std::vector<LocalizationLanguage> languages{{10, "English", "en"}, {14, "French", "fr"}};
    // French comes before English here, the reverse of the language list, so columns must be
    // matched by their heading and not by position. The line starting with # is skipped.
    const std::string table = "# a note\nWordIDs\tFrench\tEnglish\nYesID\tOui\tYes\nNoID\tNon\tNo\n";
    Localization& kit = world->service<Localization>();
    std::string error;
    // The order of the names passed in sets the word indices: YesID is 0 and NoID is 1, whatever
    // the order of the lines in the table.
    ASSERT_TRUE(kit.load(table, {"YesID", "NoID"}, languages, error)) << error;
    EXPECT_EQ(kit.text(0), "Yes");
    EXPECT_EQ(kit.text(1, 14), "Non");
    EXPECT_EQ(kit.textByName("NoID"), "No");
    EXPECT_EQ(kit.textByName("MaybeID"), "");

    Object* labelObject = nullptr;
    {
        World::BuildScope scope(*world); // as a scene is built: the word is set before it wakes
        Object& canvas = createCanvas(*world);
        labelObject = &createUiObject(canvas, "Label");
        labelObject->addComponent<Text>();
        labelObject->addComponent<LocalizedText>().wordName = "YesID";
    }
    Object& label = *labelObject;
    EXPECT_EQ(label.getComponent<Text>()->text(), "Yes");
    ASSERT_TRUE(kit.setCurrentLanguage(14));
    // A label that already exists takes the new language at once, without a frame being run.
    EXPECT_EQ(label.getComponent<Text>()->text(), "Oui");
    EXPECT_FALSE(kit.setCurrentLanguage(99));

    restart();
    Localization& again = world->service<Localization>();
    ASSERT_TRUE(again.load(table, {"YesID", "NoID"}, languages, error));
    // The language was stored when it was set, so the new world picks it up without a call to
    // setCurrentLanguage.
    EXPECT_EQ(again.currentLanguage(), 14);

    // Each table breaks one rule: a missing column, a missing word, an empty cell, and a word that
    // is not in the list.
    const struct {
        const char* table;
        const char* fault;
    } bad[] = {
        {"WordIDs\tEnglish\nYesID\tYes\nNoID\tNo\n", "no column for French"},
        {"WordIDs\tEnglish\tFrench\nYesID\tYes\tOui\n", "no line for NoID"},
        {"WordIDs\tEnglish\tFrench\nYesID\tYes\t\nNoID\tNo\tNon\n", "YesID has no French text"},
        {"WordIDs\tEnglish\tFrench\nYesID\tYes\tOui\nNoID\tNo\tNon\nSoID\tSo\tAlors\n",
         "unknown word \"SoID\""},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(again.load(b.table, {"YesID", "NoID"}, languages, error));
        EXPECT_NE(error.find(b.fault), std::string::npos) << error;
        // A table is taken over only when all of it is valid. The answer is still the French one,
        // so a failed load leaves both the old texts and the language alone.
        EXPECT_EQ(again.text(1), "Non") << "the table in use stays";
    }
}

TEST_F(RewardKits, TheShareSheetWritesToTheDesktopFolderOrSaysWhyNot) {
    HeadlessRunner run(*world, 0.05f);
    ShareSheet& sheet = world->service<ShareSheet>();
    const std::filesystem::path picture = root / "cache" / "Varnel.png";
    std::filesystem::create_directories(picture.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the picture is
    // complete on disk before it is shared.
    std::ofstream(picture) << "png";
    std::vector<std::pair<ShareResult, std::string>> results;
    auto record = [&](ShareResult r, std::string t) { results.emplace_back(r, t); };

    sheet.share({.filePath = picture.string(),
                 .subject = "Varnel",
                 .text = "Beat me\n",
                 .url = "https://x.test/?id=a"},
                record);
    // share only opens the popup. The result comes when a target is chosen or the sheet is
    // cancelled.
    ASSERT_NE(sheet.popup(), nullptr);
    EXPECT_NE(sheet.popup()->findChild("Window/DesktopFolder"), nullptr);
    sheet.chooseDesktopFolder();
    EXPECT_TRUE(std::filesystem::exists(root / "desktop" / "Varnel.png"));
    // The text already ends with a line break, so the address follows on the next line with no
    // blank one between.
    EXPECT_EQ(*readFileText(root / "desktop" / "Varnel.txt"), "Beat me\nhttps://x.test/?id=a\n");

    sheet.share({.subject = "Varnel", .text = "Beat me\n"}, record);
    sheet.chooseClipboard();
    EXPECT_EQ(sheet.clipboardText(), "Beat me\n");
    // The missing picture comes to light only when the folder is chosen, so the result is
    // NotShared but still names that target. A cancel below names none.
    sheet.share({.filePath = (root / "missing.png").string(), .subject = "Varnel"}, record);
    sheet.chooseDesktopFolder();
    sheet.share({}, record);
    sheet.cancel();
    const std::vector<std::pair<ShareResult, std::string>> expected{{ShareResult::Shared, "DesktopFolder"},
                                                                    {ShareResult::Shared, "Clipboard"},
                                                                    {ShareResult::NotShared, "DesktopFolder"},
                                                                    {ShareResult::NotShared, ""}};
    EXPECT_EQ(results, expected);
}

TEST_F(RewardKits, ConsentFormIsAskedOnceAndEachFailureAllowsNoAds) {
    // One run through consent: the outcome to simulate, which of the two callbacks should report
    // an error, and whether ads may be requested at the end.
    struct Case {
        ConsentOutcome outcome;
        bool updateError;
        bool formError;
        bool canRequest;
    };
    for (const Case c :
         {Case{ConsentOutcome::Ok, false, false, true}, Case{ConsentOutcome::UpdateError, true, false, false},
          Case{ConsentOutcome::FormError, false, true, false},
          Case{ConsentOutcome::NoAds, false, false, false}}) {
        // The answer of the previous case is remembered in the preferences and would keep the form
        // from showing, so it is deleted before the new world starts.
        world->preferences().deleteAll();
        restart();
        // Made inside the loop because a runner belongs to one world, and restart has just
        // replaced it.
        HeadlessRunner run(*world, 0.05f);
        Consent& consent = world->service<Consent>();
        consent.setOutcome(c.outcome);
        std::optional<ConsentError> update, form;
        bool dismissed = false;
        // The form may only be asked for once the update has succeeded, so it is requested inside
        // the update's callback. An update error therefore ends the run with no form and no form
        // error.
        consent.requestConsentInfoUpdate({}, [&](std::optional<ConsentError> e) {
            update = e;
            if (!e)
                consent.loadAndShowConsentFormIfRequired([&](std::optional<ConsentError> f) {
                    form = f;
                    dismissed = true;
                });
        });
        run.frames(2);
        EXPECT_EQ(update.has_value(), c.updateError);
        if (!c.updateError && !c.formError) {
            ASSERT_TRUE(consent.isFormShowing());
            // Declining does not by itself rule out ads: the Ok case may still request them, while
            // NoAds may not after the same answer.
            consent.decline();
        }
        run.frames(2);
        EXPECT_EQ(form.has_value(), c.formError);
        EXPECT_EQ(consent.canRequestAds(), c.canRequest);
    }
    // Remembered: no form the next time.
    restart();
    HeadlessRunner run(*world, 0.05f);
    Consent& consent = world->service<Consent>();
    bool dismissed = false;
    // The remembered answer is the decline from the last case of the loop, and no outcome is set
    // on this new Consent. So the form's callback comes without a form, and ads are allowed but
    // not personalized.
    consent.requestConsentInfoUpdate(
        {}, [&](auto) { consent.loadAndShowConsentFormIfRequired([&](auto) { dismissed = true; }); });
    run.frames(3);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(consent.isFormShowing());
    EXPECT_TRUE(consent.canRequestAds());
    EXPECT_FALSE(consent.personalized());
}

TEST_F(RewardKits, ARewardedAdPaysOnlyWhenWatchedToTheEndAndShowsOnce) {
    // Four frames make a second. Three frames after a load are 0.75 s, too early, and two more
    // make 1.25 s, past the one second it takes.
    HeadlessRunner run(*world, 0.25f);
    Ads& ads = world->service<Ads>();
    ads.initialize([](auto) {});
    std::vector<std::shared_ptr<RewardedAdHandle>> loaded;
    auto load = [&] {
        ads.loadRewardedAd(
            "unit", AdRequestBuilder().addKeyword("farm").build(),
            [&](std::shared_ptr<RewardedAdHandle> ad, std::optional<AdError>) { loaded.push_back(ad); });
    };
    load();
    run.frames(3);
    EXPECT_TRUE(loaded.empty()) << "a load takes a second";
    run.frames(2);
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_NE(loaded[0], nullptr);

    int earned = 0, opened = 0, closed = 0;
    loaded[0]->onAdFullScreenContentOpened.add([&] { ++opened; });
    loaded[0]->onAdFullScreenContentClosed.add([&] { ++closed; });
    ASSERT_TRUE(loaded[0]->show([&](Reward) { ++earned; }));
    // The scale stays at zero for the rest of the test, so the later loads and the second ad must
    // run on real time as well.
    world->time().setTimeScale(0.0f); // real time runs the ad
    run.frames(20);                   // 5 s
    ads.closeAd();
    EXPECT_EQ(earned, 0) << "closed early: nothing earned";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    // Closing early uses the ad up just as watching it does, so another try needs a new load.
    EXPECT_FALSE(loaded[0]->show([&](Reward) { ++earned; })) << "a used ad is not shown again";

    load();
    run.frames(5);
    ASSERT_EQ(loaded.size(), 2u);
    ASSERT_TRUE(loaded[1]->show([&](Reward) { ++earned; }));
    // 61 frames are 15.25 s, enough for the ad to reach its end. The reward is paid at that point
    // and does not wait for the ad to be closed.
    run.frames(61);
    EXPECT_EQ(earned, 1);
    EXPECT_NE(ads.adView(), nullptr) << "the ad stays until closed";
    ads.closeAd();

    // Both outcomes hand over a null ad, but only Fail comes with an error. A caller therefore has
    // to check the ad itself, since a missing error does not mean that there is one to show.
    for (const auto& [outcome, hasError] :
         {std::pair{AdLoadOutcome::Fail, true}, std::pair{AdLoadOutcome::Empty, false}}) {
        ads.setLoadOutcome(outcome);
        std::optional<AdError> error;
        bool called = false;
        std::shared_ptr<RewardedAdHandle> ad;
        ads.loadRewardedAd("unit", {}, [&](std::shared_ptr<RewardedAdHandle> a, std::optional<AdError> e) {
            called = true;
            ad = a;
            error = e;
        });
        run.frames(5);
        EXPECT_TRUE(called);
        EXPECT_EQ(ad, nullptr);
        EXPECT_EQ(error.has_value(), hasError);
    }
}
