// Ray casts and sphere overlaps: distances per shape, limits, masks, triggers, bodies, bad input.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace physicstest;

namespace {

// An infinite reach stands for a ray with no limit, and it is the default in `cast`.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Kept apart from the gtest base class so that a test can create further scenes as plain local
// objects, as the shape table does once per case.
struct RaycastScene : Scene {
    // Shared by the casts of a scene, so a test must read it before it casts again.
    RaycastHit hit;
    bool cast(Vec3 origin, Vec3 dir, float maxDistance = kInf, LayerMask mask = kAllLayers,
              QueryTriggers triggers = QueryTriggers::Ignore) {
        return physics.raycast(origin, dir, hit, maxDistance, mask, triggers);
    }
};

struct Raycasts : RaycastScene, ::testing::Test {};

// Each case puts one target 4 units from the origin, then casts from the origin towards it, with
// limits just past and just short of it, and away from it.
TEST_F(Raycasts, DistanceNormalAndColliderForEachShape) {
    struct Case {
        const char* name;
        std::function<Object&(RaycastScene&)> make; // something whose near face is 4 units along +x
        // Must be unit length, because the expected hit point is computed as direction times
        // distance. Two cases do not look along +x: the box from above uses -y and the wall from
        // behind uses -x.
        Vec3 direction;
        float distance;
        Vec3 normal;
    };
    const Case cases[] = {
        {"box",
         [](RaycastScene& t) -> Object& {
             return t.box("target", Vec3{5.0f, 0.0f, 0.0f}, Vec3{2.0f});
         },
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"turned box",
         [](RaycastScene& t) -> Object& {
             // The quarter turn about y lays the 6 unit side along x, so the near face is at 7 - 3
             // = 4. Without the turn it would be at 6.
             Object& o = t.box("target", Vec3{7.0f, 0.0f, 0.0f}, Vec3{2.0f, 2.0f, 6.0f});
             o.transform().setEulerAngles(Vec3{0.0f, 90.0f, 0.0f});
             return o;
         },
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"scaled box",
         [](RaycastScene& t) -> Object& {
             // The scale stretches the unit box to 4 along x, so its near face is at 6 - 2 = 4.
             Object& o = t.box("target", Vec3{6.0f, 0.0f, 0.0f}, Vec3{1.0f});
             o.transform().setLocalScale(Vec3{4.0f, 1.0f, 1.0f});
             return o;
         },
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"box from above",
         [](RaycastScene& t) -> Object& {
             return t.box("target", Vec3{0.0f, -5.0f, 0.0f}, Vec3{2.0f});
         },
         {0, -1, 0},
         4.0f,
         {0, 1, 0}},
        {"sphere",
         [](RaycastScene& t) -> Object& {
             return t.sphere("target", Vec3{5.0f, 0.0f, 0.0f}, 1.0f);
         },
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"capsule side",
         [](RaycastScene& t) -> Object& {
             Object& o = t.world.createObject("target");
             // The axis is left at its default, which must not be x: the ray then meets the round
             // side at 4.5 - 0.5 = 4.
             o.transform().setPosition(Vec3{4.5f, 0.0f, 0.0f});
             auto& c = o.addComponent<CapsuleCollider>();
             c.setRadius(0.5f);
             c.setHeight(3.0f);
             return o;
         },
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"capsule cap",
         [](RaycastScene& t) -> Object& {
             Object& o = t.world.createObject("target");
             // The height includes both caps, so along x the capsule reaches 3 / 2 = 1.5 from its
             // centre and its tip is at 5.5 - 1.5 = 4.
             o.transform().setPosition(Vec3{5.5f, 0.0f, 0.0f});
             auto& c = o.addComponent<CapsuleCollider>();
             c.setRadius(0.5f);
             c.setHeight(3.0f);
             c.setDirection(0);
             return o;
         },
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"mesh wall",
         [](RaycastScene& t) -> Object& {
             Object& o = t.world.createObject("target");
             o.transform().setPosition(Vec3{4.0f, 0.0f, 0.0f});
             // Two triangles form a 2 by 2 wall with no thickness. The ray crosses it at its
             // centre, on the diagonal the triangles share, so a gap between them would show as a
             // miss.
             o.addComponent<MeshCollider>().setMesh({{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}},
                                                    {0, 1, 2, 0, 2, 3});
             return o;
         },
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"mesh wall from behind",
         [](RaycastScene& t) -> Object& {
             Object& o = t.world.createObject("target");
             o.transform().setPosition(Vec3{-4.0f, 0.0f, 0.0f});
             // The same corners and winding as the wall above, now met from the other side: a mesh
             // is hit from both sides, and the normal points back against the ray.
             o.addComponent<MeshCollider>().setMesh({{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}},
                                                    {0, 1, 2, 0, 2, 3});
             return o;
         },
         {-1, 0, 0},
         4.0f,
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that no earlier target can stand in the way.
        RaycastScene t;
        Object& target = c.make(t);
        // The direction is three units long, yet the distance must come out in world units: 4, not
        // 4 / 3.
        ASSERT_TRUE(t.cast(Vec3{0.0f}, c.direction * 3.0f)) << "the direction need not be unit length";
        EXPECT_NEAR(t.hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(t.hit.point - c.direction * c.distance), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(t.hit.normal - c.normal), 0.0f, 1e-4f);
        EXPECT_EQ(t.hit.object, &target);
        EXPECT_EQ(t.hit.collider, target.getComponent<Collider>());
        // A collider with no body above it reports a null rigidbody.
        EXPECT_EQ(t.hit.rigidbody, nullptr);
        // The two limits enclose the distance: 4.01 still reaches the face and 3.99 stops short of
        // it.
        EXPECT_TRUE(t.cast(Vec3{0.0f}, c.direction, c.distance + 0.01f));
        EXPECT_FALSE(t.cast(Vec3{0.0f}, c.direction, c.distance - 0.01f)) << "beyond the limit";
        EXPECT_FALSE(t.cast(Vec3{0.0f}, -c.direction));
    }
}

TEST_F(Raycasts, ClosestOfSeveralAndAllInOrder) {
    // Created before the nearer box, so an answer in creation order would fail. The near faces are
    // at 8.5 and 2.5, and the box aside starts at height 2.5, above the ray.
    box("far", Vec3{9.0f, 0.0f, 0.0f}, Vec3{1.0f});
    box("near", Vec3{3.0f, 0.0f, 0.0f}, Vec3{1.0f});
    box("aside", Vec3{6.0f, 3.0f, 0.0f}, Vec3{1.0f});
    ASSERT_TRUE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(hit.object->name(), "near");
    const auto all = physics.raycastAll(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object->name(), "near");
    EXPECT_NEAR(all[0].distance, 2.5f, 1e-5f);
    EXPECT_EQ(all[1].object->name(), "far");
    EXPECT_NEAR(all[1].distance, 8.5f, 1e-5f);
    EXPECT_EQ(physics.raycastAll(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}, 5.0f).size(), 1u);
}

// The closest-hit walk skips boxes past its nearest hit so far; among hundreds of boxes, some
// touching, some crossing, it must still name the nearest, as the walk that takes every hit
// does: while the boxes are new, once the broadphase has settled them (and rebuilt its tree of
// fixed boxes), and after some have moved.
TEST_F(Raycasts, TheNearestAmongHundredsOfBoxesIsTheFirstOfAllHits) {
    std::uint32_t seed = 12345;
    // Draws a repeatable number between the two bounds. The seed wraps at 32 bits, and its upper
    // 24 bits fit a float exactly, giving a fraction from 0 to just under 1.
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Object*> boxes;
    for (int i = 0; i < 400; ++i) {
        // Braces fix the order of the three draws from left to right, which parentheses would not,
        // so the scene is the same with every compiler. For a wall, x and z snap to multiples of
        // 4: 9.3 becomes 8. Walls are 4 long, so neighbours at 8 and 12 along their length meet at
        // 10.
        const Vec3 at{next(-40.0f, 40.0f), next(-2.0f, 2.0f), next(-40.0f, 40.0f)};
        // Walls on a grid (some meeting end to end, equal distances) and loose turned blocks.
        Object& o =
            i % 2 == 0
                ? box("wall", Vec3{std::round(at.x / 4.0f) * 4.0f, 0.0f, std::round(at.z / 4.0f) * 4.0f},
                      i % 4 == 0 ? Vec3{4.0f, 3.0f, 0.2f} : Vec3{0.2f, 3.0f, 4.0f})
                : box("block", at, Vec3{next(0.2f, 3.0f), next(0.2f, 3.0f), next(0.2f, 3.0f)});
        // Only the loose blocks are turned; the walls must stay square to the grid to meet end to
        // end.
        if (i % 2 == 1)
            o.transform().setEulerAngles(Vec3{next(0.0f, 90.0f), next(0.0f, 90.0f), 0.0f});
        boxes.push_back(&o);
    }
    // Checks 300 rays, taking the list of all hits as the reference for the closest hit. The draws
    // go on from the same seed, so each round casts different rays.
    auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        int hits = 0;
        for (int k = 0; k < 300; ++k) {
            const Vec3 from{next(-45.0f, 45.0f), next(-1.0f, 1.0f), next(-45.0f, 45.0f)};
            const float a = next(0.0f, 6.2831853f);
            const Vec3 dir = k % 3 == 0 ? Vec3{std::cos(a), 0.0f, std::sin(a)} // level, as sensors look
                                        : Vec3{std::cos(a), next(-0.3f, 0.3f), std::sin(a)};
            // Every fifth ray is unlimited; the others end after 1 to 60 units, so some stop
            // before boxes further along.
            const float reach = k % 5 == 0 ? kInf : next(1.0f, 60.0f);
            const auto all = physics.raycastAll(from, dir, reach);
            const bool found = cast(from, dir, reach);
            // A failed assertion here leaves only the lambda, so the later rounds still run.
            ASSERT_EQ(found, !all.empty()) << "ray " << k;
            if (!found)
                continue;
            ++hits;
            // At equal distances the closest hit must also settle on the collider that the full
            // list puts first.
            EXPECT_EQ(hit.collider, all.front().collider) << "ray " << k;
            // Compared exactly, not within a tolerance: both walks must arrive at the very same
            // float.
            EXPECT_EQ(hit.distance, all.front().distance) << "ray " << k;
        }
        // Guards the test itself: if nearly all rays missed, the comparison would prove little.
        EXPECT_GT(hits, 150); // the rays mostly meet something
    };
    compare("new");
    steps(10);
    compare("settled");
    // Stepping by 7 alternates even and odd indices, so both walls and turned blocks are moved.
    for (std::size_t i = 0; i < boxes.size(); i += 7)
        boxes[i]->transform().setPosition(boxes[i]->transform().position() + Vec3{1.5f, 0.0f, -2.5f});
    // Queries still see the old places until a step or a sync takes over the moved transforms.
    steps(1);
    compare("some moved");
}

