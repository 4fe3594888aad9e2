// Rigid bodies: forces, drag, constraints, transforms and bodies in step, sleep, bad input,
// determinism.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace physicstest;

namespace {

// The length of one physics step, from which the expected values are computed; it has to equal the
// step the world uses.
constexpr float kStep = 0.02f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The tolerance applies to each axis on its own, so a failure names the axis that is off.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PhysicsScene, FreeFallFollowsGravityOneStepPerPhysicsStep) {
    Object& ball = sphere("ball", Vec3{0.0f, 100.0f, 0.0f}, 0.5f);
    Rigidbody& rb = body(ball);
    rb.setAngularDrag(0.0f);
    steps(50);
    // Semi-implicit Euler: v_n = g·n·dt, y_n = y0 + g·dt²·n(n+1)/2.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 50 * kStep, 1e-3f);
    // The fall is 9.81 · 0.0004 · 1275 ≈ 5.003. The exact parabola would give 4.905 after this one
    // second, so the tolerance tells the integration methods apart.
    EXPECT_NEAR(ball.transform().position().y, 100.0f - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(physics.gravity(), Vec3(0.0f, -9.81f, 0.0f));

    // Without gravity the body keeps its velocity.
    rb.setUseGravity(false);
    const Vec3 v = rb.velocity();
    steps(10);
    expectNear(rb.velocity(), v, 1e-5f);
}

TEST_F(PhysicsScene, DragScalesVelocityByOneMinusDragTimesStepEachStep) {
    struct Case {
        float drag;
        int steps;
    };
    // A drag of 10 leaves 0.8 per step, so 0.8⁵ ≈ 0.328 after five. A drag of 60 would give 1 -
    // 1.2 = -0.2, which is clamped to 0: the body stops instead of turning back.
    for (Case c : {Case{0.0f, 10}, Case{1.0f, 1}, Case{1.0f, 10}, Case{10.0f, 5}, Case{60.0f, 1}}) {
        SCOPED_TRACE(c.drag);
        Scene s;
        Object& o = s.sphere("ball", Vec3{0.0f}, 0.5f);
        // Passing false gives a body without gravity, so only drag changes its velocity.
        Rigidbody& rb = s.body(o, false);
        rb.setDrag(c.drag);
        rb.setAngularDrag(c.drag);
        rb.setVelocity(Vec3{4.0f, 0.0f, 0.0f});
        rb.setAngularVelocity(Vec3{0.0f, 2.0f, 0.0f});
        s.steps(c.steps);
        const float factor = std::pow(std::max(0.0f, 1.0f - c.drag * kStep), static_cast<float>(c.steps));
        EXPECT_NEAR(rb.velocity().x, 4.0f * factor, 1e-4f);
        EXPECT_NEAR(rb.angularVelocity().y, 2.0f * factor, 1e-4f);
    }
}

TEST_F(PhysicsScene, ForceActsOverOneStepAndModesScaleAsNamed) {
    struct Case {
        ForceMode mode;
        float expectedVelocity; // after one step, mass 2, argument 4
    };
    // With mass 2 the four results are 0.04, 0.08, 2 and 4. A mass of 1 would make Force equal
    // Acceleration and Impulse equal VelocityChange.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 4.0f * kStep},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Scene s;
        Object& o = s.sphere("ball", Vec3{0.0f}, 0.5f);
        Rigidbody& rb = s.body(o, false);
        rb.setMass(2.0f);
        rb.addForce(Vec3{4.0f, 0.0f, 0.0f}, c.mode);
        // The force is only stored here; the velocity changes when the step runs. The second step
        // then shows that the stored force was used up by the first.
        EXPECT_EQ(rb.velocity(), Vec3{0.0f}) << "nothing happens before the step";
        s.steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedVelocity, 1e-5f);
        s.steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedVelocity, 1e-5f) << "a force lasts one step";
    }
}

