/*
 * Drives a real game window from tests: SetUp opens it over the fixture's world, input goes into
 * SDL's event queue, and a frame then lets the game consume it. Pictures are taken afterwards
 * through the world's screenshot service. An event that was only pushed has no effect until frames
 * runs.
 */
#include "tests/platform/window/window_fixture.h"

#include <set>

namespace windowtest {

// Samples every second pixel in both directions and stops at limit, so the result is a lower bound
// and never exceeds limit.
int distinctColors(const ScreenImage& image, int limit) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2) {
            seen.insert(image.pixel(x, y));
            if (static_cast<int>(seen.size()) >= limit)
                return limit;
        }
    return static_cast<int>(seen.size());
}

void keepShot(const ScreenImage& image, const std::string& name) {
    if (const char* dir = std::getenv("FARM_WINDOW_SHOTS"); dir != nullptr && *dir != '\0')
        writePngFile(std::string(dir) + "/" + name + ".png", image);
}

void WindowTest::SetUp() {
    // The skip leaves game null; GoogleTest then does not run the test body.
    if (!displayAvailable())
        GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
    std::string error;
    game = GameWindow::open(world, options, error);
    ASSERT_NE(game, nullptr) << error;
}

void WindowTest::frames(int count) {
    for (int i = 0; i < count; ++i)
        game->frame();
}

ScreenImage WindowTest::shot() {
    // A failed capture is reported, and an empty picture is returned so that the test can go on.
    std::optional<ScreenImage> image = world.service<Screenshot>().capture();
    EXPECT_TRUE(image.has_value());
    return image.value_or(ScreenImage{});
}

// Moves the pointer before the button event, so both agree on the position. The caller must run a
// frame.
void WindowTest::pushButton(Vec2 screen, bool down) {
    const Vec2 at = game->input().toWindow(screen);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(game->window().handle());
    move.motion.x = static_cast<Sint32>(std::lround(at.x));
    move.motion.y = static_cast<Sint32>(std::lround(at.y));
    SDL_PushEvent(&move);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = move.motion.windowID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = move.motion.x;
    e.button.y = move.motion.y;
    SDL_PushEvent(&e);
}

void WindowTest::pointerDown(Vec2 screen) {
    pushButton(screen, true);
    frames(1);
}

void WindowTest::pointerUp(Vec2 screen) {
    pushButton(screen, false);
    frames(1);
}

void WindowTest::click(Vec2 screen) {
    pointerDown(screen);
    pointerUp(screen);
}

void WindowTest::pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(game->window().handle());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The scancode is looked up from the key, so code reading either field sees the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

} // namespace windowtest
