// The settings popup over the game's menu: quality, schemes and layouts, language, switches,
// the saved quality at start, and the rating prompt's answers.
#include <gtest/gtest.h>

#include "meta/ask_rate_us.h"
#include "meta/audio_manager.h"
#include "meta/quality_levels.h"
#include "meta/settings_popup.h"
#include "platform/os/url_opener.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "tests/meta/rewards_fixture.h"

using namespace rewardstest;

namespace {
// Adds the way into the popup and short paths to its widgets. A test has to call start() first,
// because openSettings() presses a button of the launched main menu and then gives the popup one
// frame to fill its texts.
class Settings : public RewardsTest {
protected:
    void openSettings() {
        press(menutest::kTopBar + "/SettingsButton");
        run().frames(1);
    }
    // Reaches the component itself, so that a test can pass values of its own choice, such as a
    // quality of 7.
    SettingsPopup& popupComponent() { return *nav().settingsPop; }
    // w("BgmToggle") is the popups root followed by "/SettingsPopup/Window/BgmToggle".
    std::string w(const std::string& member) { return popup("SettingsPopup") + member; }
};
} // namespace

TEST_F(Settings, TheSavedQualityIsAppliedAtStartAndTheBrowseButtonsStepFromIt) {
    // The save is written before start(), since the launch is what reads it and applies the level.
    writeSave([](PlayerData& d) { d.quality = Quality::Medium; });
    start();
    EXPECT_EQ(AppliedQualityLevel(world()), 3);
    openSettings();
    EXPECT_EQ(text(w("CurrentQualityText")), "Medium");
    // From Medium: High, Low, Medium, with their engine levels; the plain English words.
    const std::pair<const char*, int> steps[] = {{"High", 5}, {"Low", 0}, {"Medium", 3}};
    // Three steps from Medium go once round the ring and end on Medium again, so the step from
    // High to Low also proves the wrap.
    for (const auto& [name, level] : steps) {
        press(w("NextQualityButton"));
        EXPECT_EQ(text(w("CurrentQualityText")), name);
        EXPECT_EQ(AppliedQualityLevel(world()), level);
    }
    press(w("PreviousQualityButton"));
    EXPECT_EQ(text(w("CurrentQualityText")), "Low");
    // The quality menu shows the localised word; a value outside the three changes nothing.
    popupComponent().ChangeQuality(2);
    EXPECT_EQ(record().quality, Quality::High);
    // Both the record and the engine level must keep what ChangeQuality(2) left: High and level 5.
    popupComponent().ChangeQuality(7);
    EXPECT_EQ(record().quality, Quality::High);
    EXPECT_EQ(AppliedQualityLevel(world()), 5);
    press(w("CloseButton"));
    EXPECT_EQ(readSave().quality, Quality::High) << "saved once the popup is closed";
}

