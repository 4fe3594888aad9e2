// Ray-cast wheels and ball joints at the physics level: they simulate with their bodies, follow
// them through rebuilds and go with them.
#include <cmath>

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/raycast_vehicle.h"

using namespace physicstest;

namespace {

struct PhysicsLinks : Scene, ::testing::Test {
    // A 1000 kg box on four wheels whose bottoms are at the object's origin.
    Rigidbody& cart(Vec3 at, std::unique_ptr<RaycastVehicle>& wheels) {
        Object& o = box("cart", at + Vec3{0, 1, 0}, Vec3{2, 0.5f, 3});
        Object& root = world.createObject("cartRoot");
        root.transform().setPosition(at);
        o.transform().setParent(&root.transform(), true);
        Rigidbody& rb = body(root);
        rb.setMass(1000.0f);
        wheels = std::make_unique<RaycastVehicle>(physics, rb);
        for (Vec3 p :
             {Vec3{-1, 0.4f, 1.2f}, Vec3{1, 0.4f, 1.2f}, Vec3{-1, 0.4f, -1.2f}, Vec3{1, 0.4f, -1.2f}})
            wheels->addWheel({.restPosition = p, .radius = 0.4f, .restLength = 0.3f, .stiffness = 30.0f});
        return rb;
    }
};

TEST_F(PhysicsLinks, WheelsCarryTheBodyAtTheirSagAndAfterARebuild) {
    ground(50);
    std::unique_ptr<RaycastVehicle> wheels;
    Rigidbody& rb = cart(Vec3{0, 0.5f, 0}, wheels);
    steps(150);
    EXPECT_EQ(wheels->wheelsOnGround(), 4);
    // Each spring carries a quarter of the weight: it sags g / (4 k).
    const float sag = 9.81f / (4 * 30.0f);
    EXPECT_NEAR(rb.position().y, -sag, 0.01f);
    EXPECT_NEAR(wheels->wheel(0).suspensionLength, 0.3f - sag, 0.01f);
    EXPECT_NEAR(wheels->wheel(0).position.y, 0.4f, 0.01f);
    // A heavier body is rebuilt; the wheels carry it on, deeper by nothing (the springs scale
    // with the mass).
    rb.setMass(3000.0f);
    steps(100);
    EXPECT_EQ(wheels->wheelsOnGround(), 4);
    EXPECT_NEAR(rb.position().y, -sag, 0.01f);
    // Engine force on every wheel drives it forward; braking stops it.
    for (int i = 0; i < 4; ++i)
        wheels->setEngineForce(i, 1500.0f);
    steps(100);
    EXPECT_GT(rb.velocity().z, 3.0f);
    for (int i = 0; i < 4; ++i) {
        wheels->setEngineForce(i, 0.0f);
        wheels->setBrake(i, 8000.0f);
    }
    steps(150);
    EXPECT_LT(glm::length(Vec3{rb.velocity().x, 0.0f, rb.velocity().z}), 0.05f);
    // Bad wheel indices are refused.
    world.log().clearLines();
    wheels->setBrake(4, 1.0f);
    EXPECT_TRUE(world.log().contains("wheel 4 brake refused"));
    // Without the vehicle, the body falls to the ground.
    wheels.reset();
    steps(100);
    EXPECT_LT(rb.position().y, -0.5f);
}

TEST_F(PhysicsLinks, ABallJointHoldsTwoBodiesTogetherWithinItsLimits) {
    // A fixed post and a bar hanging from its top, free to swing about z but held within 30
    // degrees about x.
    Object& post = box("post", Vec3{0, 5, 0}, Vec3{0.2f});
    Rigidbody& a = body(post, false);
    a.setIsKinematic(true);
    Object& bar = box("bar", Vec3{0, 4, 0}, Vec3{0.1f, 2.0f, 0.1f});
    Rigidbody& b = body(bar);
    BallJoint joint(physics, a, b, {.anchorA = {0, 0, 0}, .anchorB = {0, 1, 0}, .limits = {30, 80, 180}});
    // Pushed sideways about z (free) and about x (limited).
    b.setAngularVelocity(Vec3{4.0f, 0.0f, 4.0f});
    float widestAboutX = 0.0f;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        ASSERT_LT(glm::length(joint.anchorAWorld() - joint.anchorBWorld()), 0.02f);
        const Vec3 down = -bar.transform().up();
        widestAboutX = std::max(widestAboutX, std::fabs(std::atan2(down.z, -down.y)) * kRad2Deg);
    }
    EXPECT_TRUE(joint.active());
    EXPECT_LT(widestAboutX, 33.0f);
    EXPECT_GT(widestAboutX, 20.0f);
    // Gone with a body.
    world.destroy(bar);
    steps(2);
    EXPECT_FALSE(joint.active());
}

} // namespace
