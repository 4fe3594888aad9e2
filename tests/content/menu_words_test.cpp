// The words of the kits' screens and of the menu captions that follow the language: the ads'
// consent form and rewarded ad, the share sheet, and the menu's captions.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/game/menu_captions.h"
#include "meta/word_ids.h"
#include "platform/kits/ads.h"
#include "platform/kits/localization.h"
#include "platform/kits/share_sheet.h"
#include "platform/ui/text.h"
#include "tests/menus/menu_fixture.h"

using namespace menutest;

namespace {

class MenuWords : public GameTest {
protected:
    engine::Localization& kit() { return world().service<engine::Localization>(); }
    std::string word(const char* name, SupportedLanguages language) {
        const auto id = kit().wordId(name);
        EXPECT_TRUE(id) << name;
        return id ? kit().text(*id, static_cast<int>(language)) : std::string();
    }
    /// The text at `path` under `root` as a player sees it: what holds it opened for the reading
    /// (hidden ones change as they open), then closed again.
    std::string seen(Object& root, std::string_view path) {
        Object& o = *root.findChild(path);
        std::vector<Object*> opened;
        // Top down, twice: a screen opening may hide a button of its own (an unlock button
        // over a map already open), which the second pass shows again.
        for (int pass = 0; pass < 2 && !o.activeInHierarchy(); ++pass) {
            std::vector<Object*> chain;
            for (Object* up = &o; up != nullptr && up != &root; up = up->parentObject())
                chain.insert(chain.begin(), up);
            for (Object* up : chain)
                if (!up->activeSelf()) {
                    up->setActive(true);
                    opened.push_back(up);
                }
        }
        EXPECT_TRUE(o.activeInHierarchy()) << path;
        const std::string shownText = o.getComponent<engine::Text>()->text();
        for (auto up = opened.rbegin(); up != opened.rend(); ++up)
            (*up)->setActive(false);
        return shownText;
    }
};

struct Caption {
    const char* path;
    const char* word;
};

// On the menu's screens and popups: `shown` is what is opened to see the caption.
struct MenuCaption {
    const char* shown;
    const char* path;
    const char* word;
};
const MenuCaption kMenuCaptions[] = {
    {"Canvas/Screens/StartMenu", "Canvas/Screens/StartMenu/RateUsButton/Label", "RateUsID"},
    {"Canvas/Popups/RateUsPopup", "Canvas/Popups/RateUsPopup/Window/Title", "RateUsID"},
    {"Canvas/Popups/SettingsPopup", "Canvas/Popups/SettingsPopup/Window/ChangeConsentButton/Label",
     "PrivacyID"},
    {"Canvas/ExitPopup", "Canvas/ExitPopup/Window/Title", "ExitID"},
};
// On a level's HUD (below "HUD"), its captions that follow the language.
const Caption kHudCaptions[] = {
    {"GameplayMenu/DialoguePanel/TapHint", "TapHintID"},
    {"TPSControls/Caution/Label", "TooHighID"},
    {"VehicleControls/Throttle/Label", "GasID"},
    {"VehicleControls/Brake/Label", "BrakeID"},
    {"VehicleControls/HarvesterControl/Label", "CutterID"},
    {"VehicleControls/HarvesterControl/Hint/Text", "CutterHintID"},
    {"LevelObjectiveMenu/Window/Title", "ObjectiveID"},
    {"LevelObjectiveMenu/Window/PlayButton/Label", "PlayID"},
    {"PauseMenu/Window/Title", "PausedID"},
    {"PauseMenu/Window/ResumeButton/Label", "ResumeID"},
    {"PauseMenu/Window/MusicLabel", "BGMID"},
    {"PauseMenu/Window/SoundLabel", "SoundID"},
    {"PauseMenu/Window/VolumeLabel", "VolumeID"},
    {"PauseMenu/Window/CameraLabel", "CameraID"},
    {"PauseMenu/Window/RetryButton/Label", "RetryID"},
    {"PauseMenu/Window/MainMenuButton/Label", "MainMenuID"},
    {"GameOverMenu/LevelCompletePopup/Title", "LevelCompleteID"},
    {"GameOverMenu/LevelCompletePopup/RetryButton/Label", "RetryID"},
    {"GameOverMenu/LevelCompletePopup/NextButton/Label", "NextID"},
    {"GameOverMenu/LevelCompletePopup/MainMenuButton/Label", "MainMenuID"},
    {"GameOverMenu/LevelCollectRewardPopup/Title", "RewardID"},
    {"GameOverMenu/LevelCollectRewardPopup/CollectButton/Label", "CollectID"},
    {"GameOverMenu/LevelFailPopup/Title", "LevelFailedID"},
    {"GameOverMenu/LevelFailPopup/RetryButton/Label", "RetryID"},
    {"GameOverMenu/LevelFailPopup/MainMenuButton/Label", "MainMenuID"},
    {"GameOverMenu/RateUsPrompt/Title", "EnjoyingTheFarmID"},
    {"GameOverMenu/RateUsPrompt/Message", "RateMessageID"},
    {"GameOverMenu/RateUsPrompt/RateButton/Label", "RateNowID"},
    {"GameOverMenu/RateUsPrompt/LaterButton/Label", "LaterID"},
};
// The kits' screens, each built when it opens.
const Caption kConsentCaptions[] = {
    {"ConsentForm/Window/Title", engine::kitword::kYourPrivacy},
    {"ConsentForm/Window/Message", engine::kitword::kConsentMessage},
    {"ConsentForm/Window/Agree/Label", engine::kitword::kAgree},
    {"ConsentForm/Window/Decline/Label", engine::kitword::kDecline},
};
const Caption kShareCaptions[] = {
    {"ShareSheet/Window/Title", engine::kitword::kShare},
    {"ShareSheet/Window/Clipboard/Label", engine::kitword::kCopyToClipboard},
    {"ShareSheet/Window/DesktopFolder/Label", engine::kitword::kSaveToDesktop},
    {"ShareSheet/Window/Cancel/Label", engine::kitword::kCancel},
};

// Languages the caption tables are read in: a right-to-left script, a CJK one, two of the
// longer Latin ones, and English last, so that switching back is checked too.
constexpr SupportedLanguages kCheckedLanguages[] = {SupportedLanguages::French, SupportedLanguages::German,
                                                    SupportedLanguages::Japanese, SupportedLanguages::Arabic,
                                                    SupportedLanguages::English};

} // namespace