TEST_F(Raycasts, UnlimitedRaysReachFarAndStartingInsideMisses) {
    // The top face is at -5000 + 0.5 = -4999.5. The tolerance below is wider than elsewhere
    // because floats are coarser at this size.
    box("far", Vec3{0.0f, -5000.0f, 0.0f}, Vec3{100.0f, 1.0f, 100.0f});
    box("origin", Vec3{0.0f}, Vec3{1.0f});
    ASSERT_TRUE(cast(Vec3{0.0f}, Vec3{0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(hit.object->name(), "far") << "a ray starting inside a collider does not hit it";
    EXPECT_NEAR(hit.distance, 4999.5f, 1e-2f);
    // This ray starts below the far box and looks down, so even without a limit it finds nothing.
    EXPECT_FALSE(cast(Vec3{0.0f, -6000.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}));
}

TEST_F(Raycasts, LayerMasksAndTriggers) {
    // Three boxes in a row, with near faces at 1.5, 3.5 and 5.5. Each filter that drops a box lets
    // the ray through to the next one.
    Object& zone = box("zone", Vec3{2.0f, 0.0f, 0.0f}, Vec3{1.0f});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    Object& glass = box("glass", Vec3{4.0f, 0.0f, 0.0f}, Vec3{1.0f});
    glass.setLayer(5);
    box("wall", Vec3{6.0f, 0.0f, 0.0f}, Vec3{1.0f});
    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
        // Null means that the ray should hit nothing.
        const char* expected;
    };
    // For example, without layer 5 and ignoring triggers, the ray passes the zone and the glass
    // and ends at the wall. With only layer 5, the zone is passed because of its layer, although
    // triggers count.
    const Case cases[] = {
        {kAllLayers, QueryTriggers::Ignore, "glass"},   {kAllLayers, QueryTriggers::Collide, "zone"},
        {~layerBit(5), QueryTriggers::Ignore, "wall"},  {layerBit(5), QueryTriggers::Collide, "glass"},
        {layerBit(7), QueryTriggers::Collide, nullptr}, {0, QueryTriggers::Collide, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const bool found = cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}, kInf, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.object->name(), c.expected);
        }
    }
}

