// SDL's events into the world: keys, the pointer from the mouse or the first finger (never
// both for one touch), focus and quit. Events are made by hand: no display needed.
#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/window/window.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Appends each focus change to a list the test holds, so one comparison checks both the order of
// the calls and their number: a repeated notice would show up as an extra entry.
class FocusSpy : public Component {
public:
    explicit FocusSpy(std::vector<bool>& seen) : m_seen(&seen) {}
    void onApplicationFocus(bool hasFocus) override { m_seen->push_back(hasFocus); }

private:
    std::vector<bool>* m_seen;
};

// The scancode stays unknown unless a test gives one, so for most keys here only the key code can
// decide the mapping.
SDL_Event key(SDL_Keycode sym, bool down, bool repeat = false, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Motion and button data are separate members of SDL's event union, so the one matching the type
// must be filled; for a motion the button argument is ignored. Passing SDL_TOUCH_MOUSEID as
// `which` marks a mouse event that SDL made up from a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = button;
    }
    return e;
}

// Finger positions are fractions of the window from its top left, 0 to 1, unlike the mouse's
// window points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Events go through WindowInput into the world's input, and a frame has to run before the tests
// read keys or the pointer. The world is declared first because the runner and the input are both
// built on it.
class WindowInputTest : public ::testing::Test {
protected:
    WindowInputTest() { input.setMetrics(640, 360, 1280, 720); } // a high-DPI window: 2 pixels a point

    void send(const SDL_Event& e) { input.handle(e); }
    void frame() { run.frames(1); }

    World world{enginetest::quietSettings()};
    HeadlessRunner run{world};
    WindowInput input{world};
};

} // namespace

TEST(WindowKeys, SdlKeysMapToTheGamesKeys) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        std::optional<Key> key;
    };
    // The scancode matters for the back key: with an unknown key code, SDL_SCANCODE_AC_BACK alone
    // still gives Escape. Keys the game has no name for, such as Caps Lock and F13, give no value
    // rather than a wrong key.
    for (const Case& c :
         {Case{SDLK_e, SDL_SCANCODE_E, Key::E}, Case{SDLK_a, SDL_SCANCODE_A, Key::A},
          Case{SDLK_z, SDL_SCANCODE_Z, Key::Z}, Case{SDLK_0, SDL_SCANCODE_0, Key::Alpha0},
          Case{SDLK_9, SDL_SCANCODE_9, Key::Alpha9}, Case{SDLK_F12, SDL_SCANCODE_F12, Key::F12},
          Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Escape},
          Case{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, Key::Escape},
          Case{SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, Key::Escape}, Case{SDLK_TAB, SDL_SCANCODE_TAB, Key::Tab},
          Case{SDLK_UP, SDL_SCANCODE_UP, Key::UpArrow},
          Case{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, Key::LeftShift},
          Case{SDLK_PERIOD, SDL_SCANCODE_PERIOD, Key::Period},
          Case{SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, std::nullopt},
          Case{SDLK_F13, SDL_SCANCODE_F13, std::nullopt}})
        EXPECT_EQ(keyFromSdl(c.sym, c.scancode), c.key) << SDL_GetKeyName(c.sym);
}

TEST_F(WindowInputTest, KeysGoDownAndUpAndRepeatsAreNotNewPresses) {
    send(key(SDLK_e, true));
    frame();
    EXPECT_TRUE(world.input().getKeyDown(Key::E));
    // The third argument sets SDL's repeat flag. The press from the frame before must have worn
    // off by now, while the key still counts as held.
    send(key(SDLK_e, true, true));
    frame();
    EXPECT_FALSE(world.input().getKeyDown(Key::E)) << "a held key's repeats";
    EXPECT_TRUE(world.input().getKey(Key::E));
    send(key(SDLK_e, false));
    frame();
    EXPECT_TRUE(world.input().getKeyUp(Key::E));
    EXPECT_FALSE(world.input().getKey(Key::E));
}

