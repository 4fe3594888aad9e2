// The advertising manager over the consent and ads kits: consent failures, loads, the one
// show of a loaded ad, rewards only for an ad watched to its end, and the game's sound under it.
#include <gtest/gtest.h>

#include "meta/audio_manager.h"
#include "meta/rewarded_ad_button.h"
#include "platform/audio/audio_source.h"
#include "tests/meta/rewards_fixture.h"

using namespace rewardstest;

namespace {
class AdsTest : public RewardsTest {};
} // namespace

// Runs the same steps for three consent outcomes that end without advertising. The two errors must
// be logged, and NoAds has no error text to look for. In all three the ads kit is neither
// initialized nor asked for a first ad, so a show can only be refused and set off a reload, which
// fails as well.
TEST_F(AdsTest, EachConsentFailureLoadsNothingAndAShowOnlyReloads) {
    struct Case {
        engine::ConsentOutcome outcome;
        const char* error; // logged as an error, or empty
    };
    for (const Case c : {Case{engine::ConsentOutcome::UpdateError, "could not be brought up to date"},
                         Case{engine::ConsentOutcome::FormError, "could not be loaded"},
                         Case{engine::ConsentOutcome::NoAds, ""}}) {
        SCOPED_TRACE(c.error);
        newWorld();
        clock = nullptr;
        // The outcome has to be set before start, because the consent flow runs as part of
        // starting up.
        world().service<engine::Consent>().setOutcome(c.outcome);
        start(false);
        // Not every outcome brings up the form. Where it does, the flow waits for an answer, so
        // the test agrees to let it run to its end.
        if (world().service<engine::Consent>().isFormShowing())
            world().service<engine::Consent>().agree();
        runSeconds(3);
        EXPECT_FALSE(logged("Rewarded ad loaded."));
        EXPECT_FALSE(logged("Google Mobile Ads Initializing."));
        if (*c.error != '\0') {
            EXPECT_TRUE(logged(c.error));
        }
        int granted = 0;
        EXPECT_FALSE(ads().ShowRewardedAd([&] { ++granted; }));
        EXPECT_TRUE(logged("not show RewardedA ad"));
        // Long enough for the two-second wait before the reload and for the load to report its
        // failure.
        runSeconds(3.2);
        EXPECT_TRUE(logged(ads().RewardedAdId + "Rewarded ad failed to load with error: "))
            << "the load two seconds later fails: advertising never started";
        EXPECT_EQ(granted, 0);
    }
}

// Two counters follow two paths of one reward: granted counts the callback handed to a single
// show, listeners counts the event that any rewarded show raises. Three shows in turn cover an ad
// closed early, one watched to its end, and one without a callback.
TEST_F(AdsTest, AnAdPaysOnlyWhenWatchedToItsEndAndAUsedAdIsNotShownAgain) {
    start();
    ASSERT_TRUE(ads().HasAdReady());
    int granted = 0;
    int listeners = 0;
    ads().OnUserEarnedRewardEvent.add([&] { ++listeners; });
    ASSERT_TRUE(ads().ShowRewardedAd([&] { ++granted; }));
    // Adds 10 rather than 1, so a callback kept from this refused show would stand out in the
    // totals checked below.
    EXPECT_FALSE(ads().ShowRewardedAd([&] { granted += 10; }))
        << "the handle is used; the reload is not done";
    EXPECT_EQ(logCount("not show RewardedA ad"), 1);
    // Too short to earn the reward but longer than the reload needs, so the next ad is already
    // there when this one closes.
    runSeconds(5);
    world().service<engine::Ads>().closeAd();
    EXPECT_EQ(granted, 0) << "closed early";
    EXPECT_EQ(listeners, 0);
    EXPECT_TRUE(ads().HasAdReady()) << "reloaded 2 s after the request";

    ASSERT_TRUE(ads().ShowRewardedAd([&] { ++granted; }));
    runSeconds(15.2);
    world().service<engine::Ads>().closeAd();
    EXPECT_EQ(granted, 1) << "paid once, to the control that asked";
    EXPECT_EQ(listeners, 1);
    runSeconds(3);
    // A show without a callback is allowed. It raises the event, which takes listeners to 2, while
    // granted stays at 1 because the callback of the show before is not called again.
    ASSERT_TRUE(ads().ShowRewardedAd(nullptr));
    runSeconds(15.2);
    world().service<engine::Ads>().closeAd();
    EXPECT_EQ(granted, 1) << "a grant listens to its own show only";
    EXPECT_EQ(listeners, 2);
}

TEST_F(AdsTest, AFailedLoadLogsTheUnitFirstAndLeavesTheButtonWaiting) {
    start();
    // Set after start, so the first ad has loaded and can be shown. It is the reload set off by
    // that show which fails.
    world().service<engine::Ads>().setLoadOutcome(engine::AdLoadOutcome::Fail);
    ASSERT_TRUE(ads().ShowRewardedAd(nullptr));
    runSeconds(3.2);
    world().service<engine::Ads>().closeAd();
    EXPECT_TRUE(logged(ads().RewardedAdId + "Rewarded ad failed to load with error: No fill."));
    open("GiftButton");
    const std::string button = popup("GiftPopup") + "WatchAdForGiftButton";
    EXPECT_EQ(text(button + "/Label"), RewardedAdButton::kNoVideo);
    EXPECT_FALSE(get<engine::Button>(button).interactable());
    world().service<engine::Ads>().setLoadOutcome(engine::AdLoadOutcome::Ok);
    // Asks for the load directly, without the two-second wait that follows a show, so 1.2 seconds
    // are enough for it to arrive.
    ads().RequestAndLoadRewardedAd();
    runSeconds(1.2);
    EXPECT_TRUE(get<engine::Button>(button).interactable()) << "back after the next load";
    EXPECT_NE(text(button + "/Label"), RewardedAdButton::kNoVideo);
}

TEST_F(AdsTest, TheGamesSoundsPauseUnderAnAd) {
    start();
    engine::AudioSource& music = *AudioManager::instance->backgroundMusicAudioSource;
    ASSERT_TRUE(music.isPlaying());
    ASSERT_TRUE(ads().ShowRewardedAd(nullptr));
    // The pause is looked for one frame into the ad, whereas the music must be playing again as
    // soon as closeAd returns, with no frame in between.
    run().frames(1);
    EXPECT_FALSE(music.isPlaying());
    world().service<engine::Ads>().closeAd();
    EXPECT_TRUE(music.isPlaying());
}
