/*
 * Drives the cross promotion popup in a headless world, from show to the answer its callback gets.
 * A test shows the popup with a recording callback, runs frames, sends pointer events to objects
 * found by their path, and then checks the recorded answers, the requests of the URL opener and
 * the log. Three games that the kit accepts are set before each test body, and a test that needs
 * other games replaces them. The paths are part of the contract here: renaming the window, a row
 * or a button in the kit makes the lookups fail.
 */
#include <optional>

#include "kits_fixture.h"
#include "platform/kits/cross_promotion.h"
#include "platform/os/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

using namespace engine;
using namespace kitstest;

namespace {

// One call of the popup's callback. Tests count these as well as read them, since a show must be
// answered exactly once.
struct Answer {
    bool clicked = false;
    std::string error;
};

class CrossPromotionTest : public KitsTest {
protected:
    CrossPromotion& kit = world.service<CrossPromotion>();
    UrlOpener& opener = world.service<UrlOpener>();
    std::vector<Answer> answers;

    // Each game covers a different case: a registered icon, a title with angle brackets that must
    // not be read as markup, along with no icon name, and a plain http address with an icon name
    // that is never registered.
    const std::vector<CrossPromotionGame> games = {
        {"Tractor Tales", "https://store.example.com/app/tractor-tales", "icon_tractor"},
        {"Harvest <Rush>", "https://store.example.com/app/harvest-rush", ""},
        {"Orchard Drone", "http://store.example.com/app/orchard-drone", "icon_missing"},
    };

    CrossPromotionTest() {
        world.service<Sprites>().add("icon_tractor", 128, 128);
        kit.setGames(games);
    }
    CrossPromotionCallback record() {
        return [this](bool clicked, std::string error) { answers.push_back({clicked, std::move(error)}); };
    }
    /// Pointer down and up at the centre of the object at `path`, a frame each.
    void click(const std::string& path) {
        // A failed assertion here returns from click only, not from the test, so callers check the
        // number of answers straight afterwards.
        Object* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        // The rectangles are laid out first, because the press goes to wherever screenRect says
        // the object is now. The centre is copied before the press, so the object is not touched
        // again if the click destroys it.
        world.service<UiSystem>().layout();
        const Vec2 centre = o->getComponent<RectTransform>()->screenRect().center();
        world.input().queuePointerDown(centre);
        run.frames(1);
        world.input().queuePointerUp(centre);
        run.frames(1);
    }
};

} // namespace

TEST_F(CrossPromotionTest, ThePopupListsEveryGameAboveEverythingElse) {
    kit.show(record());
    run.frames(1);
    ASSERT_TRUE(kit.isShowing());
    Object* popup = kit.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name(), "CrossPromotion");
    EXPECT_EQ(popup->getComponent<Canvas>()->sortOrder(), CrossPromotion::kPopupSortOrder);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string row = "CrossPromotion/Window/Games/Game" + std::to_string(i);
        ASSERT_NE(world.find(row), nullptr) << row;
        EXPECT_NE(world.find(row)->getComponent<Button>(), nullptr);
        const Text* label = world.find(row + "/Label")->getComponent<Text>();
        EXPECT_EQ(label->text(), games[i].title);
        EXPECT_FALSE(label->richText()) << "a title is shown as written";
    }
    EXPECT_EQ(world.find("CrossPromotion/Window/Games/Game0/Icon")->getComponent<Image>()->sprite(),
              world.service<Sprites>().find("icon_tractor"));
    // An empty icon name leaves the image without a sprite. A name that is given but not found is
    // also logged, with the title of the game, so the two cases can be told apart.
    EXPECT_EQ(world.find("CrossPromotion/Window/Games/Game1/Icon")->getComponent<Image>()->sprite(), nullptr);
    EXPECT_TRUE(world.log().contains("no sprite \"icon_missing\" for the icon of \"Orchard Drone\""));
    EXPECT_EQ(world.find("CrossPromotion/Window/Title")->getComponent<Text>()->text(), "More Games");
    EXPECT_TRUE(answers.empty()) << "nothing is answered while it shows";
}