TEST_F(Settings, SchemesAndLayoutsWrapAndOutOfRangeRecordsComeBackIntoRange) {
    struct Case {
        ControlsType stored;
        int layout;
        const char* firstText; // layout text on opening
        bool browse;
    };
    // The first two cases are in range and differ only in that tilt has no layouts to browse. The
    // third has a scheme past the last value, 2, and the fourth a steering layout past the last
    // index, 1.
    for (const Case c :
         {Case{ControlsType::Buttons, 0, "Layout 1", true}, Case{ControlsType::Tilt, 0, "Layout 1", false},
          Case{static_cast<ControlsType>(5), 0, "Layout 1", true},
          Case{ControlsType::Steering, 7, "Layout 1", true}}) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        newWorld();
        // The old clock belonged to the world that newWorld() replaced. start() copies from any
        // clock that is not null, so the pointer has to be cleared first.
        clock = nullptr;
        start();
        // As a record from an older game (or a damaged one the reader let through) would hold.
        record().controlsType = c.stored;
        // Both fields are set after the launch and before the popup opens, so it is the popup that
        // meets the bad values and has to bring them into range.
        record().steeringControlLayoutIndex = c.layout;
        openSettings();
        EXPECT_EQ(text(w("LayoutIndexText")), c.firstText);
        EXPECT_EQ(shown(w("NextLayoutButton")), c.browse);
        const bool outside = static_cast<int>(c.stored) > 2 || c.layout > 1;
        // The log line has to appear for the two repaired records and stay away for the two good
        // ones.
        EXPECT_EQ(logged("SettingsPopup: the stored"), outside);
        EXPECT_GE(static_cast<int>(record().controlsType), 0);
        EXPECT_LE(static_cast<int>(record().controlsType), 2);
    }
    // The button scheme has three layouts: back from the first shows the last, on from the last
    // the first; the record follows.
    press(w("ControlsTypeButton"));
    // This goes on in the world of the last case, where steering was the scheme, so the buttons
    // have to be chosen first.
    press(w("ChangeControlSubPopup/ButtonsControl"));
    press(w("PreviousLayoutButton"));
    // The text counts from one and the record from zero: index 2 reads "Layout 3".
    EXPECT_EQ(text(w("LayoutIndexText")), "Layout 3");
    EXPECT_TRUE(shown(w("ButtonControlLayout3")));
    EXPECT_EQ(record().buttonControlLayoutIndex, 2);
    press(w("NextLayoutButton"));
    EXPECT_EQ(text(w("LayoutIndexText")), "Layout 1");
    // The argument is not the enum's own value: 3 selects tilt, while stored schemes run from 0 to
    // 2.
    popupComponent().OnClick_ChangeControls(3);
    EXPECT_EQ(record().controlsType, ControlsType::Tilt);
    EXPECT_FALSE(shown(w("NextLayoutButton")));
}

TEST_F(Settings, TheMusicSwitchActsAtOnceAndTheLanguageFollowsTheFlags) {
    start();
    openSettings();
    engine::AudioSource& music = *AudioManager::instance->backgroundMusicAudioSource;
    // Asserted first, because silence after the switch goes off proves nothing unless the music
    // was playing.
    ASSERT_TRUE(music.isPlaying());
    get<engine::Toggle>(w("BgmToggle")).setIsOn(false);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(record().isBackgroundMusicOn);
    get<engine::Toggle>(w("BgmToggle")).setIsOn(true);
    EXPECT_TRUE(music.isPlaying());

    press(w("ChangeLanguageButton"));
    press(w("ChangeLanguageSubPopup/Japanese"));
    EXPECT_EQ(text(w("CurrentLocalizeLanguageText")), "日本語");
    EXPECT_EQ(text(w("BgmLabel")), "音楽");
    EXPECT_TRUE(shown(w("ChangeLanguageSubPopup/Japanese/SelectedImg")));
    EXPECT_FALSE(shown(w("ChangeLanguageSubPopup/English/SelectedImg")));
    EXPECT_EQ(world().service<engine::UiSystem>().textLanguage(), "ja");
    // The choice is kept under its English name, while the UI system works with the code "ja".
    EXPECT_EQ(world().preferences().getString("LanguageSaveFile"), "Japanese");
    backKey();
    EXPECT_FALSE(shown(w("ChangeLanguageSubPopup"))) << "closing hides the sub-panels";
}

TEST_F(Settings, EitherRatingAnswerIsRecordedAndSaved) {
    for (const bool rate : {true, false}) {
        start();
        engine::Object& prompt = world().createObject("RatePrompt");
        auto& ask = prompt.addComponent<AskRateUs>();
        ask.storePageUrl = "https://apps.store.example/details?id=farm";
        rate ? ask.OpenLink() : ask.CloseRateUs();
        // Both answers store the same 3 and hide the prompt; they differ only in the page request,
        // one for true and none for false.
        EXPECT_EQ(record().rateUS, 3);
        EXPECT_EQ(readSave().rateUS, 3);
        EXPECT_FALSE(prompt.activeSelf());
        EXPECT_EQ(world().service<engine::UrlOpener>().requests().size(), rate ? 1u : 0u);
        newWorld();
        clock = nullptr;
        // Without this the second pass would load the 3 saved by the first, and its checks would
        // pass whatever CloseRateUs() did.
        std::filesystem::remove(savePath());
    }
}
