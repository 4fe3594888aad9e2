// The game in a window from launch: the splash loads the menu, and pointer events at the
// buttons' laid-out rectangles lead from the start menu through farmer, map and level
// selection. At each screen the frame is not blank and the button shows its colour where its
// rectangle is.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "content/game/game_content.h"
#include "content/game/game_run.h"
#include "menus/main_menu_manager.h"
#include "platform/ui/image.h"
#include "state/game_constants.h"
#include "tests/platform/window/window_fixture.h"

using namespace windowtest;

namespace {

WorldSettings gameSettings(const std::filesystem::path& root) {
    WorldSettings s;
    s.folders = AppFolders::under(root.string());
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

class ClickThrough : public ::testing::Test {
protected:
    void SetUp() override {
        if (!displayAvailable())
            GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
        std::filesystem::remove_all(m_root);
        GameConstants::ResetToLaunchValues();
        world = std::make_unique<World>(gameSettings(m_root));
        content::prepareGameRun(*world);
        WindowOptions options;
        options.window.hidden = true;
        options.window.vsync = false;
        options.window.highDpi = false;
        options.sound = false;
        options.fixedFrameSeconds = 1.0f / 30.0f;
        std::string error;
        game = GameWindow::open(*world, options, error);
        ASSERT_NE(game, nullptr) << error;
    }
    void TearDown() override {
        game.reset();
        world.reset();
        std::filesystem::remove_all(m_root);
    }

    Object* find(const std::string& path) const { return world->find(path); }
    MainMenuManager* nav() const { return world->findObjectOfType<MainMenuManager>(); }

    bool framesUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            game->frame();
            if (done())
                return true;
        }
        return false;
    }
    bool showing(MenuNames menu) {
        return framesUntil([&] { return nav() != nullptr && nav()->GetCurrentMenuName() == menu; }, 120);
    }

    /// Screenshot of the screen now, after its opening moves settled; checks that it is not
    /// blank and that the button at `path` shows its colour inside its rectangle.
    void checkScreen(const std::string& name, const std::string& path) {
        for (int i = 0; i < 45; ++i)
            game->frame();
        std::optional<ScreenImage> image = world->service<Screenshot>().capture();
        ASSERT_TRUE(image.has_value());
        keepShot(*image, "menu_" + name);
        EXPECT_GT(distinctColors(*image), 20) << name << " is not blank";
        Object* button = find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        const auto* graphic = button->getComponent<Image>();
        ASSERT_NE(graphic, nullptr) << path;
        const UiRect rect = button->getComponent<RectTransform>()->screenRect();
        // Right of the caption (the icon is at the left), at mid-height: the button's own colour
        // times its state's tint, shaded a little by the skin's top-to-bottom gradient.
        const Vec2 at{rect.x + rect.width * 0.95f, rect.center().y};
        const Color32 seen = colorAt(*image, at);
        const Color own = graphic->drawColor();
        const Color shaded{own.r * 0.9f, own.g * 0.9f, own.b * 0.9f, 1.0f};
        EXPECT_TRUE(near(seen, shaded, 14))
            << name << ": " << path << " at (" << at.x << ", " << at.y << ") shows " << describe(seen);
    }

    void clickAt(const std::string& path) {
        Object* button = find(path);
        ASSERT_NE(button, nullptr) << path;
        const Vec2 at = button->getComponent<RectTransform>()->screenRect().center();
        for (bool down : {true, false}) {
            const Vec2 w = game->input().toWindow(at);
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(game->window().handle());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(std::lround(w.x));
            e.button.y = static_cast<Sint32>(std::lround(w.y));
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.x = e.button.x;
            move.motion.y = e.button.y;
            SDL_PushEvent(&move);
            SDL_PushEvent(&e);
            game->frame();
        }
    }

    std::unique_ptr<World> world;
    std::unique_ptr<GameWindow> game;

private:
    std::filesystem::path m_root =
        std::filesystem::temp_directory_path() / ("farm-window-click-" + std::to_string(::getpid()));
};

} // namespace

TEST_F(ClickThrough, FromTheStartMenuToLevelSelectionByPointer) {
    ASSERT_TRUE(world->scenes().loadNow(kLaunchScene));
    ASSERT_TRUE(framesUntil([&] { return world->scenes().activeSceneName() == kMenuScene; }, 600))
        << "the splash loads the menu";
    ASSERT_TRUE(showing(MenuNames::MAIN_MENU));
    ASSERT_TRUE(framesUntil([&] { return find("ConsentForm/Window/Agree") != nullptr; }, 10))
        << "a first run asks for consent to ads";
    clickAt("ConsentForm/Window/Agree");
    checkScreen("start", "Canvas/Screens/StartMenu/FarmerSelectionButton");

    clickAt("Canvas/Screens/StartMenu/FarmerSelectionButton");
    ASSERT_TRUE(showing(MenuNames::FARMER_SELECTION_MENU));
    checkScreen("farmers", "Canvas/Screens/FarmerSelection/SelectButton");

    clickAt("Canvas/Screens/FarmerSelection/SelectButton");
    ASSERT_TRUE(showing(MenuNames::MAP_SELECTION));
    checkScreen("maps", "Canvas/Screens/MapSelection/SelectButton");

    clickAt("Canvas/Screens/MapSelection/SelectButton");
    ASSERT_TRUE(showing(MenuNames::LEVEL_SELECTION));
    checkScreen("levels", "Canvas/Screens/LevelSelection/PlayButton");
}