TEST_F(PhysicsScene, ForceAtAnOffsetPointTurnsTheBodyTheRightWay) {
    // A unit cube at the origin, pushed along +z at its +x face: it must spin about −y
    // (r × F = x × z = −y) and move along +z.
    Object& cube = box("cube", Vec3{0.0f}, Vec3{1.0f});
    Rigidbody& rb = body(cube, false);
    // The default angular drag of 0.05 would take 0.1 percent in one step, or 0.003 of the 3
    // rad/s, which is more than the tolerance below.
    rb.setAngularDrag(0.0f);
    rb.addForceAtPosition(Vec3{0.0f, 0.0f, 1.0f}, Vec3{0.5f, 0.0f, 0.0f}, ForceMode::Impulse);
    steps(1);
    expectNear(rb.velocity(), Vec3{0.0f, 0.0f, 1.0f}, 1e-5f);
    // I = m(1² + 1²)/12 = 1/6 about y; torque impulse 0.5 → ω = 3 rad/s.
    expectNear(rb.angularVelocity(), Vec3{0.0f, -3.0f, 0.0f}, 1e-4f);
    // Six steps at 3 rad/s turn the cube by 0.36 rad, so its forward axis has an x of about -0.35.
    steps(5);
    // Turned about −y: the cube's forward axis swings towards −x.
    EXPECT_LT(cube.transform().forward().x, -0.1f);
    // Forces through the centre do not turn it.
    rb.setAngularVelocity(Vec3{0.0f});
    // The spin was set to zero just before, so any left after the step would come from this push.
    rb.addForceAtPosition(Vec3{0.0f, 0.0f, 1.0f}, rb.worldCenterOfMass(), ForceMode::Impulse);
    steps(1);
    expectNear(rb.angularVelocity(), Vec3{0.0f}, 1e-5f);
}

