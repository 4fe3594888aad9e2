/*
 * Exercises tweens from creation to death in headless worlds with fixed frame lengths, so that a
 * value can be predicted by counting frames. Most of the fixture's tests animate one float through
 * a getter and a setter, then look at the value, the handle and the callbacks after a number of
 * frames. The tests outside the fixture build their own worlds, because they need other frame
 * lengths, and cover rotation rules and transform tweens. Ends are often compared exactly, while
 * values on the way get a tolerance.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/tween/tween.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    enginetest::Calls calls; // outlives the world, whose spies write into it
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 0.1f};

    float value = 0.0f;
    // Several tweens made here may drive the same float, and each reads it through the getter when
    // it starts, so a later tween carries on from where an earlier one left it.
    Tween valueTween(float end, float seconds) {
        return tweenValue<float>(
            world, [this] { return value; }, [this](float v) { value = v; }, end, seconds);
    }
};

/// Angle about z in degrees, [0, 360).
float zAngle(const Transform& t) {
    return t.eulerAngles().z;
}

} // namespace

TEST_F(TweenTest, ValueMovesAlongTheCurveAndEndsExactlyOnTime) {
    bool completed = false;
    valueTween(10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { completed = true; });
    for (int frame = 1; frame <= 9; ++frame) {
        run.frames(1);
        EXPECT_NEAR(value, frame * 1.0f, 1e-4f) << "frame " << frame;
    }
    EXPECT_FALSE(completed);
    // The tenth frame brings the time to 1.0 s. The value is then the end itself and not a sum of
    // steps, hence the exact comparison.
    run.frames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(world.service<Tweens>().activeCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeDuringTheUpdatesDoesNotAdvanceThatFrame) {
    Tween made;
    auto& spy = world.createObject("maker").addComponent<enginetest::Spy>(calls, "maker");
    spy.onUpdate = [&](enginetest::Spy&) {
        // The check on the frame count makes one tween only; without it, each update would start
        // another one on the same value.
        if (world.time().frameCount() == 2)
            made = valueTween(1.0f, 1.0f).setEase(Ease::Linear);
    };
    run.frames(2);
    EXPECT_TRUE(made.isActive());
    EXPECT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(made.elapsed(), 0.0f);
    // Had the tween advanced in the frame that made it, it would stand at 0.6 here instead of 0.5.
    run.frames(5);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    run.frames(5);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(made.isActive());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    int started = 0;
    valueTween(10.0f, 1.0f).setEase(Ease::Linear).setDelay(0.5f).onStart([&] { ++started; });
    run.frames(3);
    EXPECT_EQ(value, 0.0f);
    value = 6.0f; // moved by other code during the delay
    // Frames four and five use up the 0.5 s delay. The start is read at that point, so the tween
    // runs from 6; a start read at creation would give 5 half way and not 8.
    run.frames(2);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(value, 6.0f, 1e-4f);
    run.frames(5);
    EXPECT_NEAR(value, 8.0f, 1e-4f) << "half way from 6 to 10";
}

TEST_F(TweenTest, RelativeEndIsAChangeFromTheStart) {
    value = 3.0f;
    // Only the end is checked, so the default curve will do: 3 + 2 = 5.
    valueTween(2.0f, 0.5f).setRelative();
    run.frames(5);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    Tween t = valueTween(1.0f, 1.0f).setEase(Ease::Linear);
    run.frames(3);
    t.pause();
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    run.frames(10);
    EXPECT_NEAR(value, 0.3f, 1e-4f);
    t.play();
    // Three frames before the pause and seven after it make the full second; the ten paused ones
    // add nothing.
    run.frames(7);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
    int completions = 0;
    Tween a = valueTween(1.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completions; });
    run.frames(2);
    a.kill();
    EXPECT_FALSE(a.isActive());
    // Twenty frames would be more than enough to finish the tween, so a value still at 0.2 shows
    // that the kill holds.
    run.frames(20);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    EXPECT_EQ(completions, 0);

    Tween b = valueTween(5.0f, 1.0f).onComplete([&] { ++completions; });
    run.frames(1);
    // Killing with completion jumps to the end value and runs the callback at once, without
    // waiting for a frame.
    b.kill(true);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
    // Completing twice would raise the count to 2, so this call must find the tween already dead.
    b.kill(true);
    b.pause().play().setEase(Ease::InBack); // a dead handle does nothing
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        float mid;   // after 1.5 s
        float final; // after the last repetition
    };
    // At 1.5 s each case is half way through its second repetition: Restart is at 5 again, Yoyo is
    // at 5 on the way back, and Incremental has 10 from the first plus 5. Yoyo with an even number
    // of repetitions ends where it began.
    const Case cases[] = {
        {LoopType::Restart, 3, 5.0f, 10.0f},
        {LoopType::Yoyo, 2, 5.0f, 0.0f},
        {LoopType::Incremental, 3, 15.0f, 30.0f},
    };
    for (const Case& c : cases) {
        // A world for each case starts the frame count and the set of tweens afresh.
        World w(enginetest::quietSettings());
        HeadlessRunner r(w, 0.1f);
        float v = 0.0f;
        int steps = 0;
        bool done = false;
        tweenValue<float>(
            w, [&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
            .setEase(Ease::Linear)
            .setLoops(c.loops, c.type)
            .onStepComplete([&] { ++steps; })
            .onComplete([&] { done = true; });
        r.frames(15);
        EXPECT_NEAR(v, c.mid, 1e-3f) << static_cast<int>(c.type);
        // Brings the total to one second per repetition: 15 more frames for three, 5 more for two.
        r.frames(c.loops * 10 - 15);
        EXPECT_NEAR(v, c.final, 1e-3f) << static_cast<int>(c.type);
        // The last repetition reports a step as well as the completion, so steps equal the loops
        // asked for.
        EXPECT_EQ(steps, c.loops);
        EXPECT_TRUE(done);
    }
}

TEST_F(TweenTest, OneLongFrameCrossesSeveralRepetitions) {
    int steps = 0;
    valueTween(1.0f, 0.1f).setEase(Ease::Linear).setLoops(-1, LoopType::Incremental).onStepComplete([&] {
        ++steps;
    });
    // A frame of 0.25 s over repetitions of 0.1 s crosses two ends and stops half way through the
    // third. Each crossed end must report its own step, and the remainder must carry over to reach
    // 2.5.
    run.setFrameSeconds(0.25f);
    run.frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(value, 2.5f, 1e-3f);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsFrozen) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    tweenValue<float>(
        world, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.4f)
        .setEase(Ease::Linear);
    bool done = false;
    tweenValue<float>(
        world, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.4f)
        .setEase(Ease::Linear)
        .setUnscaled()
        .onComplete([&] { done = true; });
    // Set before the first frame, so the scaled tween gets no time at all while the other one
    // finishes.
    world.time().setTimeScale(0.0f);
    run.frames(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    run.frames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(unscaled, 1.0f);
    world.time().setTimeScale(1.0f);
    // The scaled tween still needs its full four frames, which shows that frozen time was not
    // saved up for it.
    run.frames(4);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, ScaledTweenFollowsTheTimeScale) {
    valueTween(1.0f, 1.0f).setEase(Ease::Linear);
    world.time().setTimeScale(0.5f);
    // Ten frames at half speed are worth 0.5 s of the tween's time.
    run.frames(10);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
    Object& box = world.createObject("box");
    int completions = 0;
    int updates = 0;
    Tween move =
        tweenMove(box.transform(), {10, 0, 0}, 1.0f).onComplete([&] { ++completions; }).onUpdate([&] {
            ++updates;
        });
    run.frames(3);
    // The later check compares with this count, so it does not depend on how many updates three
    // frames give.
    const int before = updates;
    world.destroy(box);
    EXPECT_FALSE(move.isActive()) << "from the moment the removal is asked for";
    run.frames(1);
    EXPECT_FALSE(move.isActive());
    run.frames(20);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completions, 0);

    // The same for a component given as the target of a value tween.
    Object& holder = world.createObject("holder");
    auto& spy = holder.addComponent<enginetest::Spy>(calls, "spy");
    // A value tween made from a getter and a setter has no object to follow, so its target has to
    // be named.
    Tween t = valueTween(1.0f, 1.0f).setTarget(spy);
    run.frames(1);
    world.destroy(spy);
    EXPECT_FALSE(t.isActive());
    run.frames(1);
    // The tween was tied to the component, yet the question is put to the object that holds it,
    // which is still alive.
    EXPECT_FALSE(world.service<Tweens>().isTweening(holder));
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    Object& a = world.createObject("a");
    Object& b = world.createObject("b");
    Tween ta = tweenMove(a.transform(), {1, 0, 0}, 1.0f);
    Tween tb = tweenScale(b.transform(), {2, 2, 2}, 1.0f);
    Tween free = valueTween(1.0f, 1.0f);
    EXPECT_TRUE(world.service<Tweens>().isTweening(a));
    // The tween was made on the transform but is found through its object. No frame has run, so
    // only the completion asked for here can have moved it to its end.
    EXPECT_EQ(world.service<Tweens>().kill(a, true), 1);
    EXPECT_EQ(a.transform().position(), Vec3(1, 0, 0));
    EXPECT_FALSE(ta.isActive());
    EXPECT_TRUE(tb.isActive());
    // Two are left, the scale tween and the one without a target. They are stopped without
    // completing, so the scale stays at 1.
    EXPECT_EQ(world.service<Tweens>().killAll(), 2);
    EXPECT_FALSE(free.isActive());
    EXPECT_EQ(b.transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    Tween second;
    Tween first =
        valueTween(1.0f, 0.2f).onComplete([&] { second = valueTween(0.0f, 0.2f).setEase(Ease::Linear); });
    Tween victim = valueTween(9.0f, 5.0f);
    // Kills another tween from a callback, while the tweens are being advanced.
    first.onUpdate([&] { victim.kill(); });
    run.frames(2);
    EXPECT_FALSE(victim.isActive());
    EXPECT_TRUE(second.isActive());
    // The second tween was made in the frame that finished the first, and does not advance in it.
    // One frame later it is half way from 1 to 0; with an extra step it would already be at 0.
    run.frames(1);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ZeroLengthTweenCompletesAtItsFirstUpdate) {
    Object& offer = world.createObject("offer");
    offer.transform().setPosition({3, 5, 7});
    bool done = false;
    tweenMoveY(offer.transform(), -100.0f, 0.0f).onComplete([&] { done = true; });
    // Even a length of 0 waits for a frame, so callbacks can still be attached after the tween is
    // made.
    run.frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(offer.transform().position(), Vec3(3, -100, 7)) << "only y moves";
}

TEST_F(TweenTest, BadLengthsAndDelaysAreRefusedWithAnError) {
    for (const float bad : {-1.0f, std::nanf(""), INFINITY}) {
        // Clears the line logged by the previous length, which would otherwise satisfy the check
        // below. The value is reset for the same reason, as it was left at 4.
        world.log().clearLines();
        value = 0.0f;
        bool done = false;
        valueTween(4.0f, bad).onComplete([&] { done = true; });
        // No frame has run yet, so the error has to come from making the tween.
        EXPECT_TRUE(world.log().contains("Tween of")) << bad;
        run.frames(1);
        EXPECT_TRUE(done) << "runs as a tween of 0 s";
        EXPECT_EQ(value, 4.0f);
    }
    world.log().clearLines();
    Tween t = valueTween(1.0f, 1.0f).setDelay(-2.0f);
    EXPECT_TRUE(world.log().contains("Tween delay"));
    run.frames(5);
    EXPECT_GT(value, 0.0f) << "the refused delay left none";
}

TEST(ShortestRotation, ChangesFollowTheRuleOfTheFastMode) {
    struct Case {
        float start, end, change;
    };
    // The rows fit three steps: an end above 360 is reduced modulo 360, the start is subtracted,
    // and a difference beyond 180 either way is replaced by 360 minus its size, negated if it was
    // positive. For 0 to 270 that gives -(360 - 270) = -90. A negative end is not reduced, so
    // -5770 becomes 360 - 5770 = -5410 and keeps its many turns.
    const Case cases[] = {
        {0, -5770, -5410}, // the spin wheel: one turn less than the target suggests
        {30, -5770, -5440}, {0, 270, -90},   {350, 10, 20},
        {10, 350, -20},     {0, 720, 0}, // reduced modulo 360 first
        {0, 540, 180},                   // 180 exactly is kept
        {0, 360, 0},                     // 360 is not above 360: 360 - 360, sign flipped
        {0, -200, 160},     {100, 400, -60}, {90, 90, 0},
    };
    for (const Case& c : cases) {
        const Vec3 change = shortestRotationChange({0, 0, c.start}, {0, 0, c.end});
        EXPECT_NEAR(change.z, c.change, 1e-3f) << c.start << " -> " << c.end;
    }
    // The axes are worked out separately: x differs by 190 and turns to -170, y does not change,
    // and z reduces 400 to 40 and moves by 10.
    const Vec3 each = shortestRotationChange({10, 20, 30}, {200, 20, 400});
    EXPECT_NEAR(each.x, -170.0f, 1e-4f);
    EXPECT_NEAR(each.y, 0.0f, 1e-4f);
    EXPECT_NEAR(each.z, 10.0f, 1e-4f);
}

TEST(ShortestRotation, TheWheelTurnsSteadilyDownAndRestsWhereItShould) {
    struct Case {
        float start;
        float turned;
    };
    // spinDuration 8 and randomAngle 10: target z = -(10 + 720 * 8).
    for (const Case& c : {Case{0.0f, 5410.0f}, Case{30.0f, 5440.0f}}) {
        World w(enginetest::quietSettings());
        HeadlessRunner r(w, 1.0f / 60.0f);
        Object& wheel = w.createObject("wheelCircle");
        wheel.transform().setLocalEulerAngles({0, 0, c.start});
        bool done = false;
        tweenRotate(wheel.transform(), {0, 0, -5770}, 8.0f).setEase(Ease::InOutQuart).onComplete([&] {
            done = true;
        });
        float previous = zAngle(wheel.transform());
        float total = 0.0f;
        bool steady = true;
        // The spin takes about 480 frames, so the limit only matters if the completion never
        // comes; the test then fails instead of hanging.
        while (!done && w.time().frameCount() < 1000) {
            r.frames(1);
            const float now = zAngle(wheel.transform());
            // The signed difference is only right for steps under 180 degrees. InOutQuart is at
            // its fastest in the middle, four times the average rate, which is about 45 degrees a
            // frame here.
            const float step = deltaAngle(previous, now);
            steady = steady && step <= 1e-3f;
            total += step;
            previous = now;
        }
        EXPECT_TRUE(done);
        EXPECT_TRUE(steady) << "the angle only ever decreases";
        EXPECT_NEAR(total, -c.turned, 0.05f) << "start " << c.start;
        // Both starts rest at the same place: 0 - 5410 and 30 - 5440 are both -5410, which is 15
        // turns and 10 degrees back, or 350.
        EXPECT_NEAR(zAngle(wheel.transform()), 350.0f, 0.01f);
    }
}

TEST(RotateModes, EndlessIncrementalSpinTurnsAtAConstantRate) {
    for (const RotateMode mode :
         {RotateMode::LocalAxisAdd, RotateMode::FastBeyond360, RotateMode::WorldAxisAdd}) {
        World w(enginetest::quietSettings());
        HeadlessRunner r(w, 0.05f);
        Object& parent = w.createObject("menu");
        // The parent is tilted about z only, so a turn about the world's z is also one about the
        // badge's local z, and one expectation serves the three modes.
        parent.transform().setLocalEulerAngles({0, 0, 15});
        Object& badge = w.createObject("luckySpinAvaiableAnimation", &parent);
        Tween spin = tweenLocalRotate(badge.transform(), {0, 0, 200}, 1.0f, mode)
                         .setEase(Ease::Linear)
                         .setLoops(-1, LoopType::Incremental);
        float previous = badge.transform().localEulerAngles().z;
        for (int frame = 0; frame < 200; ++frame) { // 10 s
            r.frames(1);
            const float now = badge.transform().localEulerAngles().z;
            // 200 degrees a second at 0.05 s a frame is 10 degrees. Taking the wrapped difference
            // keeps the step right where the angle passes 360, and a jump between repetitions
            // would show up here.
            ASSERT_NEAR(deltaAngle(previous, now), 10.0f, 1e-2f) << "frame " << frame;
            previous = now;
        }
        EXPECT_TRUE(spin.isActive());
        EXPECT_EQ(spin.completedLoops(), 10);
        EXPECT_NEAR(previous, std::fmod(2000.0f, 360.0f), 0.05f);
    }
}

TEST(RotateModes, AddModesTurnAboutTheRightAxes) {
    World w(enginetest::quietSettings());
    HeadlessRunner r(w, 0.25f);
    Object& local = w.createObject("local");
    Object& global = w.createObject("global");
    // From an unturned start both modes would give the same result; the quarter turn about x makes
    // the local and the world forward axis differ.
    for (Object* o : {&local, &global})
        o->transform().setRotation(quatFromEuler(90, 0, 0)); // forward now points down
    tweenRotate(local.transform(), {0, 0, 90}, 1.0f, RotateMode::LocalAxisAdd);
    tweenRotate(global.transform(), {0, 0, 90}, 1.0f, RotateMode::WorldAxisAdd);
    r.frames(4);
    const Quat start = quatFromEuler(90, 0, 0);
    // A turn about the object's own axis is multiplied on the right of the start rotation, one
    // about a world axis on the left.
    EXPECT_LT(quatAngle(local.transform().rotation(), start * quatAngleAxis(90, axis::forward)), 0.01f);
    EXPECT_LT(quatAngle(global.transform().rotation(), quatAngleAxis(90, axis::forward) * start), 0.01f);
}

TEST(TransformTweens, MoveLocalMoveAndScaleReachTheirEnds) {
    World w(enginetest::quietSettings());
    HeadlessRunner r(w, 0.25f);
    Object& parent = w.createObject("parent");
    parent.transform().setPosition({100, 0, 0});
    Object& child = w.createObject("child", &parent);
    tweenLocalMove(child.transform(), {0, 2, 0}, 1.0f);
    tweenScale(parent.transform(), {2, 2, 2}, 1.0f).setEase(Ease::InOutSine);
    Object& other = w.createObject("other");
    tweenMove(other.transform(), {5, 6, 7}, 1.0f).setEase(Ease::OutBounce);
    r.frames(4);
    // The parent's offset and growing scale change where the child is in the world, but not its
    // local position.
    EXPECT_EQ(child.transform().localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(parent.transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(other.transform().position(), Vec3(5, 6, 7));
}
