/*
 * Checks when particles are emitted, how they move and when a system counts as playing, emitting,
 * paused or alive. A HeadlessRunner advances the world in fixed frames, so counts follow from rate
 * times time; emit and simulate drive a system directly, without a runner. A call to stop ends
 * playing at once though particles live on, whereas a non-looping system left alone keeps playing
 * until its last particle has died. Settings are replaced as a whole, and a refused set leaves the
 * former one in force.
 */
#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/visual/particle_system.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Frames of 0.1 s keep the counts whole: a rate of 10 per second emits one per frame.
constexpr float kFrame = 0.1f;

ParticleSettings sparks() {
    return {.duration = 1.0f,
            .loop = false,
            .playOnAwake = false,
            .emissionRate = 10.0f,
            .startLifetime = 0.5f,
            .startSpeed = 2.0f};
}

TEST(ParticleSystem, PlayEmitsAtItsRateAndStopEndsPlayingButNotTheParticles) {
    World w(enginetest::quietSettings());
    auto& ps = w.createObject("Dust").addComponent<ParticleSystem>(
        ParticleSettings{.playOnAwake = false, .emissionRate = 10.0f, .startLifetime = 5.0f});
    EXPECT_FALSE(ps.isPlaying());
    HeadlessRunner run(w, kFrame);
    run.frames(3);
    EXPECT_EQ(ps.particleCount(), 0) << "nothing before play";

    ps.play();
    EXPECT_TRUE(ps.isPlaying());
    // Ten frames of 0.1 s at 10 per second make 10, and none has reached its 5 s.
    run.frames(10);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPlaying()) << "a looping system keeps playing";

    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isAlive());
    run.frames(5);
    EXPECT_EQ(ps.particleCount(), 10) << "stopping ends emission; particles out live on";
    // Together with the 5 frames before, 5.5 s have passed since stop, more than the youngest
    // particle's lifetime.
    run.frames(50);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isAlive());

    ps.play();
    ps.stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, ANonLoopingSystemStopsPlayingOnceItsLastParticleHasDied) {
    World w(enginetest::quietSettings());
    auto& ps = w.createObject("Sparks").addComponent<ParticleSystem>(sparks());
    HeadlessRunner run(w, kFrame);
    ps.play();
    run.frames(10); // the whole cycle: 1 s
    EXPECT_FALSE(ps.isEmitting()) << "one cycle only";
    EXPECT_TRUE(ps.isPlaying()) << "still playing while particles live";
    // At 10 per second and 0.5 s of life, at most 10 x 0.5 = 5 are out at once.
    const int left = ps.particleCount();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 5) << "particles of 0.5 s: only the last ones are alive";
    run.frames(5);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isAlive());
    run.frames(10);
    EXPECT_EQ(ps.particleCount(), 0) << "and emits nothing more";

    ps.play();
    EXPECT_TRUE(ps.isPlaying()) << "playing again starts a new cycle";
    run.frames(3);
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST(ParticleSystem, BurstsAtEveryCycleAndKeepsToItsMaximum) {
    World w(enginetest::quietSettings());
    auto& ps = w.createObject("Fountain")
                   .addComponent<ParticleSystem>(ParticleSettings{.duration = 0.5f,
                                                                  .playOnAwake = false,
                                                                  .emissionRate = 0.0f,
                                                                  .burstCount = 4,
                                                                  .startLifetime = 10.0f});
    HeadlessRunner run(w, kFrame);
    ps.play();
    EXPECT_EQ(ps.particleCount(), 4) << "the burst comes with play";
    // Five frames fill the 0.5 s cycle, so the loop starts over and bursts again: 4 + 4 = 8, as
    // the rate is 0 and nothing has died.
    run.frames(5);
    EXPECT_EQ(ps.particleCount(), 8) << "and again as the second cycle begins";

    // A copy is edited and handed back whole. Lowering the maximum trims the 8 particles at once,
    // and emit at the limit adds none.
    ParticleSettings capped = ps.settings();
    capped.maxParticles = 6;
    ASSERT_TRUE(ps.setSettings(capped));
    EXPECT_EQ(ps.particleCount(), 6);
    ps.emit(3);
    EXPECT_EQ(ps.particleCount(), 6);
}

