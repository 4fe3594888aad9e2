// Navigation meshes from walkable colliders and path queries over them.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"

using namespace engine;

namespace {

// Log lines are captured but not echoed, so a test can search them through world.log() without
// filling the test output.
WorldSettings quietSettings() {
    WorldSettings s;
    s.folders = AppFolders::under("/nonexistent-navigation-test-root");
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

// A world with its navigation service and the corners of the last path query. The members
// initialise in the order written, so world must stay above nav, which is bound from it. It is
// kept apart from the gtest fixture so that a test can also create further scenes of its own.
struct NavScene {
    World world{quietSettings()};
    NavigationWorld& nav = world.service<NavigationWorld>();
    std::vector<Vec3> corners;

    // The position is the box's centre and size its full extents: the floor's centre at -0.5 with
    // height 1 puts its top at 0. The collider is returned so that a test can turn it into a
    // trigger or give its object a body.
    BoxCollider& box(Vec3 center, Vec3 size, bool walkable) {
        Object& o = world.createObject(walkable ? "ground" : "wall");
        o.transform().setPosition(center);
        auto& b = o.addComponent<BoxCollider>();
        b.setSize(size);
        b.setNavigationWalkable(walkable);
        return b;
    }
    // A 20 by 20 floor whose top is at height 0.
    void floor() { box(Vec3{0.0f, -0.5f, 0.0f}, Vec3{20.0f, 1.0f, 20.0f}, true); }
    // Each call reuses corners, so a test must check one path before asking for the next.
    bool path(Vec3 from, Vec3 to) { return nav.calculatePath(from, to, corners); }
};

struct Navigation : NavScene, ::testing::Test {};

// Sums the straight pieces between neighbouring points. Starting at 1 gives 0 for an empty or
// single-point list without computing size() - 1, which would wrap round on an empty one.
float length(const std::vector<Vec3>& points) {
    float sum = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        sum += glm::length(points[i] - points[i - 1]);
    return sum;
}

// Whether segment ab passes through the box [lo, hi] in the ground plane.
bool crossesBox(Vec3 a, Vec3 b, Vec2 lo, Vec2 hi) {
    // Tests 101 evenly spaced points, both ends included, so a crossing shorter than a hundredth
    // of the segment can slip between two samples.
    for (int i = 0; i <= 100; ++i) {
        const Vec3 p = a + (b - a) * (static_cast<float>(i) / 100.0f);
        // The Vec2 limits carry world z in their y member. The comparisons are strict, so a path
        // that just touches the edge does not count as crossing.
        if (p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y)
            return true;
    }
    return false;
}

TEST_F(Navigation, PathGoesAroundAWall) {
    floor();
    box(Vec3{-1.0f, 1.0f, 0.0f}, Vec3{14.0f, 2.0f, 0.5f}, false); // from x = -8 to 6
    ASSERT_TRUE(nav.build(NavMeshSettings{}));
    EXPECT_GT(nav.polygonCount(), 0);
    ASSERT_TRUE(path(Vec3{0.0f, 0.0f, -4.0f}, Vec3{0.0f, 0.0f, 4.0f}));
    // A detour needs the start, at least one turn and the end. Stopping here also keeps front()
    // and back() below from being called on an empty list.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(glm::length(corners.front() - Vec3{0.0f, 0.0f, -4.0f}), 0.0f, 0.3f) << "starts at the start";
    EXPECT_NEAR(glm::length(corners.back() - Vec3{0.0f, 0.0f, 4.0f}), 0.0f, 0.3f) << "ends at the end";
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_FALSE(crossesBox(corners[i - 1], corners[i], Vec2{-8.0f, -0.25f}, Vec2{6.0f, 0.25f}))
            << "segment " << i << " goes through the wall";
    // Round the open end at x = 6, keeping the agent's radius: about 2·√(6.5² + 4²) ≈ 15.3.
    EXPECT_GT(length(corners), 14.5f);
    // The upper limit rules out the longer way round the end at x = -8, which is about 2·√(8.5² +
    // 4²) ≈ 18.8.
    EXPECT_LT(length(corners), 17.0f);
    bool passesEnd = false;
    for (const Vec3& c : corners)
        passesEnd = passesEnd || (c.x > 6.0f && c.x < 7.5f && std::fabs(c.z) < 1.0f);
    EXPECT_TRUE(passesEnd);
    for (const Vec3& c : corners)
        EXPECT_NEAR(c.y, 0.0f, 0.3f) << "on the ground";
}

TEST_F(Navigation, NoPathToAnEnclosedOrSeparateOrFarPoint) {
    floor();
    // A closed pen around (5, 5) and a platform of its own beyond a gap.
    box(Vec3{5.0f, 1.0f, 3.0f}, Vec3{4.5f, 2.0f, 0.5f}, false);
    box(Vec3{5.0f, 1.0f, 7.0f}, Vec3{4.5f, 2.0f, 0.5f}, false);
    // These side walls run from z = 2.75 to 7.25, as far as the outer faces of the walls at z = 3
    // and z = 7, so the corners of the pen leave no gap.
    box(Vec3{3.0f, 1.0f, 5.0f}, Vec3{0.5f, 2.0f, 4.5f}, false);
    box(Vec3{7.0f, 1.0f, 5.0f}, Vec3{0.5f, 2.0f, 4.5f}, false);
    // This platform starts at x = 35 while the floor ends at x = 10, which leaves a gap of 25
    // units.
    box(Vec3{40.0f, -0.5f, 0.0f}, Vec3{10.0f, 1.0f, 10.0f}, true);
    ASSERT_TRUE(nav.build(NavMeshSettings{}));
    struct Case {
        const char* what;
        Vec3 end;
    };
    const Case cases[] = {
        {"inside the pen", {5.0f, 0.0f, 5.0f}},
        {"on the separate platform", {40.0f, 0.0f, 0.0f}},
        {"far from any ground", {0.0f, 0.0f, 100.0f}},
        {"high above the ground", {0.0f, 30.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A leftover corner is put in first, so the emptiness check shows that a failed query
        // clears the list rather than finding it already empty.
        corners.push_back(Vec3{1.0f});
        EXPECT_FALSE(path(Vec3{-5.0f, 0.0f, -5.0f}, c.end));
        EXPECT_TRUE(corners.empty());
    }
    EXPECT_TRUE(path(Vec3{-5.0f, 0.0f, -5.0f}, Vec3{-5.0f, 0.0f, 8.0f})) << "the open floor is fine";
    EXPECT_TRUE(path(Vec3{38.0f, 0.0f, 0.0f}, Vec3{42.0f, 0.0f, 2.0f}))
        << "and so is the platform on its own";
    EXPECT_EQ(corners.size(), 2u) << "a straight way has its two ends only";
}

TEST_F(Navigation, PointsNearTheGroundAreTakenToIt) {
    floor();
    ASSERT_TRUE(nav.build(NavMeshSettings{}));
    // The floor object's centre height is half a unit below its top.
    ASSERT_TRUE(path(Vec3{-3.0f, -0.5f, 0.0f}, Vec3{3.0f, 1.0f, 0.0f}));
    EXPECT_NEAR(corners.front().y, 0.0f, 0.3f);
    EXPECT_NEAR(corners.back().y, 0.0f, 0.3f);
    Vec3 onMesh{0.0f};
    // The point lies 1 above the floor and the reach is 1.5, so ground is found. The last check
    // asks from 5 above with a reach of 1 and must find none.
    EXPECT_TRUE(nav.samplePosition(Vec3{2.0f, 1.0f, 2.0f}, 1.5f, onMesh));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.3f);
    EXPECT_FALSE(nav.samplePosition(Vec3{2.0f, 5.0f, 2.0f}, 1.0f, onMesh));
}

TEST_F(Navigation, TheAgentsSizeDecidesWhichGapsItPasses) {
    floor();
    // A wall across the floor with a 0.8-wide gap at x = 0.
    box(Vec3{-5.4f, 1.0f, 0.0f}, Vec3{10.0f, 2.0f, 0.5f}, false);
    // The walls end at x = -0.4 and 0.4, and their far ends at ±10.4 lie beyond the floor's edge
    // at ±10, so the gap is the only way through.
    box(Vec3{5.4f, 1.0f, 0.0f}, Vec3{10.0f, 2.0f, 0.5f}, false);
    struct Case {
        float radius;
        bool passes;
    };
    // An agent needs twice its radius: 1.0 does not fit into the 0.8 gap, 0.4 does.
    for (Case c : {Case{0.5f, false}, Case{0.2f, true}}) {
        SCOPED_TRACE(c.radius);
        NavMeshSettings s;
        s.agentRadius = c.radius;
        // At 0.1 the gap is eight cells wide; at the default of 0.3 it would be under three, and
        // rounding to cells could decide the result instead of the radius.
        s.cellSize = 0.1f;
        ASSERT_TRUE(nav.build(s));
        EXPECT_EQ(path(Vec3{0.0f, 0.0f, -4.0f}, Vec3{0.0f, 0.0f, 4.0f}), c.passes);
    }
}

TEST_F(Navigation, SlopesAndStepsFollowTheSettings) {
    floor();
    // A ramp of 30 degrees up to a platform 2 units high.
    Object& ramp = world.createObject("ramp");
    // The ramp is 4 long, so at 30 degrees it rises 4·sin 30° = 2 and covers 4·cos 30° ≈ 3.46 on
    // the ground. With its centre at height 1 and z = 3.732, its foot is at height 0 near z = 2.
    ramp.transform().setPosition(Vec3{0.0f, 1.0f, 2.0f + 1.732f});
    ramp.transform().setEulerAngles(Vec3{-30.0f, 0.0f, 0.0f});
    auto& r = ramp.addComponent<BoxCollider>();
    r.setSize(Vec3{3.0f, 0.1f, 4.0f});
    r.setNavigationWalkable(true);
    // The far end of the ramp's upper face, taken from the transform so that the platform is
    // placed against the real ramp. The check below catches a rotation of the wrong sign.
    const Vec3 top = ramp.transform().transformPoint(Vec3{0.0f, 0.05f, 2.0f});
    ASSERT_NEAR(top.y, 2.0f, 0.1f) << "the ramp rises along +z";
    // The platform begins 0.1 before the ramp's top end, so the two overlap and leave no slit.
    box(Vec3{0.0f, 1.0f, top.z + 1.4f}, Vec3{6.0f, 2.0f, 3.0f}, true);
    struct Case {
        float maxSlope;
        bool reachesTop;
    };
    // The 30 degree ramp lies between the two limits, so only the first agent may climb it.
    for (Case c : {Case{45.0f, true}, Case{20.0f, false}}) {
        SCOPED_TRACE(c.maxSlope);
        NavMeshSettings s;
        s.agentMaxSlope = c.maxSlope;
        ASSERT_TRUE(nav.build(s));
        EXPECT_EQ(path(Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f, 2.0f, top.z + 1.5f}), c.reachesTop);
    }
}

TEST_F(Navigation, MeshGroundWorksWithEitherWinding) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        // A separate scene for each winding, so the ground of the first pass cannot carry a path
        // in the second.
        NavScene s;
        Object& o = s.world.createObject("ground");
        auto& mesh = o.addComponent<MeshCollider>();
        // Two triangles share the diagonal from 0 to 2. In this order their normals point up;
        // swapping the last two indices of each turns them down.
        std::vector<int> idx = {0, 1, 2, 0, 2, 3};
        if (flipped)
            idx = {0, 2, 1, 0, 3, 2};
        ASSERT_TRUE(mesh.setMesh({{-8, 0, -8}, {-8, 0, 8}, {8, 0, 8}, {8, 0, -8}}, idx));
        mesh.setNavigationWalkable(true);
        ASSERT_TRUE(s.nav.build(NavMeshSettings{}));
        EXPECT_TRUE(s.path(Vec3{-5.0f, 0.0f, -5.0f}, Vec3{5.0f, 0.0f, 5.0f}));
    }
}

