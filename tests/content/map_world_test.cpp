// The maps' worlds as built from their layouts: solid where they should be, and every level's
// start, work site and talks on the navigation mesh and reachable from one another.
#include <algorithm>
#include <cmath>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "content/game/map_layout.h"
#include "content/game/map_world.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/visual/mesh_renderer.h"

using namespace content;
using engine::Vec2;
using engine::Vec3;

namespace {

// The process number keeps test runs going on at the same time apart. The tests within one process
// share the folder.
engine::WorldSettings quietWorld() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/tmp/farm-content-test-" + std::to_string(::getpid()));
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

// Layouts are flat, and their y is the world's z: (3, 5) becomes (3, kGroundHeight, 5).
Vec3 onGround(Vec2 at) {
    return {at.x, kGroundHeight, at.y};
}

// The parameter is an index into mapLayoutFiles(). Each test builds that map afresh, so what one
// test does to the world, such as stepping it, can't reach another.
class MapWorlds : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        const MapLayoutFile& file = mapLayoutFiles()[GetParam()];
        MapLayoutRead read = readMapLayout(file.text, file.name);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // `layout` and `built` being filled.
        ASSERT_TRUE(read.layout);
        layout = std::move(*read.layout);
        {
            // The inner block closes the build scope before the world takes its first step.
            engine::World::BuildScope scope(world);
            built = buildMapWorld(world, layout);
        }
        world.step(1.0f / 60.0f);
    }

    // On the mesh where it stands: the mesh keeps the widest vehicle's clearance from every
    // obstacle, so this also says nothing solid stands in the way.
    ::testing::AssertionResult onMesh(Vec2 at) {
        // Two limits apply: with no mesh within 1 m the point fails outright, and with mesh nearby
        // it may still be at most 0.25 m away. A start 0.4 m from the mesh is found, then refused
        // with its distance.
        Vec3 found;
        if (!world.service<engine::NavigationWorld>().samplePosition(onGround(at), 1.0f, found))
            return ::testing::AssertionFailure()
                   << "no navigation mesh near (" << at.x << ", " << at.y << ")";
        // Only x and z are compared, so a mesh lying slightly above or below the ground doesn't
        // count as being off it.
        const float off = glm::length(Vec2(found.x, found.z) - at);
        if (off > 0.25f)
            return ::testing::AssertionFailure() << "(" << at.x << ", " << at.y << ") is " << off
                                                 << " m off the mesh: too near something solid";
        return ::testing::AssertionSuccess();
    }

    // `built` holds pointers to objects of this world, so the world is declared first and
    // destroyed last.
    engine::World world{quietWorld()};
    MapLayout layout;
    MapWorld built;
};

} // namespace

TEST_P(MapWorlds, EveryLevelStartsAndTalksWhereItsPlayerFitsAndCanGo) {
    engine::NavigationWorld& nav = world.service<engine::NavigationWorld>();
    ASSERT_TRUE(nav.hasNavMesh());
    // The path queries need somewhere to put their corners, but only whether a way was found is
    // checked.
    std::vector<Vec3> corners;
    for (std::size_t l = 0; l < layout.levels.size(); ++l) {
        const LevelLayout& level = layout.levels[l];
        SCOPED_TRACE(layout.name + " level " + std::to_string(l + 1));
        EXPECT_TRUE(onMesh(level.spawn.at)) << "the start";
        EXPECT_TRUE(onMesh(level.site)) << "the site";
        EXPECT_TRUE(nav.calculatePath(onGround(level.spawn.at), onGround(level.site), corners)) << "the site";
        for (const TalkLayout& talk : level.talks) {
            EXPECT_TRUE(onMesh(talk.at)) << "a talk";
            // A way on the ground, for the drone too: the mesh also covers the floors inside
            // buildings, cut off from the rest, so a way is what says the place is outdoors.
            EXPECT_TRUE(nav.calculatePath(onGround(level.spawn.at), onGround(talk.at), corners))
                << "no way from the start to the talk at (" << talk.at.x << ", " << talk.at.y << ")";
        }
    }
}

