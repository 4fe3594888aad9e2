// The page's events into the world, as the browser build gets them: key codes, CSS points on a
// canvas of more pixels, the pointer from the mouse or the first finger, hidden pages and the
// back gesture. No browser needed: the same code takes the events by hand here.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/window/browser_input.h"

using namespace engine;

namespace {

class FocusSpy : public Component {
public:
    explicit FocusSpy(std::vector<bool>& seen) : m_seen(&seen) {}
    void onApplicationFocus(bool hasFocus) override { m_seen->push_back(hasFocus); }

private:
    std::vector<bool>* m_seen;
};

TEST(BrowserInputTest, KeyCodesMapToTheGamesKeys) {
    const struct {
        const char* code;
        std::optional<Key> key;
    } cases[] = {
        {"KeyA", Key::A},
        {"KeyZ", Key::Z},
        {"Digit0", Key::Alpha0},
        {"Numpad7", Key::Alpha7},
        {"F1", Key::F1},
        {"F12", Key::F12},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},
        {"BrowserBack", Key::Escape},
        {"ArrowLeft", Key::LeftArrow},
        {"ShiftRight", Key::RightShift},
        {"Equal", Key::Plus},
        {"NumpadSubtract", Key::Minus},
        {"Slash", Key::Slash},
        // Not the game's, or not codes at all.
        {"F13", std::nullopt},
        {"F0", std::nullopt},
        {"F01", std::nullopt},
        {"Key", std::nullopt},
        {"KeyAB", std::nullopt},
        {"Keya", std::nullopt},
        {"Digit10", std::nullopt},
        {"MetaLeft", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFromBrowserCode(c.code), c.key) << c.code;
}

TEST(BrowserInputTest, PixelScaleIsTheRatioUpToTheCap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double ratio;
        float cap;
        float scale;
    } cases[] = {
        {1.0, 2.0f, 1.0f},  {1.5, 2.0f, 1.5f}, {2.0, 2.0f, 2.0f},  {2.625, 2.0f, 2.0f},
        {3.0, 2.0f, 2.0f},  {0.5, 2.0f, 0.5f}, {0.1, 2.0f, 0.25f}, {0.0, 2.0f, 1.0f},
        {-2.0, 2.0f, 1.0f}, {nan, 2.0f, 1.0f}, {3.0, 0.0f, 1.0f},  {3.0, 3.0f, 3.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(canvasPixelScale(c.ratio, c.cap), c.scale) << c.ratio << " capped at " << c.cap;
    EXPECT_FLOAT_EQ(canvasDpi(2.0f, true), 320.0f);
    EXPECT_FLOAT_EQ(canvasDpi(1.0f, false), 96.0f);
}

TEST(BrowserInputTest, CssPointsLandOnTheCanvasPixelsCountedFromTheBottom) {
    World world;
    BrowserInput input(world);
    input.setMetrics(1280.0, 720.0, 2560, 1440);
    EXPECT_EQ(input.toScreen(0.0, 0.0), Vec2(0.5f, 1439.5f));
    EXPECT_EQ(input.toScreen(640.0, 360.0), Vec2(1280.5f, 719.5f));
    // Points past the edge (a drag off the canvas) stay on its last pixel.
    EXPECT_EQ(input.toScreen(2000.0, -5.0), Vec2(2559.5f, 1439.5f));
    const Vec2 back = input.toCss(Vec2(1280.5f, 719.5f));
    EXPECT_NEAR(back.x, 640.25f, 1e-3f);
    EXPECT_NEAR(back.y, 360.25f, 1e-3f);
    // A canvas not laid out yet does not divide by zero.
    input.setMetrics(0.0, std::numeric_limits<double>::quiet_NaN(), 0, 0);
    EXPECT_TRUE(std::isfinite(input.toScreen(3.0, 3.0).x));
}

TEST(BrowserInputTest, TheFirstFingerIsThePointerAndEveryFingerATouch) {
    World world;
    HeadlessRunner runner(world);
    BrowserInput input(world);
    input.setMetrics(100.0, 50.0, 200, 100);
    input.touch(BrowserTouchPhase::Start, 7, 10.0, 10.0);
    input.touch(BrowserTouchPhase::Start, 9, 60.0, 20.0);
    // A mouse press during the touch is not a second pointer press.
    input.mouseButton(0, true, 5.0, 5.0);
    runner.frames(1);
    EXPECT_TRUE(world.input().pointerDown());
    EXPECT_EQ(world.input().pointerPosition(), Vec2(20.5f, 79.5f));
    EXPECT_EQ(world.input().touchCount(), 2);
    input.touch(BrowserTouchPhase::Move, 9, 70.0, 20.0); // the second finger: a touch only
    runner.frames(1);
    EXPECT_EQ(world.input().pointerPosition(), Vec2(20.5f, 79.5f));
    input.touch(BrowserTouchPhase::End, 7, 12.0, 10.0);
    runner.frames(1);
    EXPECT_TRUE(world.input().pointerUp());
    // The finger left down takes the pointer only once it is lifted and a new one goes down.
    input.touch(BrowserTouchPhase::Cancel, 9, 70.0, 20.0);
    input.touch(BrowserTouchPhase::Start, 11, 30.0, 30.0);
    runner.frames(1);
    EXPECT_TRUE(world.input().pointerDown());
    EXPECT_EQ(world.input().pointerPosition(), Vec2(60.5f, 39.5f));
}

TEST(BrowserInputTest, OnlyTheMainMouseButtonPressesAndRepeatsAreNotNewPresses) {
    World world;
    HeadlessRunner runner(world);
    BrowserInput input(world);
    input.mouseButton(2, true, 5.0, 5.0);
    runner.frames(1);
    EXPECT_FALSE(world.input().pointerDown());
    input.mouseButton(0, true, 5.0, 5.0);
    runner.frames(1);
    EXPECT_TRUE(world.input().pointerDown());
    EXPECT_TRUE(input.key("KeyE", true, false));
    runner.frames(1);
    EXPECT_TRUE(world.input().getKeyDown(Key::E));
    EXPECT_TRUE(input.key("KeyE", true, true));
    runner.frames(1);
    EXPECT_FALSE(world.input().getKeyDown(Key::E));
    EXPECT_TRUE(world.input().getKey(Key::E));
    EXPECT_FALSE(input.key("MetaLeft", true, false)); // left to the browser
}

TEST(BrowserInputTest, AHiddenPageLosesTheFocusOnceAndItsFingers) {
    World world;
    HeadlessRunner runner(world);
    std::vector<bool> seen;
    world.createObject("Spy").addComponent<FocusSpy>(seen);
    BrowserInput input(world);
    input.touch(BrowserTouchPhase::Start, 1, 10.0, 10.0);
    runner.frames(1);
    input.setVisible(false);
    input.setVisible(false);
    runner.frames(1);
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_TRUE(world.input().pointerUp());
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().touches()[0].phase, TouchPhase::Canceled);
    input.setVisible(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The finger the system took never lifts: its late end changes nothing.
    input.touch(BrowserTouchPhase::End, 1, 10.0, 10.0);
    runner.frames(1);
    EXPECT_FALSE(world.input().pointerUp());
}

TEST(BrowserInputTest, TheBackGestureIsEscapeDownThenUp) {
    World world;
    HeadlessRunner runner(world);
    BrowserInput input(world);
    input.back();
    runner.frames(1);
    EXPECT_TRUE(world.input().getBackKeyDown());
    runner.frames(1);
    EXPECT_TRUE(world.input().getKeyUp(Key::Escape));
}

} // namespace
