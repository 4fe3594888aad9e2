#include <gtest/gtest.h>

#include "spy.h"

using namespace engine;
using namespace enginetest;

namespace {

struct Counter : Component {
    int fixedSteps = 0;
    int beeps = 0;
    int boops = 0;
    std::vector<double> beepTimes;
    void fixedUpdate() override { ++fixedSteps; }
    void Beep() {
        ++beeps;
        beepTimes.push_back(time().time());
    }
    void Boop() { ++boops; }
};

struct Timing : ::testing::Test {
    World world{quietSettings()};
    Counter& counter = world.createObject("counter").addComponent<Counter>();
};

TEST_F(Timing, PhysicsStepsPerFrameFollowTheAccumulator) {
    struct Case {
        float frame;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {0.02f, 10, 10}, // one step per frame, despite float rounding
        {0.01f, 10, 5},  // a step every other frame
        {0.05f, 4, 10},  // two or three steps per frame
        {0.0f, 5, 0},    // no time, no steps
        {1.0f, 1, 16},   // a long frame counts only up to the longest frame (1/3 s)
        {1.0f / 60, 60, 50},
    };
    for (const Case& c : cases) {
        World w(quietSettings());
        Counter& k = w.createObject("k").addComponent<Counter>();
        for (int i = 0; i < c.frames; ++i)
            w.step(c.frame);
        EXPECT_EQ(k.fixedSteps, c.expectedSteps) << "frame " << c.frame << " x" << c.frames;
    }
}

TEST_F(Timing, TimeScaleZeroStopsPhysicsAndGameTimeButNotUnscaledTime) {
    world.time().setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    EXPECT_EQ(counter.fixedSteps, 0);
    EXPECT_EQ(world.time().time(), 0.0);
    EXPECT_NEAR(world.time().unscaledTime(), 0.2, 1e-6);
    EXPECT_EQ(world.time().deltaTime(), 0.0f);
}

TEST_F(Timing, DelayedCallWaitsWhileTimeIsStopped) {
    counter.invoke<&Counter::Beep>(1.0f);
    world.time().setTimeScale(0.0f);
    for (int i = 0; i < 200; ++i)
        world.step(0.02f);
    EXPECT_EQ(counter.beeps, 0) << "due only in game time";
    EXPECT_TRUE(counter.isInvoking<&Counter::Beep>());
    world.time().setTimeScale(1.0f);
    for (int i = 0; i < 49; ++i)
        world.step(0.02f);
    EXPECT_EQ(counter.beeps, 0);
    world.step(0.02f);
    EXPECT_EQ(counter.beeps, 1);
    EXPECT_FALSE(counter.isInvoking<&Counter::Beep>());
}

TEST_F(Timing, SeveralPendingCallsOfOneOperationEachRun) {
    counter.invoke<&Counter::Beep>(0.5f);
    counter.invoke<&Counter::Beep>(0.1f);
    counter.invoke<&Counter::Boop>(0.2f);
    world.step(0.2f);
    EXPECT_EQ(counter.beeps, 1);
    EXPECT_EQ(counter.boops, 1);
    EXPECT_TRUE(counter.isInvoking<&Counter::Beep>()) << "the second call is still pending";
    EXPECT_FALSE(counter.isInvoking<&Counter::Boop>());
    world.step(0.3f);
    EXPECT_EQ(counter.beeps, 2);
}

TEST_F(Timing, CancelByOperationLeavesOthers) {
    counter.invoke<&Counter::Beep>(0.1f);
    counter.invoke<&Counter::Beep>(0.2f);
    counter.invoke<&Counter::Boop>(0.1f);
    counter.cancelInvoke<&Counter::Beep>();
    world.step(0.3f);
    EXPECT_EQ(counter.beeps, 0);
    EXPECT_EQ(counter.boops, 1);
}

TEST_F(Timing, RepeatingCallsAndCallsRunWhileDisabled) {
    counter.invokeRepeating<&Counter::Beep>(0.1f, 0.1f);
    counter.setEnabled(false);
    for (int i = 0; i < 25; ++i)
        world.step(0.02f);
    EXPECT_EQ(counter.beeps, 5);
}

struct Beeper : Component {
    static inline int total = 0;
    void Beep() { ++total; }
};

TEST_F(Timing, DelayedCallDiesWithItsComponent) {
    Beeper::total = 0;
    Beeper& doomed = world.createObject("doomed").addComponent<Beeper>();
    doomed.invoke<&Beeper::Beep>(0.1f);
    world.destroy(doomed.object());
    world.step(0.02f);
    // A new component may take the freed memory and slot: the call must not reach it.
    world.createObject("other").addComponent<Beeper>();
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    EXPECT_EQ(Beeper::total, 0);
}

struct Waiter : Component {
    std::vector<std::string> events;
    RoutineId running;
    Routine scaled(float s) {
        events.push_back("scaled-begin");
        co_await waitForSeconds(s);
        events.push_back("scaled-end@" + std::to_string(time().frameCount()));
    }
    Routine unscaled(float s) {
        co_await waitForSecondsRealtime(s);
        events.push_back("unscaled-end@" + std::to_string(time().frameCount()));
    }
    Routine everyFrame() {
        for (;;) {
            events.push_back("tick@" + std::to_string(time().frameCount()));
            co_await nextFrame();
        }
    }
    Routine child() {
        co_await nextFrame();
        co_await nextFrame();
        events.push_back("child-done@" + std::to_string(time().frameCount()));
    }
    Routine parent() {
        events.push_back("parent-begin");
        co_await child();
        events.push_back("parent-after-child@" + std::to_string(time().frameCount()));
    }
    Routine endOfFrameLoop() {
        for (int i = 0; i < 3; ++i) {
            co_await endOfFrame();
            events.push_back("eof@" + std::to_string(time().frameCount()));
        }
    }
};

TEST_F(Timing, RoutinesWaitInScaledAndUnscaledTime) {
    Waiter& w = world.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.scaled(0.1f));
    w.startRoutine(w.unscaled(0.1f));
    EXPECT_EQ(w.events, (std::vector<std::string>{"scaled-begin"}))
        << "a routine runs to its first wait at once";
    world.time().setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    // Unscaled: 0.1 s have passed on frame 5. Scaled: nothing while time is stopped.
    EXPECT_EQ(w.events, (std::vector<std::string>{"scaled-begin", "unscaled-end@5"}));
    world.time().setTimeScale(1.0f);
    for (int i = 0; i < 5; ++i)
        world.step(0.02f);
    EXPECT_EQ(w.events.back(), "scaled-end@15");
}