TEST_P(MapWorlds, TheGroundHoldsAndTheFenceAndBuildingsStopWhatMoves) {
    engine::PhysicsWorld& physics = world.service<engine::PhysicsWorld>();
    // The ground is centred on the origin, so its edges lie at plus and minus these halves.
    const Vec2 half = layout.size * 0.5f;
    engine::RaycastHit hit;
    // From a height of 10 the ray can reach down to -10, well past the ground.
    EXPECT_TRUE(physics.raycast(Vec3(1.0f, 10.0f, 1.0f), Vec3(0, -1, 0), hit, 20.0f));
    EXPECT_NEAR(hit.point.y, kGroundHeight, 1e-3f);
    // Heading out over the edge anywhere, the fence stops the way before the ground ends.
    for (float along : {-0.8f, -0.3f, 0.1f, 0.6f})
        for (Vec3 out : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
            // Swapping x and z turns an outward direction into one along the edge: (1, 0, 0) gives
            // (0, 0, 1).
            const Vec3 side(out.z, 0.0f, out.x);
            // The dot products pick the half size along each axis. On a 200 by 100 map, heading +x
            // with `along` 0.6, the start is 100 - 8 = 92 out and 0.6 * 50 = 30 along, 1 m up:
            // (92, 1, 30).
            const Vec3 from = out * (glm::dot(Vec3(half.x, 0, half.y), glm::abs(out)) - 8.0f) +
                              side * along * glm::dot(Vec3(half.x, 0, half.y), glm::abs(side)) +
                              Vec3(0, 1, 0);
            // Starting 8 m inside the edge, a ray 8 m long ends at the edge itself, so any hit is
            // at or before it.
            EXPECT_TRUE(physics.raycast(from, out, hit, 8.0f)) << from.x << ", " << from.z;
        }
    // The ray comes down from 30 m above the ground. If the building were not solid it would go on
    // to the ground, and the height check would fail.
    for (const BuildingLayout& b : layout.buildings)
        EXPECT_TRUE(physics.raycast(onGround(b.place.at) + Vec3(0, 30, 0), Vec3(0, -1, 0), hit, 40.0f) &&
                    hit.point.y > 2.0f)
            << buildingKindName(b.kind) << " at " << b.place.at.x << ", " << b.place.at.y;
}

TEST_P(MapWorlds, TheFiveCropFieldsStandWhereTheLayoutPutsThem) {
    // Both lists are indexed by field type, so the same `t` names the same crop in each.
    for (int t = 0; t < kFieldTypes; ++t) {
        engine::Object* field = built.fields[static_cast<std::size_t>(t)];
        ASSERT_NE(field, nullptr) << t;
        const Vec2 at = layout.fields[static_cast<std::size_t>(t)].place.at;
        EXPECT_EQ(field->transform().position(), onGround(at)) << fieldTypeName(static_cast<FieldType>(t));
        EXPECT_TRUE(field->activeInHierarchy());
    }
}

TEST_P(MapWorlds, AWindmillsSailsTurnAtItsHubWhileTheBuildingsStandStill) {
    int number = 0;
    int windmills = 0;
    for (const BuildingLayout& b : layout.buildings) {
        // The number counts buildings of every kind, so it must go up before the others are
        // skipped: a windmill third in the layout is "Windmill 3".
        ++number;
        if (b.kind != BuildingKind::Windmill)
            continue;
        ++windmills;
        const std::string name = "Windmill " + std::to_string(number);
        SCOPED_TRACE(name);
        engine::Object* sails = world.find("Environment/Turning/" + name + " Sails/Sails");
        ASSERT_NE(sails, nullptr) << "kept out of the merged still meshes";
        const auto* look = sails->getComponent<engine::MeshRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(look->enabled());
        const Vec3 hub = sails->transform().position();
        EXPECT_GT(hub.y, 8.0f) << "up on the tower";
        EXPECT_LT(glm::length(Vec2(hub.x, hub.z) - b.place.at), 3.0f);
        const Vec3 up = sails->transform().up();
        // Sixty steps of a sixtieth make one second, so the angle measured below is also the speed
        // in degrees a second.
        for (int i = 0; i < 60; ++i)
            world.step(1.0f / 60.0f);
        EXPECT_EQ(sails->transform().position(), hub) << "turns about its hub";
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp. The angle has no sign, so either direction of turning passes.
        const float turned = std::acos(std::clamp(glm::dot(up, sails->transform().up()), -1.0f, 1.0f));
        EXPECT_NEAR(turned * engine::kRad2Deg, 60.0f, 5.0f) << "a sixth of a turn a second";
    }
    // With no windmill the loop has checked nothing, so the test reports itself skipped instead of
    // passed.
    if (windmills == 0)
        GTEST_SKIP() << layout.name << " has no windmill";
}

// These indices are written out by hand: a map added to mapLayoutFiles() is tested only once its
// index is here, and each must stay below the size of that list.
INSTANTIATE_TEST_SUITE_P(EveryMap, MapWorlds, ::testing::Values(0u, 1u, 2u));
