// The window drawing the showcase scene: each layer where its objects are, the widgets'
// looks for their states, the pointer through SDL's events, resizing and the upright PNG.
#include <filesystem>

#include <stb/stb_image.h>

#include "platform/core/display.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "platform/visual/camera.h"
#include "platform/window/showcase.h"
#include "tests/platform/window/window_fixture.h"

using namespace windowtest;

namespace {

class WindowDisplay : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (game == nullptr)
            return;
        scene = buildShowcase(world);
        frames(3);
    }
    Showcase scene;
};

Color times(Color c, Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

Color over(Color top, Color below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1.0f};
}

} // namespace

TEST_F(WindowDisplay, DrawsTheSceneAndTheInterfaceWhereTheyAre) {
    const ScreenImage image = shot();
    keepShot(image, "showcase");
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_GT(distinctColors(image), 100) << "not a blank frame";

    const Color32 play = colorAt(image, centreOf(*scene.playButton));
    EXPECT_TRUE(near(play, showcase::kPlay)) << "the button in its normal colour, got " << describe(play);

    // The disabled button: its colour times the disabled tint, half see-through over the panel.
    const ColorBlock tints;
    const Color expected = over(times(showcase::kDisabled, tints.disabled), showcase::kBackground);
    const Color32 locked =
        colorAt(image, Vec2(scene.disabledButton->getComponent<RectTransform>()->screenRect().x + 6.0f,
                            centreOf(*scene.disabledButton).y));
    EXPECT_TRUE(near(locked, expected, 4)) << describe(locked);

    // The lit cube: red, shaded by the sun, where the camera sees its centre.
    const Camera& camera = *scene.camera->getComponent<Camera>();
    const Vec3 cube = camera.worldToScreenPoint(scene.cube->transform().position());
    const Color32 red = colorAt(image, {cube.x, cube.y});
    EXPECT_GT(red.r, 100);
    EXPECT_LT(red.g, red.r / 2) << describe(red);
    EXPECT_LT(red.b, red.r / 2) << describe(red);

    // The sky above the horizon, behind the title.
    const Color32 sky = colorAt(image, {640.0f, 600.0f});
    EXPECT_GT(sky.b, sky.r) << describe(sky);

    // The title's yellow run: glyph pixels of that colour inside the title's rectangle.
    const UiRect title = scene.title->getComponent<RectTransform>()->screenRect();
    int yellow = 0;
    for (float y = title.y; y < title.y + title.height; y += 1.0f)
        for (float x = title.x; x < title.x + title.width; x += 1.0f)
            if (near(colorAt(image, {x, y}), {1.0f, 0.8235f, 0.2902f, 1.0f}, 12))
                ++yellow;
    EXPECT_GT(yellow, 100) << "the rich-text colour run is drawn";

    // The scroll view clips its content: the first item shows inside the viewport, the fifth,
    // laid out below it, does not.
    const Object* first = world.find("Canvas/ScrollView/Content/Item 1");
    const Object* fifth = world.find("Canvas/ScrollView/Content/Item 5");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(fifth, nullptr);
    const UiRect view = scene.scrollView->getComponent<RectTransform>()->screenRect();
    const UiRect below = fifth->getComponent<RectTransform>()->screenRect();
    ASSERT_LT(below.y + below.height, view.y) << "the fifth item lies below the viewport";
    const Vec2 firstLeft{first->getComponent<RectTransform>()->screenRect().x + 8.0f, centreOf(*first).y};
    EXPECT_TRUE(near(colorAt(image, firstLeft), over(showcase::kScrollItem, {0, 0, 0, 1}), 40))
        << describe(colorAt(image, firstLeft));
    const Vec2 fifthLeft{below.x + 8.0f, below.center().y};
    EXPECT_FALSE(near(colorAt(image, fifthLeft), showcase::kScrollItem, 40))
        << describe(colorAt(image, fifthLeft));
}