TEST_F(CrossPromotionTest, PickingAGameOpensItsStorePageAndAnswersClicked) {
    kit.show(record());
    run.frames(1);
    click("CrossPromotion/Window/Games/Game1");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].clicked);
    // An empty error goes with a click; each answer without a click in these tests carries one of
    // the kit's error texts.
    EXPECT_EQ(answers[0].error, "");
    ASSERT_EQ(opener.requests().size(), 1u);
    EXPECT_EQ(opener.requests()[0].url, games[1].storeUrl);
    EXPECT_FALSE(kit.isShowing());
    EXPECT_EQ(world.find("CrossPromotion"), nullptr) << "the popup is gone";
    // Further frames would bring out a second, late answer, for instance one sent by the removal
    // of the popup's objects.
    run.frames(2);
    EXPECT_EQ(answers.size(), 1u) << "answered once";
}

TEST_F(CrossPromotionTest, ClosingAnswersNotClicked) {
    kit.show(record());
    run.frames(1);
    click("CrossPromotion/Window/Close");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].clicked);
    // Closing by hand is reported through the same error argument as a failure, so a caller tells
    // them apart by comparing with kErrorClosed.
    EXPECT_EQ(answers[0].error, CrossPromotion::kErrorClosed);
    EXPECT_TRUE(opener.requests().empty());
    EXPECT_FALSE(kit.isShowing());
    kit.close();
    EXPECT_EQ(answers.size(), 1u) << "closing again does nothing";
}

TEST_F(CrossPromotionTest, WithoutGamesItAnswersAtOnceAndShowsNothing) {
    EXPECT_EQ(kit.setGames({}), 0u);
    kit.show(record());
    // No frame runs between show and this check, so the callback has to be called inside show
    // itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].clicked);
    EXPECT_EQ(answers[0].error, CrossPromotion::kErrorNoGames);
    EXPECT_FALSE(kit.isShowing());
    EXPECT_EQ(world.find("CrossPromotion"), nullptr);
}

TEST_F(CrossPromotionTest, GamesWithoutATitleOrAWebAddressAreLeftOut) {
    // The first four entries break one rule each: no title, a javascript address, a file address,
    // and a space inside a web address. Only the fifth passes, so 1 of 5 is kept, and it moves to
    // index 0.
    const std::size_t kept = kit.setGames({
        {"", "https://store.example.com/a", ""},
        {"Script", "javascript:alert(1)", ""},
        {"Files", "file:///etc/passwd", ""},
        {"Spaces", "https://store.example.com/a b", ""},
        {"Good", "https://store.example.com/good", ""},
    });
    EXPECT_EQ(kept, 1u);
    ASSERT_EQ(kit.games().size(), 1u);
    EXPECT_EQ(kit.games()[0].title, "Good");
    // A game without a title can only be named by its index in the list passed in; the refused
    // addresses are logged with their title.
    EXPECT_TRUE(world.log().contains("game 0 has no title"));
    EXPECT_TRUE(world.log().contains("\"javascript:alert(1)\" of \"Script\" is refused"));
    EXPECT_TRUE(world.log().contains("\"file:///etc/passwd\" of \"Files\" is refused"));
    EXPECT_TRUE(world.log().contains("of \"Spaces\" is refused"));
}

TEST_F(CrossPromotionTest, ASecondShowIsRefusedWhileOneIsOpen) {
    kit.show(record());
    std::optional<Answer> second;
    // The refusal comes before show returns, which is why the local can be captured by reference
    // and read on the next line. The refused call must not replace the first caller's callback.
    kit.show([&](bool clicked, std::string error) { second = Answer{clicked, error}; });
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(second->clicked);
    EXPECT_EQ(second->error, CrossPromotion::kErrorAlreadyShowing);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(world.findObjectsOfType<Canvas>().size(), 1u) << "one popup";
    kit.close();
    ASSERT_EQ(answers.size(), 1u) << "the first caller still hears how its popup ended";
}