TEST_F(Navigation, MovingBodiesAndTriggersAreNoObstacles) {
    floor();
    BoxCollider& zone = box(Vec3{0.0f, 1.0f, 0.0f}, Vec3{20.0f, 2.0f, 0.5f}, false);
    // Both boxes span the full width of the floor, so if either counted as an obstacle there would
    // be no path from z = -4 to z = 4.
    zone.setIsTrigger(true);
    BoxCollider& crate = box(Vec3{0.0f, 1.0f, 2.0f}, Vec3{20.0f, 2.0f, 0.5f}, false);
    crate.object().addComponent<Rigidbody>();
    ASSERT_TRUE(nav.build(NavMeshSettings{}));
    ASSERT_TRUE(path(Vec3{0.0f, 0.0f, -4.0f}, Vec3{0.0f, 0.0f, 4.0f}));
    EXPECT_EQ(corners.size(), 2u);
}

TEST_F(Navigation, BadSettingsOrNothingWalkableBuildNoMesh) {
    EXPECT_FALSE(nav.build(NavMeshSettings{}));
    EXPECT_FALSE(nav.hasNavMesh());
    EXPECT_TRUE(world.log().contains("no enabled collider is marked walkable"));
    EXPECT_FALSE(path(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}));
    floor();
    ASSERT_TRUE(nav.build(NavMeshSettings{}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each entry spoils one field and leaves the others at their defaults. The last cell size is
    // positive and still refused, so a check of the sign alone is not enough.
    const NavMeshSettings bad[] = {
        {.cellSize = 0.0f},    {.cellHeight = -1.0f},    {.agentRadius = nan}, {.agentHeight = 0.0f},
        {.agentClimb = -0.1f}, {.agentMaxSlope = 91.0f}, {.cellSize = 0.001f},
    };
    for (const NavMeshSettings& s : bad) {
        // Cleared on each pass, so the message found must come from this build.
        world.log().clearLines();
        EXPECT_FALSE(nav.build(s));
        EXPECT_TRUE(world.log().contains("the previous mesh stays"));
        EXPECT_TRUE(nav.hasNavMesh());
        // The default of the good build is still reported: a refused build leaves the settings
        // alone as well as the mesh.
        EXPECT_EQ(nav.settings().cellSize, 0.3f);
    }
    EXPECT_TRUE(path(Vec3{-3.0f, 0.0f, 0.0f}, Vec3{3.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(path(Vec3{nan}, Vec3{3.0f, 0.0f, 0.0f}));
}

TEST_F(Navigation, SurfaceInALoadedSceneBuildsOnceTheSceneIsComplete) {
    world.scenes().registerScene("Level", [this](World& w) {
        Object& surface = w.createObject("navigation");
        NavMeshSettings s;
        s.agentRadius = 0.3f;
        surface.addComponent<NavMeshSurface>().settings = s;
        floor(); // created after the surface, in the same scene
    });
    ASSERT_TRUE(world.scenes().loadNow("Level"));
    // hasNavMesh() only reports. The path query below is what triggers the waiting build, so these
    // two checks cannot change places.
    EXPECT_FALSE(nav.hasNavMesh()) << "waits for the scene";
    EXPECT_TRUE(path(Vec3{-3.0f, 0.0f, 0.0f}, Vec3{3.0f, 0.0f, 0.0f})) << "the first query builds it";
    EXPECT_EQ(nav.settings().agentRadius, 0.3f);
    world.scenes().registerScene("Empty", [](World&) {});
    ASSERT_TRUE(world.scenes().loadNow("Empty"));
    EXPECT_FALSE(nav.hasNavMesh()) << "leaves with its scene";
}

TEST_F(Navigation, LargeMapsAreTiled) {
    // At the default cell size of 0.3 this floor is 400 cells along each side.
    box(Vec3{0.0f, -0.5f, 0.0f}, Vec3{120.0f, 1.0f, 120.0f}, true);
    box(Vec3{0.0f, 1.0f, 0.0f}, Vec3{100.0f, 2.0f, 1.0f}, false);
    ASSERT_TRUE(nav.build(NavMeshSettings{}));
    // The straight line between these corners passes through the wall at the origin, so the path
    // has to use one of the 10-unit openings beyond x = ±50.
    ASSERT_TRUE(path(Vec3{-55.0f, 0.0f, -55.0f}, Vec3{55.0f, 0.0f, 55.0f}));
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_FALSE(crossesBox(corners[i - 1], corners[i], Vec2{-50.0f, -0.5f}, Vec2{50.0f, 0.5f}));
}

} // namespace