TEST_F(MenuWords, EveryWordOfTheKitsAndMenusIsInTheTableInEveryLanguage) {
    std::vector<std::string> names(kMenuWordNames.begin(), kMenuWordNames.end());
    names.insert(names.end(), engine::kitWordNames().begin(), engine::kitWordNames().end());
    for (const std::string& name : names)
        for (SupportedLanguages language : kFlagOrder)
            EXPECT_FALSE(word(name.c_str(), language).empty())
                << name << " in " << SupportedLanguageName(language);
}

TEST_F(MenuWords, SwitchingTheLanguageChangesTheKitScreensAndMenuCaptions) {
    launch(); // a first run: the consent form is up over the main menu
    ASSERT_TRUE(shown("ConsentForm/Window"));
    EXPECT_EQ(text("ConsentForm/Window/Agree/Label"), "Agree");
    EXPECT_EQ(text("Canvas/Screens/StartMenu/RateUsButton/Label"), "Rate Us");

    for (SupportedLanguages language : {SupportedLanguages::French, SupportedLanguages::Japanese,
                                        SupportedLanguages::Arabic, SupportedLanguages::English}) {
        SCOPED_TRACE(std::string(SupportedLanguageName(language)));
        ASSERT_TRUE(kit().setCurrentLanguage(static_cast<int>(language)));
        run().frames(1);
        // Shown ones change at once, hidden ones as they open.
        for (const MenuCaption& c : kMenuCaptions) {
            const bool open = shown(c.shown);
            at(c.shown).setActive(true);
            EXPECT_EQ(text(c.path), word(c.word, language)) << c.path;
            at(c.shown).setActive(open);
        }
        for (const Caption& c : kConsentCaptions)
            EXPECT_EQ(text(c.path), word(c.word, language)) << c.path;
    }
    ASSERT_TRUE(kit().setCurrentLanguage(static_cast<int>(SupportedLanguages::French)));
    EXPECT_EQ(text("ConsentForm/Window/Agree/Label"), "Accepter");
    at("Canvas/ExitPopup").setActive(true);
    EXPECT_EQ(text("Canvas/ExitPopup/Window/Title"), "Quitter");
    at("Canvas/ExitPopup").setActive(false);
    press("ConsentForm/Window/Agree");

    // Screens opened later speak the language chosen.
    world().service<engine::ShareSheet>().share({}, nullptr);
    run().frames(1);
    for (const Caption& c : kShareCaptions)
        EXPECT_EQ(text(c.path), word(c.word, SupportedLanguages::French)) << c.path;
    press("ShareSheet/Window/Cancel");
    world().service<engine::ShareSheet>().share({.subject = "My farm"}, nullptr);
    run().frames(1);
    EXPECT_EQ(text("ShareSheet/Window/Title"), "My farm") << "a subject of its own stays";
    press("ShareSheet/Window/Cancel");

    std::shared_ptr<engine::RewardedAdHandle> ad;
    world().service<engine::Ads>().loadRewardedAd(
        "test-unit", {},
        [&](std::shared_ptr<engine::RewardedAdHandle> loaded, auto) { ad = std::move(loaded); });
    ASSERT_TRUE(run().until([&] { return ad != nullptr; }, 200));
    ASSERT_TRUE(ad->show([](engine::Reward) {}));
    run().frames(1);
    EXPECT_EQ(text("RewardedAd/Window/Title"), "Publicité");
    ASSERT_TRUE(run().gameSeconds(engine::Ads::kAdSeconds + 0.5));
    EXPECT_EQ(text("RewardedAd/Window/Countdown"), "Récompense obtenue");
    for (const engine::LogLine& line : world().log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(MenuWords, EveryFixedMenuCaptionSpeaksTheChosenLanguage) {
    launch();
    press("ConsentForm/Window/Agree");
    Object& canvas = at("Canvas");
    // Every place in the table is in the menu as built, with its word on it.
    for (const content::MenuCaptionWord& c : content::menuCaptionWords()) {
        const Object* o = canvas.findChild(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        ASSERT_NE(o->getComponent<engine::Text>(), nullptr) << c.path;
        const auto* shown = o->getComponent<engine::LocalizedText>();
        ASSERT_NE(shown, nullptr) << c.path;
        EXPECT_EQ(shown->wordName, c.word) << c.path;
    }
    // A caption is read as a player sees it: its screen or popup open.
    for (SupportedLanguages language : kCheckedLanguages) {
        SCOPED_TRACE(std::string(SupportedLanguageName(language)));
        ASSERT_TRUE(kit().setCurrentLanguage(static_cast<int>(language)));
        run().frames(1);
        for (const content::MenuCaptionWord& c : content::menuCaptionWords())
            EXPECT_EQ(seen(canvas, c.path), word(std::string(c.word).c_str(), language)) << c.path;
    }
    EXPECT_EQ(seen(canvas, "Screens/StartMenu/DailyRewardButton/Label"), "Daily");
    ASSERT_TRUE(kit().setCurrentLanguage(static_cast<int>(SupportedLanguages::German)));
    EXPECT_EQ(seen(canvas, "TopBar/SettingsButton/Label"), "Optionen");
    EXPECT_EQ(seen(canvas, "Popups/GiftPopup/Window/CloseButton/Label"), "Schließen");
    for (const engine::LogLine& line : world().log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(MenuWords, TheLevelHudsCaptionsSpeakTheChosenLanguage) {
    launch();
    press("ConsentForm/Window/Agree");
    GameConstants::currentlySelectedMap = 0;
    GameConstants::currentlySelectedLevel = 1;
    ASSERT_TRUE(world().scenes().loadNow(content::levelSceneNames().front()));
    run().frames(2);
    Object& hud = at("HUD");
    // Built in English, as before a language is chosen.
    EXPECT_EQ(seen(hud, "GameOverMenu/RateUsPrompt/RateButton/Label"), "Rate now");
    EXPECT_EQ(seen(hud, "PauseMenu/Window/MusicLabel"), "Music");
    EXPECT_EQ(seen(hud, "VehicleControls/HarvesterControl/Hint/Text"), "Switch the cutter on");
    for (SupportedLanguages language : kCheckedLanguages) {
        SCOPED_TRACE(std::string(SupportedLanguageName(language)));
        ASSERT_TRUE(kit().setCurrentLanguage(static_cast<int>(language)));
        run().frames(1);
        for (const Caption& c : kHudCaptions)
            EXPECT_EQ(seen(hud, c.path), word(c.word, language)) << c.path;
    }
    ASSERT_TRUE(kit().setCurrentLanguage(static_cast<int>(SupportedLanguages::French)));
    EXPECT_EQ(seen(hud, "GameOverMenu/RateUsPrompt/RateButton/Label"), "Noter");
    EXPECT_EQ(seen(hud, "PauseMenu/Window/MusicLabel"), "Musique");
    ASSERT_TRUE(kit().setCurrentLanguage(static_cast<int>(SupportedLanguages::Japanese)));
    EXPECT_EQ(seen(hud, "PauseMenu/Window/Title"), "一時停止");
    ASSERT_TRUE(kit().setCurrentLanguage(static_cast<int>(SupportedLanguages::Arabic)));
    EXPECT_EQ(seen(hud, "GameOverMenu/LevelFailPopup/Title"), "فشل المستوى");
    for (const engine::LogLine& line : world().log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}
