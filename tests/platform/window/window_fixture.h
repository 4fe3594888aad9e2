#pragma once
// A hidden window over a world, for the tests that draw: skipped when there is no display
// (CTest runs them once more under xvfb-run, so machines without one still draw them).
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/game_window.h"
#include "platform/window/screenshot.h"
#include "tests/platform/spy.h"

namespace windowtest {

using namespace engine;

inline Color32 colorAt(const ScreenImage& image, Vec2 screen) {
    // Screen points count from the bottom; the picture's rows from the top.
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
    const int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
    const std::uint32_t p = image.pixel(x, y);
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p), 255};
}

inline bool near(Color32 actual, Color expected, int tolerance = 3) {
    const Color32 e = toColor32(expected);
    return std::abs(actual.r - e.r) <= tolerance && std::abs(actual.g - e.g) <= tolerance &&
           std::abs(actual.b - e.b) <= tolerance;
}

inline std::string describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

/// Distinct colours in the picture (a blank frame has one).
int distinctColors(const ScreenImage& image, int limit = 1000);

/// Writes the picture to $FARM_WINDOW_SHOTS/<name>.png when that folder is set, for looking.
void keepShot(const ScreenImage& image, const std::string& name);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { game.reset(); }

    /// Runs frames of 1/60 s.
    void frames(int count);
    ScreenImage shot();
    /// Pointer events at a screen point (origin bottom left), through SDL's event queue.
    void pointerDown(Vec2 screen);
    void pointerUp(Vec2 screen);
    void click(Vec2 screen);
    void pushKey(SDL_Keycode key, bool down);

    static Vec2 centreOf(const Object& o) { return o.getComponent<RectTransform>()->screenRect().center(); }

    World world{enginetest::quietSettings()};
    std::unique_ptr<GameWindow> game;
    WindowOptions options = [] {
        WindowOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.window.highDpi = false;
        o.sound = false;
        o.fixedFrameSeconds = 1.0f / 60.0f;
        return o;
    }();

private:
    void pushButton(Vec2 screen, bool down);
};

} // namespace windowtest
