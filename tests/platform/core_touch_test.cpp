// Several fingers in the world's input: their phases frame by frame, their ids, and the pointer
// seen as a touch.
#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Queued events take effect at the next frame(), one step of 1/60 s, so each test queues first,
// steps, then reads. only() is for frames that list exactly one touch.
class TouchInput : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    // Refers into world, so it has to be declared after it.
    Input& input = world.input();

    void frame() { world.step(1.0f / 60.0f); }
    const Touch& only() {
        EXPECT_EQ(input.touchCount(), 1);
        return input.touches().front();
    }
};

TEST_F(TouchInput, AFingerGoesThroughItsPhasesAndIsListedOneFrameAfterItLifts) {
    input.queueTouchDown(900, {10, 20});
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Began);
    EXPECT_EQ(only().id, 0);
    EXPECT_EQ(only().startPosition, Vec2(10, 20));
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Stationary);
    // Two moves in one frame fold into a single Moved. Its delta runs from the position at the
    // last frame: (18, 24) - (10, 20) = (8, 4), not the (3, 4) of the last move alone.
    input.queueTouchMove(900, {15, 20});
    input.queueTouchMove(900, {18, 24});
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Moved);
    EXPECT_EQ(only().delta, Vec2(8, 4));
    EXPECT_EQ(only().position, Vec2(18, 24));
    input.queueTouchUp(900, {19, 24});
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Ended);
    EXPECT_TRUE(only().ended());
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    // The pointer is none of this: fingers are touches only.
    EXPECT_FALSE(input.pointerHeld());
}

TEST_F(TouchInput, IdsAreTheLowestFreeAndStayWhileTheFingerIsDown) {
    input.queueTouchDown(7, {0, 0});
    input.queueTouchDown(8, {100, 0});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].id, 0);
    EXPECT_EQ(input.touches()[1].id, 1);
    // Two frames are needed: the first still lists the lifted finger as Ended, holding id 0, and
    // the second drops it and frees the id for finger 9.
    input.queueTouchUp(7, {0, 0});
    frame();
    frame();
    input.queueTouchDown(9, {50, 50});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.findTouch(1)->position, Vec2(100, 0));
    EXPECT_EQ(input.findTouch(0)->position, Vec2(50, 50)); // the freed id again
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(input.findTouch(2), nullptr);
}

TEST_F(TouchInput, ATapWithinOneFrameIsSeenGoingDownThenUp) {
    // Both events are queued before one step, yet the lift is held over to the next frame, so code
    // that polls once a frame still sees the finger go down.
    input.queueTouchDown(3, {5, 5});
    input.queueTouchUp(3, {6, 5});
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Ended);
    EXPECT_EQ(only().position, Vec2(6, 5));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(TouchInput, StrayEventsAndCancellations) {
    // Moves and lifts of fingers never seen going down change nothing.
    input.queueTouchMove(42, {1, 1});
    input.queueTouchUp(42, {1, 1});
    frame();
    EXPECT_EQ(input.touchCount(), 0);

    input.queueTouchDown(1, {0, 0});
    input.queueTouchDown(2, {9, 9});
    frame();
    // Events name the finger by the platform's number (1), lookups by the small id given on
    // touch-down (0).
    input.queueTouchCancel(1);
    frame();
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Stationary);
    input.queueTouchCancelAll();
    frame();
    // Finger 1 has had its one frame as Canceled, so just the other finger is left to be
    // cancelled.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Canceled);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(TouchInput, ThePointerReadsAsATouchWhileHeld) {
    Touch t;
    frame();
    EXPECT_FALSE(input.pointerAsTouch(t));
    input.queuePointerDown({30, 40});
    frame();
    ASSERT_TRUE(input.pointerAsTouch(t));
    EXPECT_EQ(t.id, kPointerTouchId);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // The delta is this frame's travel, 35 - 30 = 5, while the start position stays where the
    // press was.
    input.queuePointerMove({35, 40});
    frame();
    ASSERT_TRUE(input.pointerAsTouch(t));
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.delta, Vec2(5, 0));
    EXPECT_EQ(t.startPosition, Vec2(30, 40));
    frame();
    ASSERT_TRUE(input.pointerAsTouch(t));
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    // The release is still readable for one frame as Ended. After that there is no touch to
    // report.
    input.queuePointerUp({35, 40});
    frame();
    ASSERT_TRUE(input.pointerAsTouch(t));
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    frame();
    EXPECT_FALSE(input.pointerAsTouch(t));
}

TEST_F(TouchInput, TheAccelerationIsKeptUntilTheSensorGoes) {
    EXPECT_FALSE(input.acceleration().has_value());
    input.queueAcceleration(Vec3{0.5f, -0.8f, 0.0f});
    frame();
    // A second frame without a new reading shows that the value is kept and not cleared by each
    // step.
    frame();
    ASSERT_TRUE(input.acceleration().has_value());
    EXPECT_EQ(*input.acceleration(), Vec3(0.5f, -0.8f, 0.0f));
    input.queueAcceleration(std::nullopt);
    frame();
    EXPECT_FALSE(input.acceleration().has_value());
}

} // namespace
