// The words of the kits' screens and of the menu captions that follow the language: the ads'
// consent form and rewarded ad, the share sheet, and "Rate Us", "Privacy" and "Exit".
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/word_ids.h"
#include "platform/kits/ads.h"
#include "platform/kits/localization.h"
#include "platform/kits/share_sheet.h"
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