TEST_F(WindowInputTest, EscapeAndThePhonesBackKeyAreTheBackAction) {
    send(key(SDLK_ESCAPE, true));
    frame();
    EXPECT_TRUE(world.input().getBackKeyDown());
    // Both keys map to Key::Escape, so the first must be let go before the second press can count
    // as a new one.
    send(key(SDLK_ESCAPE, false));
    frame();
    send(key(SDLK_AC_BACK, true, false, SDL_SCANCODE_AC_BACK));
    frame();
    EXPECT_TRUE(world.input().getBackKeyDown());
}

TEST_F(WindowInputTest, TheMouseIsThePointerInScreenPixelsFromTheBottom) {
    send(mouse(SDL_MOUSEMOTION, 100, 60));
    frame();
    // Point (100, 60) from the top left of a 640 x 360 window, 2 pixels a point.
    EXPECT_FLOAT_EQ(world.input().pointerPosition().x, 201.0f);
    // The middle of the window point is what gets scaled: x is (100 + 0.5) * 2 = 201, and y,
    // flipped to count from the bottom, is 720 - (60 + 0.5) * 2 = 599.
    EXPECT_FLOAT_EQ(world.input().pointerPosition().y, 599.0f);
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
    frame();
    EXPECT_TRUE(world.input().pointerDown());
    EXPECT_TRUE(world.input().pointerHeld());
    // The right button goes down and up while the left is held; if the button were not checked,
    // that release would end the hold.
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 60, 0, SDL_BUTTON_RIGHT));
    send(mouse(SDL_MOUSEBUTTONUP, 100, 60, 0, SDL_BUTTON_RIGHT));
    frame();
    EXPECT_TRUE(world.input().pointerHeld()) << "other buttons are not the pointer";
    // A release carries its own position, with no motion event before it: (300 + 0.5) * 2 = 601.
    send(mouse(SDL_MOUSEBUTTONUP, 300, 10));
    frame();
    EXPECT_TRUE(world.input().pointerUp());
    EXPECT_FALSE(world.input().pointerHeld());
    EXPECT_FLOAT_EQ(world.input().pointerPosition().x, 601.0f);

    // The window point of a screen pixel leads back to it.
    const Vec2 back = input.toWindow({201.0f, 599.0f});
    // The half point is taken off again on the way back: 201 / 2 - 0.5 = 100, and (720 - 599) / 2
    // - 0.5 = 60.
    EXPECT_FLOAT_EQ(back.x, 100.0f);
    EXPECT_FLOAT_EQ(back.y, 60.0f);
}