TEST_F(Timing, RoutineResumesOncePerFrameAndStops) {
    Waiter& w = world.createObject("w").addComponent<Waiter>();
    RoutineId id = w.startRoutine(w.everyFrame());
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_TRUE(w.isRoutineRunning(id));
    w.stopRoutine(id);
    world.step(0.02f);
    EXPECT_EQ(w.events, (std::vector<std::string>{"tick@0", "tick@1", "tick@2"}));
    EXPECT_FALSE(w.isRoutineRunning(id));
}

TEST_F(Timing, RoutineEndsWhenItsObjectIsDeactivatedOrRemoved) {
    Waiter& w = world.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.everyFrame());
    world.step(0.02f);
    w.object().setActive(false);
    world.step(0.02f);
    w.object().setActive(true);
    world.step(0.02f);
    EXPECT_EQ(w.events, (std::vector<std::string>{"tick@0", "tick@1"}));

    Waiter& v = world.createObject("v").addComponent<Waiter>();
    v.startRoutine(v.everyFrame());
    world.destroy(v.object());
    world.step(0.02f); // must not resume into a removed component
    SUCCEED();

    w.object().setActive(false);
    EXPECT_FALSE(w.startRoutine(w.everyFrame())) << "refused on an inactive object";
    EXPECT_TRUE(world.log().contains("Routine not started"));
}

TEST_F(Timing, AwaitingARoutineResumesTheCallerWhenItFinishes) {
    Waiter& w = world.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.parent());
    for (int i = 0; i < 4; ++i)
        world.step(0.02f);
    ASSERT_GE(w.events.size(), 3u);
    EXPECT_EQ(w.events[0], "parent-begin");
    EXPECT_EQ(w.events[1], "child-done@2");
    EXPECT_EQ(w.events[2], "parent-after-child@3");
}

TEST_F(Timing, EndOfFrameWaitsResumeOncePerFrame) {
    Waiter& w = world.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.endOfFrameLoop());
    for (int i = 0; i < 5; ++i)
        world.step(0.02f);
    EXPECT_EQ(w.events, (std::vector<std::string>{"eof@1", "eof@2", "eof@3"}));
}

} // namespace
