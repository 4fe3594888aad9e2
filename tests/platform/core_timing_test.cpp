#include <functional>
#include <string>
#include <vector>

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

enum class WaitKindForHost { NextFrame, EndOfFrame };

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

// Removal takes effect at the end of the frame, but a component whose removal was asked for is
// already gone for its delayed calls: one that falls due in that frame does not run, however
// the removal came (the object, a parent, the component itself, an earlier call in the same
// pass). A call that ran before the removal was asked for stays run.
TEST_F(Timing, ADelayedCallDueInTheFrameOfItsRemovalDoesNotRun) {
    struct Remover : Component {
        std::function<void()> onUpdate;
        std::function<void()> onLateUpdate;
        void update() override {
            if (onUpdate && time().frameCount() == 5)
                onUpdate();
        }
        void lateUpdate() override {
            if (onLateUpdate && time().frameCount() == 5)
                onLateUpdate();
        }
        void Remove() { onUpdate(); }
    };
    struct Case {
        const char* how;
        int beeps; // the doomed call is due on frame 5 (0.1 s)
    };
    const Case cases[] = {
        {"its object in an update", 0},       {"its parent in an update", 0},
        {"the component in an update", 0},    {"its object by an earlier due call", 0},
        {"its object in the late update", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        World w{quietSettings()};
        Object& parent = w.createObject("parent");
        Beeper::total = 0;
        Beeper& doomed = w.createObject("doomed", &parent).addComponent<Beeper>();
        Remover& remover = w.createObject("remover").addComponent<Remover>();
        const std::string how = c.how;
        auto removal = [&, how] {
            if (how.find("parent") != std::string::npos)
                w.destroy(parent);
            else if (how.find("component") != std::string::npos)
                w.destroy(doomed);
            else
                w.destroy(doomed.object());
        };
        if (how.find("earlier due call") != std::string::npos) {
            remover.onUpdate = removal;
            remover.invoke<&Remover::Remove>(0.09f); // due on frame 5 too, and earlier
        } else if (how.find("late update") != std::string::npos) {
            remover.onLateUpdate = removal;
        } else {
            remover.onUpdate = removal;
        }
        doomed.invoke<&Beeper::Beep>(0.1f);
        for (int i = 0; i < 10; ++i)
            w.step(0.02f);
        EXPECT_EQ(Beeper::total, c.beeps);
    }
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

// A routine started during a frame runs its first pass at once and its next one in the next
// frame, wherever in the frame it was started (a physics step, an update, a delayed call, another
// routine's pass, a late update): never a second pass of the same kind in its first frame.
TEST_F(Timing, ARoutineStartedDuringAFrameRunsItsNextPassInTheNextFrame) {
    struct Starter : Component {
        std::string where;
        bool endOfFrameLoop = false;
        std::vector<std::int64_t> passes;
        Routine loop() {
            for (int i = 0; i < 3; ++i) {
                passes.push_back(time().frameCount());
                if (endOfFrameLoop)
                    co_await endOfFrame();
                else
                    co_await nextFrame();
            }
        }
        Routine host(WaitKindForHost wait) {
            if (wait == WaitKindForHost::EndOfFrame)
                co_await endOfFrame();
            else
                co_await nextFrame();
            startRoutine(loop());
        }
        void startHere(const char* phase) {
            if (where == phase && time().frameCount() == 3 && passes.empty())
                startRoutine(loop());
        }
        void fixedUpdate() override { startHere("physics step"); }
        void update() override { startHere("update"); }
        void lateUpdate() override { startHere("late update"); }
        void Go() { startRoutine(loop()); }
    };
    struct Case {
        const char* where;
        bool endOfFrameLoop;
        std::vector<std::int64_t> passes;
    };
    // The frame of 0.02 s makes one physics step; frame 3 is the first frame of 0.06 s.
    const Case cases[] = {
        {"physics step", false, {3, 4, 5}},
        {"update", false, {3, 4, 5}},
        {"delayed call", false, {3, 4, 5}},
        {"late update", false, {3, 4, 5}},
        {"a routine's pass", false, {3, 4, 5}},
        // Waiting for the end of the frame: started before that pass, it is one of its
        // waiters; started in it, the next end of frame is its next pass.
        {"update", true, {3, 3, 4}},
        {"an end-of-frame routine's pass", true, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + (c.endOfFrameLoop ? ", end-of-frame loop" : ""));
        World w{quietSettings()};
        Starter& s = w.createObject("s").addComponent<Starter>();
        s.where = c.where;
        s.endOfFrameLoop = c.endOfFrameLoop;
        const std::string where = c.where;
        if (where == "delayed call")
            s.invoke<&Starter::Go>(0.05f); // due on frame 3
        for (int i = 0; i < 2; ++i)
            w.step(0.02f);
        if (where == "a routine's pass")
            s.startRoutine(s.host(WaitKindForHost::NextFrame));
        if (where == "an end-of-frame routine's pass")
            s.startRoutine(s.host(WaitKindForHost::EndOfFrame));
        for (int i = 0; i < 6; ++i)
            w.step(0.02f);
        EXPECT_EQ(s.passes, c.passes);
    }
}

TEST_F(Timing, EndOfFrameWaitsResumeOncePerFrame) {
    Waiter& w = world.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.endOfFrameLoop());
    for (int i = 0; i < 5; ++i)
        world.step(0.02f);
    EXPECT_EQ(w.events, (std::vector<std::string>{"eof@1", "eof@2", "eof@3"}));
}

} // namespace