TEST_F(WindowDisplay, ThePointerPressesButtonsAndFlipsSwitches) {
    const Vec2 play = centreOf(*scene.playButton);
    pointerDown(play);
    frames(1);
    const Color32 held = colorAt(shot(), play);
    EXPECT_TRUE(near(held, times(showcase::kPlay, ColorBlock{}.pressed)))
        << "pressed look, got " << describe(held);
    pointerUp(play);
    EXPECT_EQ(*scene.clicks, 1);

    // A click on the locked button does nothing.
    click(centreOf(*scene.disabledButton));
    EXPECT_EQ(*scene.clicks, 1);

    const Object* check = world.find("Canvas/Panel/MusicToggle/Checkmark");
    ASSERT_NE(check, nullptr);
    const Vec2 mark = centreOf(*check);
    EXPECT_TRUE(near(colorAt(shot(), mark), {0.15f, 0.65f, 0.25f, 1.0f}));
    click(centreOf(*scene.toggle));
    frames(1);
    EXPECT_FALSE(scene.toggle->getComponent<Toggle>()->isOn());
    const Color32 off = colorAt(shot(), mark);
    // The pointer still rests on the switch: its box shows the highlighted tint.
    EXPECT_TRUE(near(off, times({0.95f, 0.95f, 0.95f, 1.0f}, ColorBlock{}.highlighted)))
        << "the check mark is hidden, got " << describe(off);
}

TEST_F(WindowDisplay, KeysAndTheBackKeyReachTheInput) {
    pushKey(SDLK_ESCAPE, true);
    frames(1);
    EXPECT_TRUE(world.input().getBackKeyDown());
    pushKey(SDLK_ESCAPE, false);
    pushKey(SDLK_e, true);
    frames(1);
    EXPECT_TRUE(world.input().getKeyDown(Key::E));
    EXPECT_FALSE(world.input().getKey(Key::Escape));
}

TEST_F(WindowDisplay, TheFrameFollowsTheWindowSize) {
    SDL_SetWindowSize(game->window().handle(), 800, 600);
    frames(2);
    EXPECT_EQ(world.service<Display>().width(), 800);
    EXPECT_EQ(world.service<Display>().height(), 600);
    const ScreenImage image = shot();
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
    // The interface is laid out for the new size: the button still shows at its rectangle.
    EXPECT_TRUE(near(colorAt(image, centreOf(*scene.playButton)), showcase::kPlay));
}

TEST_F(WindowDisplay, ScreenshotsAreUprightPngFiles) {
    const std::string path = (std::filesystem::temp_directory_path() / "farm_window_test_shot.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(world.service<Screenshot>().writePng(path));
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The button sits in the lower left: in the file's rows (from the top) it is near the bottom.
    const Vec2 play = centreOf(*scene.playButton);
    const auto row = static_cast<std::size_t>(h - 1 - static_cast<int>(play.y));
    const unsigned char* p =
        pixels + (row * static_cast<std::size_t>(w) + static_cast<std::size_t>(play.x)) * 3;
    EXPECT_TRUE(near({p[0], p[1], p[2], 255}, showcase::kPlay)) << describe({p[0], p[1], p[2], 255});
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST(WindowDisplayRun, RunsFramesAndWritesTheScreenshotAsked) {
    if (!displayAvailable())
        GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
    World world{enginetest::quietSettings()};
    buildShowcase(world);
    WindowOptions options;
    options.window.hidden = true;
    options.window.vsync = false;
    options.sound = false;
    options.frames = 4;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    options.screenshotPath = (std::filesystem::temp_directory_path() / "farm_run_windowed.png").string();
    std::filesystem::remove(options.screenshotPath);
    EXPECT_EQ(runWindowed(world, options), 0);
    EXPECT_EQ(world.time().frameCount(), 4);
    EXPECT_TRUE(std::filesystem::exists(options.screenshotPath));
    std::filesystem::remove(options.screenshotPath);
    EXPECT_FALSE(world.service<Screenshot>().hasSource()) << "the window is gone with its frame";

    options.screenshotPath = "/nonexistent-folder/shot.png";
    EXPECT_EQ(runWindowed(world, options), 1) << "a screenshot that cannot be written fails the run";
    EXPECT_TRUE(world.log().contains("cannot write \"/nonexistent-folder/shot.png\""));
}