TEST(ParticleSystem, ParticlesFlyFromTheObjectAndFall) {
    World w(enginetest::quietSettings());
    Object& o = w.createObject("Jet");
    o.transform().setPosition({1.0f, 2.0f, 3.0f});
    o.transform().setEulerAngles({-90.0f, 0.0f, 0.0f}); // forward turned to point up
    auto& ps = o.addComponent<ParticleSystem>(ParticleSettings{
        .playOnAwake = false, .startSpeed = 4.0f, .gravityModifier = 1.0f, .coneAngle = 0.0f});
    ps.emit(1);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles().front();
    EXPECT_NEAR(p.position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 4.0f, 1e-5f) << "a zero cone emits straight along the forward axis";
    ps.simulate(0.5f);
    const Particle& q = ps.particles().front();
    EXPECT_NEAR(q.velocity.y, 4.0f - 9.81f * 0.5f, 1e-4f);
    EXPECT_NEAR(q.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(q.position.z, 3.0f, 1e-4f);
    // The position uses the velocity after gravity: 4 - 4.905 = -0.905, and 2 - 0.905 x 0.5 =
    // 1.5475. The exact parabola would give about 2.77, so the order of the two updates matters to
    // this check.
    EXPECT_NEAR(q.position.y, 2.0f + q.velocity.y * 0.5f, 1e-4f);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    const auto runOnce = [] {
        WorldSettings s = enginetest::quietSettings();
        s.randomSeed = 7;
        World w(s);
        auto& ps = w.createObject("Sparks").addComponent<ParticleSystem>(
            ParticleSettings{.emissionRate = 30.0f, .shape = ParticleShape::Sphere});
        HeadlessRunner(w, kFrame).frames(20);
        // Positions are copied out because the world and its particles end with this function.
        std::vector<Vec3> out;
        for (const Particle& p : ps.particles())
            out.push_back(p.position);
        return out;
    };
    const auto a = runOnce();
    // Without this, two empty runs would also compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, runOnce());
}

TEST(ParticleSystem, FollowsActivationPauseAndTimeScale) {
    World w(enginetest::quietSettings());
    Object& o = w.createObject("Smoke");
    Object& child = w.createObject("Embers", &o);
    // The counts below rest on the default rate of 10 per second, one per frame here, and on a
    // life too long for any to die.
    auto& ps = o.addComponent<ParticleSystem>(ParticleSettings{.startLifetime = 10.0f});
    auto& embers = child.addComponent<ParticleSystem>(ParticleSettings{.playOnAwake = false});
    EXPECT_TRUE(ps.isPlaying()) << "plays when enabled";
    EXPECT_FALSE(embers.isPlaying());
    HeadlessRunner run(w, kFrame);
    run.frames(5);
    EXPECT_EQ(ps.particleCount(), 5);

    ps.pause();
    EXPECT_TRUE(ps.isPaused());
    EXPECT_FALSE(embers.isPaused()) << "a system that is not alive is not paused";
    run.frames(5);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.play(false);
    EXPECT_TRUE(ps.isPlaying());

    w.time().setTimeScale(0.0f);
    run.frames(5);
    EXPECT_EQ(ps.particleCount(), 5) << "stopped game time stops game-time particles";
    ParticleSettings ui = ps.settings();
    // With the time scale still 0, the next 5 frames count in real frame time and bring 5 more.
    ui.useUnscaledTime = true;
    ps.setSettings(ui);
    run.frames(5);
    EXPECT_EQ(ps.particleCount(), 10);
    w.time().setTimeScale(1.0f);

    ps.play(); // with children
    EXPECT_TRUE(embers.isPlaying());

    o.setActive(false);
    EXPECT_EQ(ps.particleCount(), 0) << "an inactive system is cleared";
    EXPECT_FALSE(ps.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(ps.isPlaying()) << "and plays again on activation";
}

TEST(ParticleSystem, OutOfRangeSettingsAreRefusedWhole) {
    World w(enginetest::quietSettings());
    auto& ps = w.createObject("Fx").addComponent<ParticleSystem>();
    const ParticleSettings before = ps.settings();
    ParticleSettings bad = before;
    // The rate is changed along with the bad angle, so that a setter which took fields one by one
    // would be caught by the rate check.
    bad.emissionRate = 99.0f;
    bad.coneAngle = 120.0f;
    EXPECT_FALSE(ps.setSettings(bad));
    EXPECT_TRUE(w.log().contains("cone angle"));
    EXPECT_EQ(ps.emissionRate(), before.emissionRate) << "nothing of a refused set is taken";

    // Emptied so that the next search can only match what is logged from here on.
    w.log().clearLines();
    auto& made =
        w.createObject("Made").addComponent<ParticleSystem>(ParticleSettings{.startLifetime = -1.0f});
    EXPECT_TRUE(w.log().contains("Made: settings refused: the start lifetime"));
    // The component is still created, with the default lifetime in place of the refused -1.
    EXPECT_EQ(made.settings().startLifetime, ParticleSettings{}.startLifetime);
}

} // namespace
