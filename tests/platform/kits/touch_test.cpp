// On-screen joysticks: fingers and the mouse take them, keys stand in for them, several work
// at once, and hidden ones give nothing. And the action button under a second finger.
#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/touch/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/key_button.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

RectSpec bottomLeft(Vec2 centre, Vec2 size) {
    return {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = centre, .sizeDelta = size};
}

class TouchJoystick : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 1.0f / 60.0f};
    Object& canvas = createCanvas(world);
    // Centre (150, 150), radius 100.
    Joystick& move =
        createJoystick(canvas, "MoveStick", bottomLeft({150, 150}, {200, 200}), JoystickRole::Move);
    Input& input = world.input();

    TouchJoystick() { run.frames(1); } // laid out

    void frame() { run.frames(1); }
    static void expectNear(Vec2 a, Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
    }
};

TEST_F(TouchJoystick, AFingerOnTheBaseGivesItsOffsetOverTheRadius) {
    struct Case {
        Vec2 at;
        Vec2 value;
    };
    for (const Case& c : {Case{{250, 150}, {1, 0}},            // the rim
                          Case{{150, 100}, {0, -4.0f / 9.0f}}, // half way, less the dead zone of 0.1
                          Case{{155, 152}, {0, 0}},            // inside the dead zone
                          Case{{240, 240}, {0.70710677f, 0.70710677f}}}) { // beyond the rim: cut to 1
        input.queueTouchDown(1, c.at);
        frame();
        EXPECT_TRUE(move.held());
        expectNear(move.value(), c.value);
        input.queueTouchUp(1, c.at);
        frame();
        EXPECT_FALSE(move.held());
        expectNear(move.value(), {0, 0});
    }
}

TEST_F(TouchJoystick, TheFingerKeepsTheStickWhereverItMovesAndTheHandleShowsIt) {
    input.queueTouchDown(4, {150, 150});
    frame();
    input.queueTouchMove(4, {150, 600}); // far up the screen
    frame();
    expectNear(move.value(), {0, 1});
    const Object* handle = move.handle.get();
    ASSERT_NE(handle, nullptr);
    const Vec2 shown = handle->getComponent<RectTransform>()->anchoredPosition();
    expectNear(shown, {0, 100});
    // A finger that lands elsewhere and slides onto the base does not take it from this one
    // nor take it at all once this one lifts.
    input.queueTouchDown(5, {600, 150});
    frame();
    input.queueTouchMove(5, {150, 150});
    input.queueTouchUp(4, {150, 600});
    frame();
    frame();
    EXPECT_FALSE(move.held());
}

TEST_F(TouchJoystick, TwoSticksFollowTwoFingers) {
    Joystick& lift =
        createJoystick(canvas, "LiftStick", bottomLeft({1100, 150}, {200, 200}), JoystickRole::Lift);
    frame();
    input.queueTouchDown(10, {150, 250});
    input.queueTouchDown(11, {1000, 150});
    frame();
    expectNear(move.value(), {0, 1});
    expectNear(lift.value(), {-1, 0});
    expectNear(joystickAxes(world, JoystickRole::Move), {0, 1});
    expectNear(joystickAxes(world, JoystickRole::Lift), {-1, 0});
    input.queueTouchUp(11, {1000, 150});
    frame();
    expectNear(move.value(), {0, 1});
    expectNear(lift.value(), {0, 0});
}

TEST_F(TouchJoystick, TheMouseWorksItWhereNoFingerIsDown) {
    input.queuePointerDown({150, 50});
    frame();
    expectNear(move.value(), {0, -1});
    input.queuePointerMove({250, 150});
    frame();
    expectNear(move.value(), {1, 0});
    input.queuePointerUp({250, 150});
    frame();
    EXPECT_FALSE(move.held());
}

TEST_F(TouchJoystick, KeysGiveTheSameAxesWhileNoFingerHoldsIt) {
    struct Case {
        std::vector<Key> keys;
        Vec2 value;
    };
    for (const Case& c : {Case{{Key::W}, {0, 1}}, Case{{Key::DownArrow}, {0, -1}},
                          Case{{Key::A, Key::W}, {-0.70710677f, 0.70710677f}}, // a diagonal is not faster
                          Case{{Key::A, Key::D}, {0, 0}}, Case{{Key::I}, {0, 0}}}) {
        for (Key k : c.keys)
            input.queueKeyDown(k);
        frame();
        expectNear(move.value(), c.value);
        for (Key k : c.keys)
            input.queueKeyUp(k);
        frame();
    }
    // A finger wins over the keys while it holds the stick.
    input.queueKeyDown(Key::W);
    input.queueTouchDown(1, {250, 150});
    frame();
    expectNear(move.value(), {1, 0});
}

TEST_F(TouchJoystick, HiddenSticksGiveNothingAndWithoutOneTheKeysDrive) {
    input.queueKeyDown(Key::I);
    input.queueKeyDown(Key::W);
    frame();
    // No Lift stick in this scene: its keys drive it directly.
    expectNear(joystickAxes(world, JoystickRole::Lift), {0, 1});
    expectNear(joystickAxes(world, JoystickRole::Move), {0, 1});
    move.object().setActive(false);
    frame();
    expectNear(joystickAxes(world, JoystickRole::Move), {0, 0});
    move.object().setActive(true);
    frame();
    expectNear(joystickAxes(world, JoystickRole::Move), {0, 1});
    world.destroy(move.object());
    frame();
    EXPECT_EQ(findJoystick(world, JoystickRole::Move), nullptr);
    expectNear(joystickAxes(world, JoystickRole::Move), {0, 1});
}

TEST(TouchJoystickHidden, AStickNeverShownYetStillStopsTheKeys) {
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 1.0f / 60.0f};
    Object& canvas = createCanvas(world);
    Object& controls = createUiObject(canvas, "TPSControls", RectSpec::stretch());
    controls.setActive(false); // hidden from the start, as a level's on-foot set is
    createJoystick(controls, "Stick", bottomLeft({150, 150}, {200, 200}), JoystickRole::Move);
    world.input().queueKeyDown(Key::W);
    run.frames(2);
    EXPECT_EQ(joystickAxes(world, JoystickRole::Move), Vec2(0, 0));
    controls.setActive(true);
    run.frames(1);
    EXPECT_EQ(joystickAxes(world, JoystickRole::Move), Vec2(0, 1));
}

TEST_F(TouchJoystick, TheActionButtonWorksUnderASecondFinger) {
    Object& action = createUiObject(canvas, "Action", bottomLeft({1150, 150}, {120, 120}));
    action.addComponent<Image>();
    action.addComponent<KeyButton>().setKey(Key::E);
    frame();
    // The first finger (the pointer) holds the stick; the second presses the button.
    input.queueTouchDown(1, {200, 150});
    input.queuePointerDown({200, 150});
    frame();
    input.queueTouchDown(2, {1150, 150});
    frame();
    frame();
    EXPECT_TRUE(input.getKey(Key::E));
    EXPECT_TRUE(move.held());
    input.queueTouchUp(2, {1150, 150});
    frame();
    frame();
    EXPECT_FALSE(input.getKey(Key::E));
    EXPECT_TRUE(move.held());
}

} // namespace
