// The main-menu navigator on the authored "Menu" scene: screens, stack, popups, back.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menus/i_focus.h"
#include "meta/audio_manager.h"
#include "platform/os/url_opener.h"

using namespace menutest;

namespace {

// Exercises the main menu's navigator, which keeps a stack of screens and, apart from it, a list
// of popups with a current and a previous one. Each test starts on the start menu, because SetUp
// launches the game. Going forward puts a screen on the stack; going back first closes an open
// popup, then takes a screen off, and on the last screen brings up the exit popup. The tests press
// buttons or call the navigator directly and compare the stack and the visible objects, and also
// cover the focus hook, the opened pages, clicks and music.
class Navigation : public GameTest {
protected:
    void SetUp() override { launch(); }

    std::vector<MenuNames> stack() { return nav().GetMenusStack(); }
    /// Exactly one screen of the list is shown.
    void expectOnlyScreen(const std::string& path) {
        for (const std::string& s : {kStart, kFarmers, kMaps, kLevels})
            EXPECT_EQ(shown(s), s == path) << s;
    }
    // Reads what is really visible instead of the navigator's own flags, in list order. Empty
    // positions in the list are skipped.
    std::vector<std::string> shownPopups() {
        std::vector<std::string> out;
        for (const engine::Ref<Object>& p : nav().popupList)
            if (p && p->activeSelf())
                out.push_back(p->name());
        return out;
    }
};

// Tells when its screen comes to the front or a popup covers it.
class FocusSpy : public engine::Component, public IFocus {
public:
    // Appends each call to a vector owned by the test, so the order of the calls can be compared
    // as well as their values.
    explicit FocusSpy(std::vector<bool>& calls) : m_calls(&calls) {}
    void OnFocusMenu(bool value) override { m_calls->push_back(value); }

private:
    std::vector<bool>* m_calls;
};

} // namespace

// Pins the state the other tests build on: one screen on the stack, no popup, and the game
// constants at their starting values.
TEST_F(Navigation, AFreshLaunchOpensTheStartMenu) {
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAIN_MENU);
    EXPECT_EQ(stack(), std::vector<MenuNames>{MenuNames::MAIN_MENU});
    expectOnlyScreen(kStart);
    EXPECT_FALSE(nav().IsPopupVisible());
    EXPECT_TRUE(shownPopups().empty());
    EXPECT_FALSE(shown("Canvas/ExitPopup"));
    EXPECT_FALSE(shown("Canvas/LoadingMenu"));
    EXPECT_EQ(GameConstants::currentlySelectedMap, 0);
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 0);
    EXPECT_FALSE(GameConstants::openLevels);
}

// Opens two screens above the start menu and returns once with the top bar's button and once with
// the device key, which must behave alike.
TEST_F(Navigation, BackWalksTheStackDownToTheExitPopup) {
    press(kStart + "/MapSelectionButton");
    press(kMaps + "/SelectButton");
    EXPECT_EQ(stack(), (std::vector<MenuNames>{MenuNames::MAIN_MENU, MenuNames::MAP_SELECTION,
                                               MenuNames::LEVEL_SELECTION}));
    expectOnlyScreen(kLevels);

    press(kTopBar + "/BackButton");
    expectOnlyScreen(kMaps);
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAP_SELECTION);
    // After a step back, the previous name is the screen now shown, not the one just left.
    EXPECT_EQ(nav().GetPreviousMenuName(), MenuNames::MAP_SELECTION);
    backKey();
    expectOnlyScreen(kStart);
    EXPECT_EQ(stack(), std::vector<MenuNames>{MenuNames::MAIN_MENU});
    EXPECT_FALSE(shown("Canvas/ExitPopup"));

    // The start menu is the last entry and is not taken off the stack; the exit popup opens over
    // it instead.
    backKey();
    EXPECT_TRUE(shown("Canvas/ExitPopup"));
    expectOnlyScreen(kStart);
    EXPECT_FALSE(nav().IsPopupVisible()) << "the exit popup is not one of the list";
    EXPECT_EQ(stack(), std::vector<MenuNames>{MenuNames::MAIN_MENU});

    press("Canvas/ExitPopup/Window/CancelButton");
    EXPECT_FALSE(shown("Canvas/ExitPopup"));
    EXPECT_FALSE(world().quitRequested());
    // Cancelling leaves the stack as it was, so the next back press brings the popup up again.
    backKey();
    press("Canvas/ExitPopup/Window/QuitButton");
    EXPECT_TRUE(world().quitRequested());
}