TEST_F(CrossPromotionTest, TheCallbackMayShowThePopupAgain) {
    // The callback calls show from inside close, so the kit must have cleared its showing state
    // before it answers. Otherwise the inner show would be refused as already showing, and record
    // would add a second answer where one is expected.
    kit.show([this](bool, std::string error) {
        answers.push_back({false, error});
        kit.show(record());
    });
    kit.close();
    run.frames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(kit.isShowing());
    ASSERT_NE(world.find("CrossPromotion"), nullptr);
    click("CrossPromotion/Window/Games/Game0");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].clicked);
}

TEST_F(CrossPromotionTest, ASceneChangeRemovesThePopupAndTheCallerHearsIt) {
    world.scenes().registerScene("Level", [](World& w) { w.createObject("Ground"); });
    kit.show(record());
    run.frames(1);
    // The scene load takes the popup's objects away without the kit's close being called. The kit
    // must notice this by the next frame and still answer, with an error of its own.
    ASSERT_TRUE(world.scenes().loadNow("Level"));
    run.frames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].clicked);
    EXPECT_EQ(answers[0].error, CrossPromotion::kErrorRemoved);
    EXPECT_FALSE(kit.isShowing());
}

TEST_F(CrossPromotionTest, ThePopupCoversTheMenuBeneath) {
    Object& menu = createCanvas(world, "Menu");
    // The button is as large as the 1280 by 720 screen, so a press in the corner would reach it if
    // the popup let the press through.
    Object& play = createUiObject(menu, "Play", RectSpec{.sizeDelta = {1280, 720}});
    play.addComponent<Image>();
    int presses = 0;
    play.addComponent<Button>().onClick.add([&] { ++presses; });
    kit.show(record());
    run.frames(1);
    // The corner of the screen is outside the window but inside the dimmed blocker.
    world.input().queuePointerDown({5, 5});
    run.frames(1);
    world.input().queuePointerUp({5, 5});
    run.frames(1);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(kit.isShowing()) << "a press beside the window does not close it";
}

TEST_F(CrossPromotionTest, AStorePageThatCannotBeOpenedIsNotAClick) {
    // System mode starts a program to open the page. The path names no program, so the start fails
    // after the game has been picked.
    opener.setMode(UrlOpenerMode::System);
    opener.setProgram("/nonexistent/opener-program");
    kit.show(record());
    run.frames(1);
    click("CrossPromotion/Window/Games/Game0");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].clicked);
    // The constant is only the start of the message; the address that could not be opened follows
    // it. The popup closes all the same, so the player has to be shown it again to retry.
    EXPECT_EQ(answers[0].error, std::string(CrossPromotion::kErrorOpenFailed) + games[0].storeUrl);
    EXPECT_FALSE(kit.isShowing());
}

TEST_F(CrossPromotionTest, ManyGamesShareTheWindowInsteadOfLeavingTheScreen) {
    std::vector<CrossPromotionGame> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({"Game " + std::to_string(i), "https://store.example.com/" + std::to_string(i), ""});
    kit.setGames(many);
    kit.show(record());
    run.frames(1);
    world.service<UiSystem>().layout();
    const UiRect screen{0, 0, 1280, 720};
    for (int i = 0; i < 20; ++i) {
        const UiRect r = world.find("CrossPromotion/Window/Games/Game" + std::to_string(i))
                             ->getComponent<RectTransform>()
                             ->screenRect();
        // The rectangles are upright, so having both opposite corners on the screen means that the
        // whole row is. The height check below rules out rows squeezed to nothing, which would
        // pass this one.
        EXPECT_TRUE(screen.contains(r.min()) && screen.contains(r.max())) << i;
        EXPECT_GT(r.height, 0.0f);
    }
    // The last row is the first to be pushed out when space runs short, so it is the one clicked
    // to show that the rows can still be pressed.
    click("CrossPromotion/Window/Games/Game19");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(opener.requests().at(0).url, "https://store.example.com/19");
}