TEST_F(Raycasts, HitOnAPartOfABodyNamesThePartAndTheBody) {
    // The body's own object has no collider; its shape comes from the two child boxes, with a gap
    // between z -0.5 and 0.5.
    Object& drone = world.createObject("drone");
    drone.transform().setPosition(Vec3{5.0f, 0.0f, 0.0f});
    Rigidbody& rb = body(drone, false);
    Object& arm = box("arm", Vec3{5.0f, 0.0f, 1.0f}, Vec3{1.0f}, &drone);
    box("hull", Vec3{5.0f, 0.0f, -1.0f}, Vec3{1.0f}, &drone);
    ASSERT_TRUE(cast(Vec3{0.0f, 0.0f, 1.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(hit.object, &arm);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // After the body moved, rays find it where the step put it.
    rb.setVelocity(Vec3{0.0f, 0.0f, 5.0f});
    // 10 steps of 0.02 s at 5 units per second move it by 1, so the arm now spans z 1.5 to 2.5 and
    // the hull -0.5 to 0.5.
    steps(10); // 1 unit along z
    ASSERT_TRUE(cast(Vec3{0.0f, 0.0f, 2.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(hit.object, &arm);
    // Before the move this ray would have passed through the gap between the two parts.
    ASSERT_TRUE(cast(Vec3{0.0f, 0.0f, 0.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(hit.object->name(), "hull");
}

TEST_F(Raycasts, NewMovedAndRemovedColliders) {
    Object& wall = box("wall", Vec3{5.0f, 0.0f, 0.0f}, Vec3{1.0f});
    EXPECT_TRUE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f})) << "seen before any step";
    wall.transform().setPosition(Vec3{5.0f, 10.0f, 0.0f});
    EXPECT_TRUE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f})) << "a move shows at the next step";
    // Takes over moved transforms without simulating a step.
    physics.syncTransforms();
    EXPECT_FALSE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    wall.transform().setPosition(Vec3{5.0f, 0.0f, 0.0f});
    steps(1);
    EXPECT_TRUE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    // The wall now spans z -2.5 to 2.5, so a ray at z 2, which passed the old size, hits it with
    // no step in between.
    wall.getComponent<BoxCollider>()->setSize(Vec3{1.0f, 1.0f, 5.0f});
    EXPECT_TRUE(cast(Vec3{0.0f, 0.0f, 2.0f}, Vec3{1.0f, 0.0f, 0.0f})) << "a resized collider is seen at once";
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    // Enabled again first, so that the later miss is due to the removal and not to the disabled
    // collider.
    wall.getComponent<BoxCollider>()->setEnabled(true);
    world.destroy(wall);
    steps(1);
    EXPECT_FALSE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(physics.colliderCount(), 0);
}

// A static collider is looked at only when its transform tells of a change; every way of
// moving it must tell: through an ancestor, with a read of its place in between, by a new
// parent, by scale, and by a move right after a sync.
TEST_F(Raycasts, StaticCollidersFollowEveryKindOfMove) {
    Object& base = world.createObject("base");
    Object& arm = world.createObject("arm", &base);
    // The wall hangs two levels below the base and is never moved directly in this test; each
    // change reaches it through an ancestor.
    Object& wall = box("wall", Vec3{5.0f, 0.0f, 0.0f}, Vec3{1.0f}, &arm);
    Object& elsewhere = world.createObject("elsewhere");
    elsewhere.transform().setPosition(Vec3{0.0f, 0.0f, 20.0f});
    const Vec3 east{1.0f, 0.0f, 0.0f};
    auto seenAt = [&](Vec3 from) { return cast(from, east) && hit.object == &wall; };
    steps(1);
    ASSERT_TRUE(seenAt(Vec3{0.0f}));

    base.transform().setPosition(Vec3{0.0f, 10.0f, 0.0f});
    steps(1);
    EXPECT_FALSE(seenAt(Vec3{0.0f})) << "moved with its grandparent";
    EXPECT_TRUE(seenAt(Vec3{0.0f, 10.0f, 0.0f}));

    arm.transform().setLocalPosition(Vec3{0.0f, 0.0f, 3.0f});
    // The read between the two moves matters: it must not make the second change go unnoticed. The
    // wall ends at z 6, not 3.
    EXPECT_NEAR(wall.transform().position().z, 3.0f, 1e-6f); // read before the step
    arm.transform().setLocalPosition(Vec3{0.0f, 0.0f, 6.0f});
    steps(1);
    EXPECT_TRUE(seenAt(Vec3{0.0f, 10.0f, 6.0f})) << "the second move after a read";

    // With false the arm keeps its local offset of 6, so the wall lands at 20 + 6 = 26 and drops
    // the height of its old base.
    arm.transform().setParent(&elsewhere.transform(), false);
    steps(1);
    EXPECT_TRUE(seenAt(Vec3{0.0f, 0.0f, 26.0f})) << "under a new parent";

    elsewhere.transform().setLocalScale(Vec3{1.0f, 1.0f, 3.0f});
    steps(1);
    // The scale triples the offset, 20 + 6 * 3 = 38, and the depth, now 3. A ray 1.4 off the
    // centre hits only if the shape was stretched too.
    EXPECT_TRUE(seenAt(Vec3{0.0f, 0.0f, 20.0f + 18.0f + 1.4f})) << "stretched with its parent";

    // The sync leaves nothing pending, so the move after it must be noticed as a fresh change.
    physics.syncTransforms();
    elsewhere.transform().setPosition(Vec3{0.0f, -10.0f, 20.0f});
    steps(1);
    EXPECT_TRUE(seenAt(Vec3{0.0f, -10.0f, 38.0f})) << "moved right after a sync";
    EXPECT_FALSE(seenAt(Vec3{0.0f, 0.0f, 38.0f}));
}

TEST_F(Raycasts, BadRaysAreRefused) {
    box("wall", Vec3{5.0f, 0.0f, 0.0f}, Vec3{1.0f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(cast(Vec3{0.0f}, Vec3{0.0f}));
    EXPECT_FALSE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}, -1.0f));
    // Cleared after the zero direction and the negative limit, so the count below covers just the
    // three casts with NaN, one line each.
    world.log().clearLines();
    EXPECT_FALSE(cast(Vec3{nan}, Vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(cast(Vec3{0.0f}, Vec3{nan, 0.0f, 0.0f}));
    EXPECT_FALSE(cast(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}, nan));
    EXPECT_EQ(world.log().lines().size(), 3u);
    EXPECT_TRUE(world.log().contains("Ray cast refused"));
    EXPECT_TRUE(physics.raycastAll(Vec3{kInf}, Vec3{1.0f, 0.0f, 0.0f}).empty());
}

TEST_F(PhysicsScene, MeshWithBadDataIsRefusedAndKeepsThePreviousOne) {
    Object& o = world.createObject("ground");
    auto& mesh = o.addComponent<MeshCollider>();
    const std::vector<Vec3> quad{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    ASSERT_TRUE(mesh.setMesh(quad, {0, 1, 2, 0, 2, 3}));
    world.log().clearLines();
    // Four ways to be refused: an index count that is not a multiple of 3, an index past the 4
    // vertices, a negative index and a vertex that is not a number. Each logs one line.
    EXPECT_FALSE(mesh.setMesh(quad, {0, 1}));
    EXPECT_FALSE(mesh.setMesh(quad, {0, 1, 4}));
    EXPECT_FALSE(mesh.setMesh(quad, {0, 1, -1}));
    EXPECT_FALSE(
        mesh.setMesh({{0, std::numeric_limits<float>::quiet_NaN(), 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    EXPECT_EQ(world.log().lines().size(), 4u);
    // The six indices of the first mesh are still in place, and the ray and the ball below show
    // that its shape still works too.
    EXPECT_EQ(mesh.indices().size(), 6u);
    RaycastHit hit;
    EXPECT_TRUE(physics.raycast(Vec3{1.0f, 3.0f, 1.0f}, Vec3{0.0f, -1.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    // A body dropped on it lands.
    Object& ball = sphere("ball", Vec3{0.0f, 1.0f, 0.0f}, 0.5f);
    body(ball);
    // 1.2 seconds, ample for a fall of half a unit. The ball then rests with its centre one radius
    // above the mesh.
    steps(60);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsScene, OverlapSphereFindsTouchingColliders) {
    box("box", Vec3{2.0f, 0.0f, 0.0f}, Vec3{1.0f}); // near face at 1.5
    sphere("ball", Vec3{0.0f, 2.2f, 0.0f}, 0.5f);   // 1.7 away
    // Its near face is 1.0 away, closer than the other shapes, but it is a trigger and is found
    // only when triggers are asked for.
    Object& zone = box("zone", Vec3{-1.5f, 0.0f, 0.0f}, Vec3{1.0f});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    box("far", Vec3{10.0f, 0.0f, 0.0f}, Vec3{1.0f});
    Object& ground = world.createObject("mesh");
    ground.addComponent<MeshCollider>().setMesh({{-5, -1.9f, -5}, {-5, -1.9f, 5}, {5, -1.9f, 5}}, {0, 1, 2});
    // Turns the result into names and keeps its order, so the comparisons check the order as well.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->object().name());
        return out;
    };
    EXPECT_EQ(names(physics.overlapSphere(Vec3{0.0f}, 1.0f)), std::vector<std::string>{});
    EXPECT_EQ(names(physics.overlapSphere(Vec3{0.0f}, 1.6f)), (std::vector<std::string>{"box"}));
    // Radius 2 takes in the box at 1.5, the ball at 1.7 and the mesh at 1.9. They come in the
    // order of creation; sorted by distance, the zone would lead the next list.
    EXPECT_EQ(names(physics.overlapSphere(Vec3{0.0f}, 2.0f)),
              (std::vector<std::string>{"box", "ball", "mesh"}));
    EXPECT_EQ(names(physics.overlapSphere(Vec3{0.0f}, 2.0f, kAllLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"box", "ball", "zone", "mesh"}));
    EXPECT_TRUE(physics.overlapSphere(Vec3{0.0f}, -1.0f).empty());
}

TEST_F(PhysicsScene, BoundsFollowShapeAndTransform) {
    Object& o = box("box", Vec3{1.0f, 2.0f, 3.0f}, Vec3{2.0f, 4.0f, 6.0f});
    auto& b = *o.getComponent<BoxCollider>();
    // The centre is an offset from the object: (1, 2, 3) + (0, 1, 0) gives (1, 3, 3). The extents
    // are half the size.
    b.setCenter(Vec3{0.0f, 1.0f, 0.0f});
    Bounds bounds = b.bounds();
    EXPECT_EQ(bounds.center, Vec3(1.0f, 3.0f, 3.0f));
    EXPECT_EQ(bounds.extents, Vec3(1.0f, 2.0f, 3.0f));
    // A quarter turn about y swaps the x and z extents, from 1 and 3 to 3 and 1. The bounds show
    // this with no step or sync.
    o.transform().setEulerAngles(Vec3{0.0f, 90.0f, 0.0f});
    bounds = b.bounds();
    EXPECT_NEAR(bounds.extents.x, 3.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, 1.0f, 1e-5f);
    // 2.5 from the centre along x is inside only after the turn, and 1.5 along z was inside only
    // before it.
    EXPECT_TRUE(bounds.contains(Vec3{3.5f, 3.0f, 3.0f}));
    EXPECT_FALSE(bounds.contains(Vec3{1.0f, 3.0f, 4.5f}));
    Object& s = sphere("ball", Vec3{0.0f}, 0.5f);
    // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 3 = 1.5 on each
    // axis.
    s.transform().setLocalScale(Vec3{1.0f, 3.0f, 2.0f});
    EXPECT_EQ(s.getComponent<SphereCollider>()->bounds().extents, Vec3(1.5f));
}

} // namespace