// An open popup takes the back press for itself, so the stack has to be the same before and after.
TEST_F(Navigation, BackWithAPopupOpenClosesOnlyThePopup) {
    press(kStart + "/MapSelectionButton");
    nav().ShowPopup(PopupNames::RATE_US);
    EXPECT_EQ(shownPopups(), std::vector<std::string>{"RateUsPopup"});
    const std::vector<MenuNames> before = stack();

    backKey();
    EXPECT_TRUE(shownPopups().empty());
    EXPECT_FALSE(nav().IsPopupVisible());
    // The current popup's name therefore does not tell whether one is open; IsPopupVisible does.
    EXPECT_EQ(nav().currentPopup, PopupNames::RATE_US) << "the closed popup stays the current one";
    EXPECT_EQ(stack(), before);
    expectOnlyScreen(kMaps);

    // Each popup's close button goes back the same way.
    press(kTopBar + "/SettingsButton");
    EXPECT_EQ(shownPopups(), std::vector<std::string>{"SettingsPopup"});
    press(kPopups + "/SettingsPopup/Window/CloseButton");
    EXPECT_TRUE(shownPopups().empty());
    EXPECT_EQ(stack(), before);
}

// Returning to the previous popup swaps the two names: settings with gift before it becomes gift
// with settings before it, so a second return would lead to the gift again.
TEST_F(Navigation, TheGiftOverSettingsReturnsToSettings) {
    press(kTopBar + "/SettingsButton");
    nav().ShowPopup(PopupNames::GIFT);
    EXPECT_EQ(shownPopups(), std::vector<std::string>{"GiftPopup"}) << "showing a popup hides the others";
    EXPECT_EQ(nav().previousPopup, PopupNames::SETTINGS);

    nav().CloseAndOpenPreviousPopup();
    EXPECT_EQ(shownPopups(), std::vector<std::string>{"SettingsPopup"});
    EXPECT_EQ(nav().currentPopup, PopupNames::SETTINGS);
    EXPECT_EQ(nav().previousPopup, PopupNames::GIFT);
    EXPECT_TRUE(nav().IsPopupVisible());

    // The reward collector's close button is wired the same way.
    nav().ShowPopup(PopupNames::DAILY_REWARD);
    nav().ShowPopup(PopupNames::REWARD_COLLECTOR);
    press(kPopups + "/RewardCollectorPopup/Window/CloseButton");
    EXPECT_EQ(shownPopups(), std::vector<std::string>{"DailyRewardPopup"});

    // Replacing the daily reward makes it the previous popup, just as showing another one over it
    // would.
    nav().CloseAndOpenPopup(PopupNames::LUCKY_SPIN_WHEEL);
    EXPECT_EQ(shownPopups(), std::vector<std::string>{"LuckySpinPopup"});
    EXPECT_EQ(nav().previousPopup, PopupNames::DAILY_REWARD);
}

// With no popup open, both calls must leave even the remembered names alone, or a later return
// would lead to the wrong popup.
TEST_F(Navigation, CloseAndOpenDoNothingWithoutAnOpenPopup) {
    nav().ShowPopup(PopupNames::SETTINGS);
    nav().ClosePopup();
    const PopupNames current = nav().currentPopup;
    const PopupNames previous = nav().previousPopup;

    nav().CloseAndOpenPopup(PopupNames::GIFT);
    nav().CloseAndOpenPreviousPopup();
    EXPECT_TRUE(shownPopups().empty());
    EXPECT_FALSE(nav().IsPopupVisible());
    EXPECT_EQ(nav().currentPopup, current);
    EXPECT_EQ(nav().previousPopup, previous);
}

// The enum values are used as positions in the list, so the order of the authored popups matters.
// Position 6 has no popup but must keep its place, or the last two would be shown under the wrong
// names.
TEST_F(Navigation, PopupPositionSixIsEmpty) {
    ASSERT_EQ(nav().popupList.size(), 9u);
    EXPECT_FALSE(nav().popupList[6]);
    const char* names[] = {"SettingsPopup",  "DailyRewardPopup",     "GiftPopup",
                           "LuckySpinPopup", "FreeCashSocialPopup",  "ShareRewardPopup",
                           nullptr,          "RewardCollectorPopup", "RateUsPopup"};
    for (int i = 0; i < 9; ++i) {
        if (names[i] == nullptr)
            continue;
        nav().ShowPopup(static_cast<PopupNames>(i));
        EXPECT_EQ(shownPopups(), std::vector<std::string>{names[i]}) << i;
    }
    world().log().clearLines();
    // The loop has left the popup at position 8 open. Asking for the empty position logs a message
    // and still hides that one.
    nav().ShowPopup(static_cast<PopupNames>(6));
    EXPECT_TRUE(world().log().contains("has no popup at position 6"));
    EXPECT_TRUE(shownPopups().empty());
}