TEST_F(PhysicsScene, RelativeForcesAndPointVelocityUseTheBodyFrame) {
    Object& cube = box("cube", Vec3{0.0f}, Vec3{1.0f});
    cube.transform().setEulerAngles(Vec3{0.0f, 90.0f, 0.0f}); // forward is +x
    Rigidbody& rb = body(cube, false);
    rb.addRelativeForce(Vec3{0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    steps(1);
    expectNear(rb.velocity(), Vec3{1.0f, 0.0f, 0.0f}, 1e-5f);
    // With no linear velocity left, the point velocity below comes from the turning alone.
    rb.setVelocity(Vec3{0.0f});
    rb.setAngularVelocity(Vec3{0.0f, 2.0f, 0.0f});
    // A point 1 to the +x of the centre moves at ω × r = (0,2,0) × (1,0,0) = (0,0,−2).
    expectNear(rb.pointVelocity(rb.worldCenterOfMass() + Vec3{1.0f, 0.0f, 0.0f}), Vec3{0.0f, 0.0f, -2.0f},
               1e-5f);
}

TEST_F(PhysicsScene, FreezingAllAxesHoldsTheBodyStillUntilCleared) {
    Object& cube = box("cube", Vec3{0.0f, 5.0f, 0.0f}, Vec3{1.0f});
    Rigidbody& rb = body(cube);
    rb.setVelocity(Vec3{1.0f, 2.0f, 0.0f});
    // The constraint clears the velocity at once, before any step.
    rb.setConstraints(FreezeAll);
    EXPECT_EQ(rb.velocity(), Vec3{0.0f}) << "freezing stops the body";
    // Pushes off centre in every step, which would both move and turn a free body. It goes on
    // after the constraints are cleared, so the body then starts without a new push.
    auto& pusher = cube.addComponent<EachStep>([&] {
        rb.addForceAtPosition(Vec3{3.0f, 5.0f, -2.0f}, rb.worldCenterOfMass() + Vec3{0.3f, 0.2f, 0.1f});
    });
    steps(25);
    expectNear(cube.transform().position(), Vec3{0.0f, 5.0f, 0.0f}, 1e-6f);
    EXPECT_NEAR(quatAngle(cube.transform().rotation(), quatIdentity()), 0.0f, 1e-3f);
    EXPECT_EQ(rb.velocity(), Vec3{0.0f});
    EXPECT_EQ(rb.angularVelocity(), Vec3{0.0f});

    rb.setConstraints(None);
    steps(5);
    EXPECT_GT(cube.transform().position().x, 0.0f);
    EXPECT_GT(quatAngle(cube.transform().rotation(), quatIdentity()), 0.1f);
    pusher.setEnabled(false);
}

TEST_F(PhysicsScene, FreezingSomeAxesHoldsOnlyThose) {
    struct Case {
        unsigned constraints;
        Vec3 moves; // 1 where the body may move
    };
    // Position and rotation are frozen independently: the first three rows still allow turning,
    // and the last one allows moving along all axes.
    const Case cases[] = {
        {FreezePositionY, {1, 0, 1}},
        {FreezePositionX | FreezePositionZ, {0, 1, 0}},
        {FreezePosition, {0, 0, 0}},
        {FreezeRotation, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constraints);
        Scene s;
        Object& o = s.box("cube", Vec3{0.0f}, Vec3{1.0f});
        Rigidbody& rb = s.body(o, false);
        rb.setConstraints(c.constraints);
        EXPECT_EQ(rb.constraints(), c.constraints);
        rb.addForceAtPosition(Vec3{1.0f, 1.0f, 1.0f}, Vec3{0.5f, 0.5f, 0.0f}, ForceMode::Impulse);
        s.steps(3);
        const Vec3 p = o.transform().position();
        // A free axis moves at about 1 unit per second for 0.06 s, well over 0.01. A frozen one
        // must be exactly 0, so even a small drift fails.
        for (int axis = 0; axis < 3; ++axis) {
            if (c.moves[axis] != 0.0f) {
                EXPECT_GT(p[axis], 0.01f) << axis;
            } else {
                EXPECT_EQ(p[axis], 0.0f) << axis;
            }
        }
        const bool mayTurn = (c.constraints & FreezeRotation) == 0;
        // The push gives a spin of about (3, -3, 0) rad/s. Over three steps that is 0.25 rad or
        // 14.6 degrees, far above the limit of 1 degree.
        EXPECT_EQ(quatAngle(o.transform().rotation(), quatIdentity()) > 1.0f, mayTurn);
    }
}

TEST_F(PhysicsScene, MovingTheTransformTeleportsTheBodyWithoutSnappingBack) {
    Object& ball = sphere("ball", Vec3{0.0f}, 0.5f);
    Rigidbody& rb = body(ball, false);
    rb.setVelocity(Vec3{1.0f, 0.0f, 0.0f});
    steps(5);
    EXPECT_NEAR(ball.transform().position().x, 0.1f, 1e-5f);
    ball.transform().setPosition(Vec3{10.0f, 2.0f, 0.0f});
    // Until a step runs, the body still reports its old place at 0.1 and only the transform has
    // moved.
    EXPECT_NEAR(rb.position().x, 0.1f, 1e-5f) << "the body follows at the next step";
    steps(1);
    // The step first takes over the new place and then moves on at the kept velocity: 10 + 1 ·
    // 0.02.
    expectNear(ball.transform().position(), Vec3{10.02f, 2.0f, 0.0f}, 1e-5f);
    expectNear(rb.position(), Vec3{10.02f, 2.0f, 0.0f}, 1e-5f);
    expectNear(rb.velocity(), Vec3{1.0f, 0.0f, 0.0f}, 1e-6f);
    // Frames without a physics step do not undo the move either.
    ball.transform().setPosition(Vec3{-4.0f, 0.0f, 0.0f});
    // The two frames together last half a physics step. If a frame wrote the body's old pose back
    // to the transform, the move would be lost here.
    world.step(0.005f);
    world.step(0.005f);
    EXPECT_EQ(ball.transform().position(), Vec3(-4.0f, 0.0f, 0.0f));
    steps(1);
    EXPECT_NEAR(ball.transform().position().x, -4.0f + 0.02f, 1e-4f);
}

TEST_F(PhysicsScene, TurningADynamicBodysTransformKeepsItsVelocity) {
    // The simulated drone turns itself about its vertical axis through its transform each step.
    Object& drone = box("drone", Vec3{0.0f}, Vec3{1.0f, 0.2f, 1.0f});
    Rigidbody& rb = body(drone, false);
    rb.setVelocity(Vec3{2.0f, 0.0f, 1.0f});
    // 30 steps of 3 degrees make the 90 degrees checked below.
    drone.addComponent<EachStep>([&] { drone.transform().rotate(Vec3{0.0f, 1.0f, 0.0f}, 3.0f); });
    steps(30);
    expectNear(rb.velocity(), Vec3{2.0f, 0.0f, 1.0f}, 1e-5f);
    // 30 steps are 0.6 s, so the drone must have gone (1.2, 0, 0.6) in a straight line while
    // turning.
    expectNear(drone.transform().position(), Vec3{2.0f, 0.0f, 1.0f} * (30 * kStep), 1e-4f);
    EXPECT_NEAR(drone.transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(quatAngle(rb.rotation(), drone.transform().rotation()), 0.0f, 0.01f);
}

TEST_F(PhysicsScene, KinematicBodyFollowsItsMovesIgnoresForcesAndPushes) {
    ground();
    Object& crate = box("crate", Vec3{0.0f, 0.5f, 0.0f}, Vec3{1.0f});
    body(crate);
    Object& paddle = box("paddle", Vec3{-2.0f, 0.5f, 0.0f}, Vec3{1.0f, 1.0f, 3.0f});
    Rigidbody& kin = body(paddle);
    kin.setIsKinematic(true);
    steps(10);
    EXPECT_EQ(paddle.transform().position(), Vec3(-2.0f, 0.5f, 0.0f)) << "no gravity for a kinematic body";
    kin.addForce(Vec3{100.0f, 0.0f, 0.0f});
    steps(1);
    EXPECT_EQ(paddle.transform().position(), Vec3(-2.0f, 0.5f, 0.0f)) << "nor forces";
    // Sweep it through the crate's place.
    for (int i = 1; i <= 60; ++i) {
        // Moves the paddle 0.05 per step, from x = -2 to x = 1 in 60 steps.
        kin.movePosition(Vec3{-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0.0f});
        steps(1);
    }
    EXPECT_NEAR(paddle.transform().position().x, 1.0f, 1e-5f);
    // The paddle's front face ends at 1.5, so a crate touching it has its centre near 2. The limit
    // leaves room for contact depth and for the crate turning.
    EXPECT_GT(crate.transform().position().x, 1.4f) << "pushed ahead of the paddle";
}

TEST_F(PhysicsScene, CollidersOfChildrenMakeOneBodyWithItsCentreOfMassAmongThem) {
    Object& frame = world.createObject("frame");
    frame.transform().setPosition(Vec3{0.0f, 3.0f, 0.0f});
    Rigidbody& rb = body(frame, false);
    // Positions are given in world space even with a parent: at height 3, like the frame, both
    // boxes lie level with it.
    box("left", Vec3{-1.0f, 3.0f, 0.0f}, Vec3{1.0f}, &frame);
    box("right", Vec3{2.0f, 3.0f, 0.0f}, Vec3{1.0f}, &frame);
    steps(1);
    // The boxes are equal in size, so the mass centre is midway between x = -1 and x = 2.
    expectNear(rb.centerOfMass(), Vec3{0.5f, 0.0f, 0.0f}, 1e-5f);
    expectNear(rb.worldCenterOfMass(), Vec3{0.5f, 3.0f, 0.0f}, 1e-5f);
    expectNear(rb.position(), Vec3{0.0f, 3.0f, 0.0f}, 1e-5f); // the body's position is its object's
    // Pushing at the centre of mass moves it without turning.
    rb.addForce(Vec3{0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    // 10 steps at 1 unit per second give the 0.2 checked below.
    steps(10);
    expectNear(rb.angularVelocity(), Vec3{0.0f}, 1e-5f);
    EXPECT_NEAR(frame.transform().position().z, 0.2f, 1e-4f);
    EXPECT_EQ(physics.rigidbodyCount(), 1);
    EXPECT_EQ(physics.colliderCount(), 2);
}

TEST_F(PhysicsScene, CollidersJoinAndLeaveBodiesAsTheHierarchyChanges) {
    Object& cart = box("cart", Vec3{0.0f, 10.0f, 0.0f}, Vec3{1.0f});
    Rigidbody& rb = body(cart);
    Object& crate = box("crate", Vec3{3.0f, 10.0f, 0.0f}, Vec3{1.0f});
    steps(1);
    // The crate has no body on itself or above it, so its collider belongs to none.
    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // Put on the cart, the crate falls with it as one body.
    crate.transform().setParent(&cart.transform());
    steps(10);
    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    EXPECT_LT(crate.transform().position().y, 9.9f);
    // Two equal cubes at x = 0 and x = 3 put the mass centre at 1.5. It returns to 0 once the
    // crate is taken off.
    EXPECT_NEAR(rb.centerOfMass().x, 1.5f, 1e-4f);
    // Taken off again, it stays where it is, static.
    crate.transform().setParent(nullptr);
    const Vec3 left = crate.transform().position();
    steps(10);
    EXPECT_EQ(crate.transform().position(), left);
    EXPECT_NEAR(rb.centerOfMass().x, 0.0f, 1e-4f);
    RaycastHit hit;
    // The ray shows that the crate left the body but not the physics world: it is still hit, now
    // without a body.
    ASSERT_TRUE(physics.raycast(left + Vec3{0.0f, 5.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.object, &crate);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsScene, RemovingOrDisablingTheRigidbodyLeavesItsCollidersStatic) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "removed" : "disabled");
        Scene s;
        Object& crate = s.box("crate", Vec3{0.0f, 10.0f, 0.0f}, Vec3{1.0f});
        Rigidbody& rb = s.body(crate);
        s.steps(5);
        if (destroy)
            s.world.destroy(rb);
        else
            rb.setEnabled(false);
        // One step lets the change take effect before the position is noted; the next ten must not
        // alter it.
        s.steps(1);
        const Vec3 at = crate.transform().position();
        s.steps(10);
        EXPECT_EQ(crate.transform().position(), at);
        EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
        // A disabled body is not counted either, although its component still exists.
        EXPECT_EQ(s.physics.rigidbodyCount(), 0);
        RaycastHit hit;
        EXPECT_TRUE(s.physics.raycast(at + Vec3{5.0f, 0.0f, 0.0f}, Vec3{-1.0f, 0.0f, 0.0f}, hit));
        // In the other pass rb refers to a destroyed component, so it may be used only here.
        if (!destroy) {
            // Enabled again it goes on with the velocity it had.
            rb.setEnabled(true);
            s.steps(1);
            // The five steps before give about -0.98. Starting again from rest, one step would
            // reach only -0.2, so the limit shows that the old speed was kept.
            EXPECT_LT(rb.velocity().y, -0.5f);
        }
    }
}

TEST_F(PhysicsScene, SwitchingKinematicStopsAndReleasesTheBody) {
    Object& crate = box("crate", Vec3{0.0f, 10.0f, 0.0f}, Vec3{1.0f});
    Rigidbody& rb = body(crate);
    steps(10);
    rb.setIsKinematic(true);
    // The place is noted after one step as a kinematic body, so that the ten steps after it can be
    // compared exactly.
    steps(1);
    const Vec3 held = crate.transform().position();
    steps(10);
    EXPECT_EQ(crate.transform().position(), held);
    rb.setIsKinematic(false);
    steps(10);
    EXPECT_LT(crate.transform().position().y, held.y);
}

TEST_F(PhysicsScene, SleepingBodyHoldsStillUntilWoken) {
    Object& ball = sphere("ball", Vec3{0.0f, 5.0f, 0.0f}, 0.5f);
    Rigidbody& rb = body(ball);
    steps(2);
    EXPECT_FALSE(rb.isSleeping());
    rb.sleep();
    EXPECT_TRUE(rb.isSleeping());
    const float y = ball.transform().position().y;
    steps(20);
    EXPECT_EQ(ball.transform().position().y, y);
    EXPECT_TRUE(rb.isSleeping());
    // The upward force is weaker than the body's weight, so it wakes the ball and the ball still
    // falls.
    rb.addForce(Vec3{0.0f, 1.0f, 0.0f});
    steps(1);
    EXPECT_FALSE(rb.isSleeping()) << "a force wakes it";
    EXPECT_LT(ball.transform().position().y, y);
    rb.sleep();
    // Waking works at once, without a step in between.
    rb.wakeUp();
    EXPECT_FALSE(rb.isSleeping());
    // A body resting on the ground never drops off to sleep by itself.
    ball.transform().setPosition(Vec3{0.0f, 0.5f, 0.0f});
    ground();
    // 200 steps are four seconds at rest on the ground.
    steps(200);
    EXPECT_FALSE(rb.isSleeping());
}

TEST_F(PhysicsScene, BadValuesAreRefusedAndChangeNothing) {
    Object& ball = sphere("ball", Vec3{0.0f}, 0.5f);
    Rigidbody& rb = body(ball, false);
    rb.setMass(3.0f);
    rb.setDrag(0.5f);
    rb.setVelocity(Vec3{1.0f, 0.0f, 0.0f});
    // The value -1 is bad for mass, drag, the spin limit and a radius, but valid as part of a
    // velocity, force or position. The calls taking vectors therefore get only the values that are
    // not finite.
    const float bad[] = {kNaN, kInf, -kInf, -1.0f};
    for (float v : bad) {
        SCOPED_TRACE(v);
        rb.setMass(v);
        rb.setDrag(v);
        rb.setAngularDrag(v);
        rb.setMaxAngularVelocity(v);
        if (!std::isfinite(v)) {
            rb.setVelocity(Vec3{v});
            rb.setAngularVelocity(Vec3{0.0f, v, 0.0f});
            rb.addForce(Vec3{v, 0.0f, 0.0f});
            rb.addTorque(Vec3{v, 0.0f, 0.0f}, ForceMode::Impulse);
            rb.addForceAtPosition(Vec3{1.0f, 0.0f, 0.0f}, Vec3{v});
            rb.movePosition(Vec3{v});
        }
        auto& collider = *ball.getComponent<SphereCollider>();
        collider.setRadius(v);
        collider.setCenter(Vec3{kNaN});
        EXPECT_EQ(rb.mass(), 3.0f);
        EXPECT_EQ(rb.drag(), 0.5f);
        // This test never sets the angular drag or the spin limit successfully, so 0.05 and 7 are
        // the defaults.
        EXPECT_EQ(rb.angularDrag(), 0.05f);
        EXPECT_EQ(rb.maxAngularVelocity(), 7.0f);
        EXPECT_EQ(collider.radius(), 0.5f);
        EXPECT_EQ(collider.center(), Vec3{0.0f});
    }
    // Zero is refused for mass although it is allowed for drag.
    rb.setMass(0.0f);
    EXPECT_EQ(rb.mass(), 3.0f);
    // This bit is no accepted constraint, so the whole value is dropped and the mask stays empty.
    rb.setConstraints(1u);
    EXPECT_EQ(rb.constraints(), 0u);
    // The capsule's direction is an axis index in which 0 means x, so 3 is out of range and the
    // default of 1 stays.
    ball.addComponent<CapsuleCollider>().setDirection(3);
    EXPECT_EQ(ball.getComponent<CapsuleCollider>()->direction(), 1);
    steps(5);
    // Five steps at drag 0.5 leave 0.99⁵ ≈ 0.951. Any bad force or velocity that got through would
    // show here.
    expectNear(rb.velocity(), Vec3{std::pow(1.0f - 0.5f * kStep, 5.0f), 0.0f, 0.0f},
               1e-5f); // only drag slowed it
    expectNear(rb.angularVelocity(), Vec3{0.0f}, 1e-6f);
    EXPECT_TRUE(std::isfinite(ball.transform().position().x));
    // 45 calls are refused above: 12 for each of the three values that are not finite, 6 for -1
    // and 3 after the loop. The limit asks only that the log holds a fair share of them.
    EXPECT_GE(world.log().lines().size(), 20u);
}

TEST_F(PhysicsScene, AngularVelocityIsCappedAtTheMaximum) {
    Object& cube = box("cube", Vec3{0.0f}, Vec3{1.0f});
    Rigidbody& rb = body(cube, false);
    rb.setAngularVelocity(Vec3{0.0f, 100.0f, 0.0f});
    // The setter itself applies the limit, so no step is needed to see it.
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 7.0f, 1e-4f);
    rb.setMaxAngularVelocity(20.0f);
    // This adds 1000 rad/s, and the limit is applied again within the step, at its new value of
    // 20.
    rb.addTorque(Vec3{0.0f, 1000.0f, 0.0f}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 20.0f, 1e-3f);
}

// A body whose one collider sits on its own object is simulated with that shape alone, its
// frame on the shape's centre and axes; the same collider on a child makes a compound of one.
// Both must be the same body: mass centre, turning under one torque, falling and resting.
TEST(LoneColliders, ABodyOfOneColliderMovesAsTheSameColliderOnAChild) {
    struct Case {
        const char* name;
        // Adds the collider to whichever object it is given, so the same shape can be built on the
        // body itself or on a child.
        std::function<Collider&(Object&)> add;
    };
    const Case cases[] = {
        {"box off centre",
         [](Object& o) -> Collider& {
             auto& c = o.addComponent<BoxCollider>();
             c.setSize(Vec3{2.0f, 0.5f, 1.0f});
             c.setCenter(Vec3{0.3f, 0.2f, -0.1f});
             return c;
         }},
        {"sphere off centre",
         [](Object& o) -> Collider& {
             auto& c = o.addComponent<SphereCollider>();
             c.setRadius(0.4f);
             c.setCenter(Vec3{0.0f, 0.5f, 0.0f});
             return c;
         }},
        {"capsule along x",
         [](Object& o) -> Collider& {
             auto& c = o.addComponent<CapsuleCollider>();
             c.setDirection(0);
             c.setHeight(2.0f);
             c.setRadius(0.3f);
             return c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mass centre and the spin one torque gives, then how low it lies on the ground after
        // it falls, tumbles and settles (where it settles is up to the contacts: not compared).
        auto run = [&](bool onChild, Vec3& com, Vec3& spin, float& lowest) {
            Scene scene;
            scene.ground();
            Object& o = scene.world.createObject("body");
            o.transform().setPosition(Vec3{0.0f, 3.0f, 0.0f});
            // Tilted about all three axes, so a mix-up between the shape's axes and the object's
            // would change the spin.
            o.transform().setRotation(quatFromEuler(10.0f, 20.0f, 30.0f));
            Rigidbody& rb = scene.body(o);
            // The child gets no pose of its own here; the two runs are meant to differ only in
            // which object holds the collider.
            Collider& collider = c.add(onChild ? scene.world.createObject("part", &o) : o);
            rb.addTorque(Vec3{0.3f, -0.2f, 0.5f}, ForceMode::Impulse);
            scene.steps(1);
            com = rb.worldCenterOfMass();
            spin = rb.angularVelocity();
            // 300 steps are six seconds, enough to fall from height 3 and settle.
            scene.steps(300);
            lowest = collider.bounds().min().y;
        };
        Vec3 comLone, spinLone, comPart, spinPart;
        float lowLone = 0.0f;
        float lowPart = 0.0f;
        run(false, comLone, spinLone, lowLone);
        run(true, comPart, spinPart, lowPart);
        expectNear(comLone, comPart, 1e-5f);
        expectNear(spinLone, spinPart, 1e-4f);
        // The ground's top is at height 0; the tolerance allows for slight sinking or a small gap
        // at the contact.
        EXPECT_NEAR(lowLone, 0.0f, 0.03f);
        EXPECT_NEAR(lowPart, 0.0f, 0.03f);
    }
}

// Taking the only collider from a body and giving it another keeps the body and its motion.
TEST_F(PhysicsScene, ALoneBodyLosesAndRegainsItsCollider) {
    ground();
    Object& o = box("crate", Vec3{0.0f, 0.5f, 0.0f}, Vec3{1.0f});
    // Without gravity the crate does not press on the ground, so no friction wears down the speed
    // of 1 checked below.
    Rigidbody& rb = body(o, false);
    rb.setVelocity(Vec3{1.0f, 0.0f, 0.0f});
    steps(5);
    world.destroy(*o.getComponent<BoxCollider>());
    steps(5);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    RaycastHit hit;
    // The ray starts at height 5.5. The crate's top would be 4.5 away and the ground is 5.5 away,
    // so with a reach of 4.9 only a leftover shape could be hit.
    EXPECT_FALSE(physics.raycast(o.transform().position() + Vec3{0.0f, 5.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f},
                                 hit, 4.9f));
    o.addComponent<SphereCollider>().setRadius(0.5f);
    steps(1);
    ASSERT_TRUE(
        physics.raycast(o.transform().position() + Vec3{0.0f, 5.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    // The sphere's top is at height 1, so the ray from 5.5 travels 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

// A scene with falling, colliding and pushed bodies; the hash of every pose after the run.
std::uint64_t runScene() {
    // The scene is local, so two calls share no bodies or contacts.
    Scene s;
    s.ground();
    for (int i = 0; i < 3; ++i)
        s.box("wall", Vec3{static_cast<float>(i) * 3.0f - 3.0f, 1.0f, 4.0f}, Vec3{2.0f, 2.0f, 0.5f});
    // Keeps the bodies in the order they were made; both the pushes and the hash go through them
    // in this order.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Columns are 0.7 apart and each body starts 0.9 higher than the last, so they drop onto
        // each other and make many contacts.
        const Vec3 at{static_cast<float>(i % 4) * 0.7f - 1.0f, 1.0f + static_cast<float>(i) * 0.9f,
                      static_cast<float>(i % 3) * 0.3f};
        Object& o = i % 2 == 0 ? s.box("b", at, Vec3{0.6f}) : s.sphere("s", at, 0.35f);
        o.transform().setEulerAngles(
            Vec3{static_cast<float>(i) * 17.0f, static_cast<float>(i) * 31.0f, 0.0f});
        Rigidbody& rb = s.body(o);
        rb.setDrag(0.1f * static_cast<float>(i % 3));
        bodies.push_back(&rb);
    }
    Object& pusher = s.world.createObject("pusher");
    // The callback holds the list by reference, so the list must live until the steps are done.
    // The push is 0.1 off centre, so it also turns the bodies.
    pusher.addComponent<EachStep>([&] {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->addForceAtPosition(Vec3{0.0f, 0.0f, 2.0f},
                                          bodies[i]->worldCenterOfMass() + Vec3{0.1f, 0.0f, 0.0f});
    });
    s.steps(200);
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
        // The raw bits are hashed, so a difference in the last digit shows, and so does 0 against
        // -0.
        std::memcpy(&bits, &f, sizeof bits);
        // Multiplying after each value makes the result depend on the order as well as on the
        // values.
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (Rigidbody* rb : bodies) {
        const Vec3 p = rb->transform().position();
        const Quat q = rb->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(f);
    }
    return hash;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveIdenticalTrajectories) {
    const std::uint64_t first = runScene();
    const std::uint64_t second = runScene();
    // Only two runs in the same process are compared. No fixed hash is stored, so a different
    // platform or a changed solver may give another value without failing.
    EXPECT_EQ(first, second);
}

} // namespace
