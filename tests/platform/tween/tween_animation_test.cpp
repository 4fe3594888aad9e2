/*
 * Runs the component that wraps a tween, on one object in a headless world stepped by 0.1 s per
 * frame. The settings describe the tween, the component starts it by itself or through play(), and
 * the frames move it on. The expected values follow from counting frames, and an automatic start
 * uses up one frame before anything moves.
 */
#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/tween/tween_animation.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

class TweenAnimationTest : public ::testing::Test {
protected:
    // The runner and the object are both made from the world, so the world has to stay declared
    // first.
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 0.1f};
    Object& cutter = world.createObject("harvesterCutter");
};

} // namespace

TEST_F(TweenAnimationTest, AnEndlessAnimationPlaysByItselfAndPausesOnRequest) {
    auto& animation = cutter.addComponent<TweenAnimation>();
    animation.setSettings({.kind = TweenAnimationKind::LocalRotate,
                           .end = {90, 0, 0},
                           .duration = 1.0f,
                           .ease = Ease::Linear,
                           .loops = -1,
                           .loopType = LoopType::Incremental,
                           .rotateMode = RotateMode::LocalAxisAdd});
    run.frames(6); // starts on the first frame, then turns for five
    EXPECT_NEAR(cutter.transform().localEulerAngles().x, 45.0f, 0.01f);
    EXPECT_TRUE(animation.isPlaying());
    animation.pause();
    run.frames(10);
    EXPECT_NEAR(cutter.transform().localEulerAngles().x, 45.0f, 0.01f);
    EXPECT_FALSE(animation.isPlaying());
    animation.play();
    // Paused frames do not count: five steps before the pause and three after it, at 9 degrees
    // each, make 72.
    run.frames(3);
    EXPECT_NEAR(cutter.transform().localEulerAngles().x, 72.0f, 0.01f);
}

TEST_F(TweenAnimationTest, PlayAfterTheEndStartsAgainFromWhereTheObjectIs) {
    auto& animation = cutter.addComponent<TweenAnimation>();
    animation.setSettings({.kind = TweenAnimationKind::LocalMove,
                           .end = {0, 2, 0},
                           .duration = 0.5f,
                           .ease = Ease::Linear,
                           .relative = true,
                           .autoPlay = false});
    int completions = 0;
    // The listener belongs to the component and not to a single tween, so it counts the ends of
    // both runs.
    animation.onComplete.add([&] { ++completions; });
    run.frames(5);
    EXPECT_EQ(cutter.transform().localPosition(), Vec3(0.0f)) << "not played yet";
    animation.play();
    // With play() called between frames no frame is lost to starting: five frames cover the whole
    // 0.5 s.
    run.frames(5);
    EXPECT_NEAR(cutter.transform().localPosition().y, 2.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(animation.tween().isActive());
    // The finished tween is dead, so play() needs a new one. Its relative end is added to the
    // current y, giving 2 + 2 = 4; a rewind would end at 2 again.
    animation.play();
    run.frames(5);
    EXPECT_NEAR(cutter.transform().localPosition().y, 4.0f, 1e-4f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenAnimationTest, AFactoryDrivesOtherValuesAndTheTweenDiesWithTheComponent) {
    float alpha = 1.0f;
    auto& animation = cutter.addComponent<TweenAnimation>();
    animation.setSettings({.duration = 1.0f, .ease = Ease::Linear, .loops = 2, .loopType = LoopType::Yoyo});
    animation.setFactory([&](Object& o) {
        return tweenValue<float>(
            o.world(), [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f);
    });
    run.frames(6);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    // The handle is copied out first, since the component must not be used after its removal.
    const Tween t = animation.tween();
    world.destroy(animation);
    run.frames(1);
    EXPECT_FALSE(t.isActive());
    // A tween still alive would be 1.6 s in by then, on its way back up at 0.6, so the check for
    // 0.5 would notice it.
    run.frames(10);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f) << "nothing moves it once its removal is asked for";
}