// The flag is set before the menu scene is loaded again, since the new navigator decides on its
// first screen from it.
TEST_F(Navigation, ReturningAfterAMapsLastLevelOpensLevelSelectionOverTheStartMenu) {
    GameConstants::openLevels = true;
    ASSERT_TRUE(world().scenes().loadAsync(kMenuScene));
    run().until([&] { return !world().scenes().loading(); }, 20);
    // One more frame lets the new scene settle before it is examined; nav() looks the navigator up
    // again at each call, so it finds the new one.
    run().frames(1);
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::LEVEL_SELECTION);
    // Map selection is not put in between, so a single back press leads to the start menu.
    EXPECT_EQ(stack(), (std::vector<MenuNames>{MenuNames::MAIN_MENU, MenuNames::LEVEL_SELECTION}));
    expectOnlyScreen(kLevels);

    backKey();
    expectOnlyScreen(kStart);
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAIN_MENU);
    backKey();
    EXPECT_TRUE(shown("Canvas/ExitPopup"));
}

// The spy sits on the map selection screen and hears true when it is shown, false when a popup
// covers it and true again when the popup closes.
TEST_F(Navigation, TheFocusHookFollowsScreensAndPopups) {
    std::vector<bool> calls;
    at(kMaps).addComponent<FocusSpy>(calls);
    nav().ShowMenu(MenuNames::MAP_SELECTION);
    nav().ShowPopup(PopupNames::GIFT);
    nav().ClosePopup();
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));

    nav().ShowMenu(MenuNames::LEVEL_SELECTION);
    // Drops whatever moving on to level selection may have added, so that only the step back is
    // judged.
    calls.clear();
    nav().OnClick_HandleBackMenu();
    EXPECT_TRUE(calls.empty()) << "back shows the screen beneath without the hook";
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAP_SELECTION);
}

TEST_F(Navigation, TheTopBarShowsTheCashAndOpensItsPages) {
    EXPECT_EQ(text(kTopBar + "/CashText"), "1000");
    record().playerCash = 1500.5f;
    // Changing the record does not by itself touch the bar; it reads the balance again in this
    // call. The fraction is kept in the text.
    nav().topBarMenu->Initilize();
    EXPECT_EQ(text(kTopBar + "/CashText"), "1500.5");

    auto& urls = world().service<engine::UrlOpener>();
    press(kTopBar + "/MoreGamesButton");
    nav().RateUsLike();
    // Requests are kept in the order they were made: the developer page from the button, then the
    // store page from the rating.
    ASSERT_EQ(urls.requests().size(), 2u);
    EXPECT_EQ(urls.requests()[0].url, content::developerPageUrl());
    EXPECT_EQ(urls.requests()[1].url, content::appStorePageUrl());
    EXPECT_NE(urls.requests()[1].url.find("?id=com."), std::string::npos);
    EXPECT_TRUE(urls.requests()[0].accepted && urls.requests()[1].accepted);
}

// The three presses take different paths: the first opens settings, the second closes it, and the
// third, with no popup left, brings up the exit popup.
TEST_F(Navigation, ButtonsAndBackClick) {
    const std::size_t before = plays(content::clip::kClick);
    press(kTopBar + "/SettingsButton");
    press(kTopBar + "/BackButton");
    backKey();
    EXPECT_EQ(plays(content::clip::kClick), before + 3)
        << "settings, the back button and the back key each click once";
}

// The live manager must stay the shared instance, and the number of music starts must not grow
// when a second one is created.
TEST_F(Navigation, ASecondAudioManagerRemovesItselfWithoutRestartingTheMusic) {
    AudioManager* live = AudioManager::instance.get();
    ASSERT_NE(live, nullptr);
    const std::size_t starts = plays(content::clip::kMenuMusic);
    ASSERT_GE(starts, 1u);
    ASSERT_TRUE(mixer().recordsOf(content::clip::kMenuMusic).back().playing());

    AudioManager& second = content::createGameAudioManager(world());
    // Held as a reference that notices destruction, because the plain one to the second manager
    // cannot be used once the frame has run.
    engine::Ref<Object> secondObject(second.object());
    run().frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AudioManager::instance.get(), live);
    EXPECT_EQ(plays(content::clip::kMenuMusic), starts);
    EXPECT_TRUE(mixer().recordsOf(content::clip::kMenuMusic).back().playing());
}
