// What the Menu tells and keeps from a player: a portrait screen stops the game behind a
// turn-your-phone panel; the back key closes the More Games list before anything else; an
// unlock without enough cash and a link that cannot open say so in a toast.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "meta/turn_phone_panel.h"
#include "platform/core/display.h"
#include "platform/kits/cross_promotion.h"
#include "platform/kits/toast.h"
#include "platform/os/url_opener.h"
#include "platform/ui/rect_transform.h"

using namespace menutest;

namespace {

class PlayerNotices : public GameTest {
protected:
    void SetUp() override {
        launch();
        // A first run asks for the consent to ads over everything.
        press("ConsentForm/Window/Agree");
    }

    void resize(int width, int height) {
        world().service<engine::Display>().setSize(width, height);
        run().frames(2);
    }
    /// A click of the pointer at the middle of the object at `path`, as a finger would.
    void tap(const std::string& path) {
        const engine::Vec2 point = at(path).getComponent<engine::RectTransform>()->screenRect().center();
        world().input().queuePointerDown(point);
        run().frames(1);
        world().input().queuePointerUp(point);
        run().frames(2);
    }
    const engine::Toast* toast() { return world().findObjectOfType<engine::Toast>(); }
};

} // namespace

TEST_F(PlayerNotices, APortraitScreenWaitsBehindThePanelAndLandscapeGoesOn) {
    ASSERT_EQ(world().time().timeScale(), 1.0f);
    resize(720, 1280);
    EXPECT_TRUE(TurnPhonePanel::Showing(world()));
    EXPECT_TRUE(shown("TurnPhone/Backdrop"));
    EXPECT_EQ(world().time().timeScale(), 0.0f);

    // Neither the pointer nor the back key reaches the menu beneath.
    tap(kStart + "/MapSelectionButton");
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAIN_MENU);
    backKey();
    EXPECT_FALSE(shown("Canvas/ExitPopup"));

    resize(1280, 720);
    EXPECT_FALSE(TurnPhonePanel::Showing(world()));
    EXPECT_FALSE(shown("TurnPhone"));
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    tap(kStart + "/MapSelectionButton");
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAP_SELECTION) << "the menu works again";

    // A time scale set before the turn (a paused level) is the one put back.
    world().time().setTimeScale(0.0f);
    resize(720, 1280);
    resize(1280, 720);
    EXPECT_EQ(world().time().timeScale(), 0.0f);
}

TEST_F(PlayerNotices, TheBackKeyClosesTheMoreGamesListFirst) {
    press(kStart + "/CrossPromotionButton");
    ASSERT_TRUE(world().service<engine::CrossPromotion>().isShowing());
    backKey();
    EXPECT_FALSE(world().service<engine::CrossPromotion>().isShowing());
    EXPECT_FALSE(shown("Canvas/ExitPopup")) << "the exit popup does not open under the list";
    backKey();
    EXPECT_TRUE(shown("Canvas/ExitPopup"));
}

TEST_F(PlayerNotices, AnUnlockWithoutEnoughCashAndALinkThatCannotOpenSaySo) {
    record().playerCash = 10.0f;
    press(kStart + "/MapSelectionButton");
    press(kMaps + "/NextButton");
    ASSERT_TRUE(shown(kMaps + "/UnlockButton"));
    EXPECT_EQ(toast(), nullptr);
    press(kMaps + "/UnlockButton");
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->text().rfind("Not enough cash", 0), 0u) << toast()->text();
    EXPECT_EQ(record().playerCash, 10.0f);
    EXPECT_TRUE(shown(kMaps + "/UnlockButton")) << "still locked";

    // The toast goes by itself, in real time, even while the game's time stands still.
    world().time().setTimeScale(0.0f);
    run().frames(static_cast<int>(engine::Toast::kSeconds * 60.0f) + 5);
    EXPECT_EQ(toast(), nullptr);
    world().time().setTimeScale(1.0f);

    // No opener program to start: the More Games link cannot open.
    engine::UrlOpener& opener = world().service<engine::UrlOpener>();
    opener.setMode(engine::UrlOpenerMode::System);
    opener.setProgram("/nonexistent/opener");
    press("Canvas/TopBar/MoreGamesButton");
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->text(), "Could not open the link");
}