TEST_F(WindowInputTest, OneTouchIsOnePointerPress) {
    // A finger down, and the mouse press SDL makes up from it: one press, from the finger.
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    // Taken as a mouse, this press would put the pointer at (321, 359). The finger's 0.25 * 1280 =
    // 320 and 720 - 0.5 * 720 = 360 differ by a pixel, so the checks below tell which of the two
    // was used.
    send(mouse(SDL_MOUSEBUTTONDOWN, 160, 180, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_TRUE(world.input().pointerDown());
    EXPECT_FLOAT_EQ(world.input().pointerPosition().x, 320.0f);
    EXPECT_FLOAT_EQ(world.input().pointerPosition().y, 360.0f);

    // A second finger is not a second pointer; the first one moves and lifts.
    send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    // A quarter of the way down the window is 720 - 0.25 * 720 = 540 from the bottom.
    send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
    frame();
    EXPECT_FLOAT_EQ(world.input().pointerPosition().x, 640.0f);
    EXPECT_FLOAT_EQ(world.input().pointerPosition().y, 540.0f);
    // The second finger lifts first; the pointer must stay held because it follows finger 7.
    send(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    frame();
    EXPECT_TRUE(world.input().pointerHeld());
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    send(mouse(SDL_MOUSEBUTTONUP, 320, 90, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_TRUE(world.input().pointerUp());
    EXPECT_FALSE(world.input().pointerHeld());
}

TEST_F(WindowInputTest, EveryFingerIsATouchAndLosingTheFocusCancelsThem) {
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 8, 0.75f, 0.25f));
    frame();
    ASSERT_EQ(world.input().touchCount(), 2);
    // Touches are looked up by small numbers given in the order the fingers landed, not by SDL's
    // ids: finger 7 is touch 0 and finger 8 is touch 1.
    EXPECT_EQ(world.input().findTouch(0)->position, Vec2(320.0f, 360.0f));
    EXPECT_EQ(world.input().findTouch(1)->position, Vec2(960.0f, 540.0f));
    send(finger(SDL_FINGERMOTION, 8, 0.5f, 0.25f));
    frame();
    EXPECT_EQ(world.input().findTouch(1)->phase, TouchPhase::Moved);
    // From 0.75 to 0.5 of 1280 pixels is 320 to the left; the height did not change.
    EXPECT_EQ(world.input().findTouch(1)->delta, Vec2(-320.0f, 0.0f));
    send(finger(SDL_FINGERUP, 8, 0.5f, 0.25f));
    frame();
    EXPECT_EQ(world.input().findTouch(1)->phase, TouchPhase::Ended);
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    // Finger 7 never lifted, so losing the focus has to end its touch. A canceled touch is still
    // listed for this frame, whereas touch 1, which ended a frame earlier, is gone.
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().findTouch(0)->phase, TouchPhase::Canceled);
}

TEST(WindowSensors, TheAccelerometerGivesGravityInTheScreensFrame) {
    // A phone held upright in portrait reads +9.81 on its own y (the push holding it up).
    const float upright[3] = {0.0f, 9.80665f, 0.0f};
    // Lying on its back, the phone is pushed up along its z axis, out of the screen.
    const float flat[3] = {0.0f, 0.0f, 9.80665f};
    struct Case {
        const float* reading;
        SDL_DisplayOrientation orientation;
        Vec3 gravity;
    };
    for (const Case& c : {Case{upright, SDL_ORIENTATION_PORTRAIT, {0, -1, 0}},
                          Case{upright, SDL_ORIENTATION_PORTRAIT_FLIPPED, {0, 1, 0}},
                          // Turned with its right edge up, the device's own y runs to the screen's left.
                          Case{upright, SDL_ORIENTATION_LANDSCAPE, {1, 0, 0}},
                          Case{upright, SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-1, 0, 0}},
                          Case{flat, SDL_ORIENTATION_LANDSCAPE, {0, 0, -1}}}) {
        // Gravity is the reading reversed and scaled to length 1, then turned to match the
        // orientation: upright in portrait, (0, 9.80665, 0) becomes (0, -1, 0). Turning the screen
        // leaves z alone, so the flat phone gives (0, 0, -1) in landscape too.
        const Vec3 g = gravityOnScreen(c.reading, c.orientation);
        EXPECT_NEAR(g.x, c.gravity.x, 1e-5f);
        EXPECT_NEAR(g.y, c.gravity.y, 1e-5f);
        EXPECT_NEAR(g.z, c.gravity.z, 1e-5f);
    }
}

// No frame runs here, so the hook is called while the event is being handled. The second loss
// changes nothing and is not passed on; going to the background counts as a loss, which makes the
// list false, true, false.
TEST_F(WindowInputTest, FocusChangesReachTheFocusHookOnce) {
    std::vector<bool> seen;
    world.createObject("Listener").addComponent<FocusSpy>(seen);
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(input.hasFocus());
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    send(background);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

// The quit event only sets a request on the world, which can be read at once without running a
// frame.
TEST_F(WindowInputTest, ClosingTheWindowAsksTheGameToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(world.quitRequested());
    send(quit);
    EXPECT_TRUE(world.quitRequested());
}
