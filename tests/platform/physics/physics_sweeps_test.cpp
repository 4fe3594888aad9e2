// Capsule and sphere sweeps, the capsule push-out, and queries that leave a body out.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace physicstest;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct PhysicsSweeps : Scene, ::testing::Test {
    RaycastHit hit;
    // An upright capsule of radius 0.5 from y = 0.5 to 1.5 (feet at 0) at x, z.
    bool sweep(Vec3 feet, Vec3 dir, float maxDistance = kInf, const QueryFilter& filter = {}) {
        return physics.capsuleCast(feet + Vec3{0, 0.5f, 0}, feet + Vec3{0, 1.5f, 0}, 0.5f, dir, hit,
                                   maxDistance, filter);
    }
};

TEST_F(PhysicsSweeps, ACapsuleMeetsBoxesSpheresAndMeshesWhereItsSurfaceTouches) {
    box("wall", Vec3{5.0f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 4.0f}); // face at x = 4.5
    sphere("ball", Vec3{0.0f, 1.0f, -6.0f}, 1.0f);               // surface at z = -5
    Object& ramp = world.createObject("ramp");                   // a floor at y = -2
    ramp.addComponent<MeshCollider>().setMesh({{-5, -2, -5}, {5, -2, -5}, {5, -2, 5}, {-5, -2, 5}},
                                              {0, 1, 2, 0, 2, 3});
    struct Case {
        Vec3 dir;
        const char* object;
        float distance;
        Vec3 normal;
    };
    for (const Case& c :
         {Case{{1, 0, 0}, "wall", 4.0f, {-1, 0, 0}}, Case{{0, 0, -1}, "ball", 4.5f, {0, 0, 1}},
          Case{{0, -1, 0}, "ramp", 2.0f, {0, 1, 0}}}) {
        SCOPED_TRACE(c.object);
        ASSERT_TRUE(sweep(Vec3{0.0f}, c.dir));
        EXPECT_EQ(hit.object->name(), c.object);
        EXPECT_NEAR(hit.distance, c.distance, 0.01f);
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
    }
    // A sweep that stops short misses; a sphere is the same query without length.
    EXPECT_FALSE(sweep(Vec3{0.0f}, Vec3{1, 0, 0}, 3.9f));
    ASSERT_TRUE(physics.sphereCast(Vec3{0, 1, 0}, 0.25f, Vec3{1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.25f, 0.01f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.01f);
}

TEST_F(PhysicsSweeps, FiltersLeaveOutLayersTriggersAndTheAskingBody) {
    Object& zone = box("zone", Vec3{2.0f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 2.0f});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    // A body whose front part is on layer 5 and back part on the default layer.
    Object& cart = world.createObject("cart");
    cart.transform().setPosition(Vec3{6.0f, 1.0f, 0.0f});
    Rigidbody& rb = body(cart, false);
    Object& front = box("front", Vec3{5.0f, 1.0f, 0.0f}, Vec3{1.0f}, &cart);
    front.setLayer(5);
    box("back", Vec3{7.0f, 1.0f, 0.0f}, Vec3{1.0f}, &cart);
    box("wall", Vec3{10.0f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 2.0f});
    struct Case {
        QueryFilter filter;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "front"},
        {{.triggers = QueryTriggers::Collide}, "zone"},
        {{.mask = ~layerBit(5)}, "back"},
        {{.ignoreBody = &rb}, "wall"},
        {{.mask = layerBit(3)}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected != nullptr ? c.expected : "nothing");
        const bool found = sweep(Vec3{0.0f}, Vec3{1, 0, 0}, kInf, c.filter);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.object->name(), c.expected);
        }
    }
    // Ray casts leave the body out the same way.
    ASSERT_TRUE(physics.raycast(Vec3{0, 1, 0}, Vec3{1, 0, 0}, hit, kInf, QueryFilter{.ignoreBody = &rb}));
    EXPECT_EQ(hit.object->name(), "wall");
}

TEST_F(PhysicsSweeps, APushOutFreesAnOverlappingCapsule) {
    ground();
    box("wall", Vec3{1.0f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 4.0f}); // face at x = 0.5
    Vec3 push{0.0f};
    // Resting on the ground, clear of the wall: nothing to do.
    EXPECT_FALSE(physics.capsulePenetration(Vec3{-1, 0.5f, 0}, Vec3{-1, 1.5f, 0}, 0.5f, push));
    EXPECT_EQ(push, Vec3{0.0f});
    // Sunk 0.2 into the ground and 0.3 into the wall: pushed up and back by as much.
    Vec3 bottom{0.3f, 0.3f, 0.0f};
    Vec3 top{0.3f, 1.3f, 0.0f};
    ASSERT_TRUE(physics.capsulePenetration(bottom, top, 0.5f, push));
    EXPECT_NEAR(push.x, -0.3f, 0.02f);
    EXPECT_NEAR(push.y, 0.2f, 0.02f);
    for (int i = 0; i < 3 && physics.capsulePenetration(bottom, top, 0.5f, push); ++i) {
        bottom += push;
        top += push;
    }
    EXPECT_FALSE(physics.capsulePenetration(bottom, top, 0.5f, push));
}

TEST_F(PhysicsSweeps, BadShapesAreRefused) {
    box("wall", Vec3{5.0f, 0.0f, 0.0f}, Vec3{1.0f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vec3 push;
    world.log().clearLines();
    EXPECT_FALSE(physics.capsuleCast(Vec3{nan}, Vec3{0.0f}, 0.5f, Vec3{1, 0, 0}, hit));
    EXPECT_FALSE(physics.capsuleCast(Vec3{0.0f}, Vec3{0, 1, 0}, -1.0f, Vec3{1, 0, 0}, hit));
    EXPECT_FALSE(physics.sphereCast(Vec3{0.0f}, 0.5f, Vec3{kInf, 0, 0}, hit));
    EXPECT_FALSE(physics.sphereCast(Vec3{0.0f}, 0.5f, Vec3{1, 0, 0}, hit, nan));
    EXPECT_FALSE(physics.capsulePenetration(Vec3{0.0f}, Vec3{0.0f}, nan, push));
    EXPECT_EQ(world.log().lines().size(), 5u);
    // A zero direction or a negative length is no sweep, quietly.
    EXPECT_FALSE(physics.sphereCast(Vec3{0.0f}, 0.5f, Vec3{0.0f}, hit));
    EXPECT_FALSE(physics.sphereCast(Vec3{0.0f}, 0.5f, Vec3{1, 0, 0}, hit, -1.0f));
    EXPECT_EQ(world.log().lines().size(), 5u);
}

} // namespace
