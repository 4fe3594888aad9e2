// The explorer's sensing and steering, on a drone that does not fly: a "puppet" that moves
// toward its target point without physics, so every step is exact and fast.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/sim/maze/maze_scene.h"
#include "content/sim/sim_content.h"
#include "maze/maze_explorer.h"
#include "maze_fixtures.h"
#include "platform/core/runner.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "sim/single_point.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"

using engine::Vec3;
using Node = mazeExplorer::Node;

namespace {

/// Flies like a drone that closes a fixed share of its distance to the target point every
/// second (a lag of 2 units at the explorer's 2 units per second), exactly and fast; or stays
/// where it is while `frozen`.
struct Puppet : engine::Component {
    engine::Ref<mazeExplorer> explorer;
    bool frozen = false;
    float gain = 1.0f; // per second
    void lateUpdate() override {
        mazeExplorer* e = explorer.get();
        if (e == nullptr || frozen)
            return;
        const Vec3 p = transform().position();
        const Vec3 goal = e->getSinglePointPosition();
        transform().setPosition(p + (goal - p) * std::min(1.0f, gain * time().deltaTime()));
    }
};

struct ExplorerWorld : ::testing::Test {
    engine::World world{mazetest::quietSettings()};
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    dataCollector* collector = nullptr;

    ExplorerWorld() {
        engine::Object& holder = world.createObject("dataCollector");
        holder.setTag("dataCollector");
        collector = &holder.addComponent<dataCollector>();
    }
    void addWall(Vec3 center, Vec3 size) {
        engine::Object& w = world.createObject("wall");
        w.setTag("Wall");
        w.transform().setPosition(center);
        w.addComponent<engine::BoxCollider>().setSize(size);
    }
    /// A square room with inner faces `half` units from `c`, walls 1 thick and 6 high.
    void addRoom(Vec3 c, float half) {
        const float len = 2.0f * half + 2.0f;
        addWall(c + Vec3(half + 0.5f, 0, 0), {1.0f, 6.0f, len});
        addWall(c - Vec3(half + 0.5f, 0, 0), {1.0f, 6.0f, len});
        addWall(c + Vec3(0, 0, half + 0.5f), {len, 6.0f, 1.0f});
        addWall(c - Vec3(0, 0, half + 0.5f), {len, 6.0f, 1.0f});
    }
    /// Two rooms of 16 x 32 side by side, joined by a door 12 wide at the +z end of the wall
    /// between them: from most of the first room the second is out of sight.
    void addTwoRooms() {
        addRoom(Vec3(0, 2, 0), 16.0f);
        addWall({0.0f, 2.0f, -6.25f}, {1.0f, 6.0f, 21.5f});
    }
    static constexpr Vec3 kStart{-8.0f, 2.0f, -8.0f};
    mazeExplorer& addDrone(Vec3 at, float rayReach = 50.0f) {
        engine::World::BuildScope scope(world);
        engine::Object& d = world.createObject("drone");
        d.transform().setPosition(at);
        d.addComponent<WaypointProgressTracker>();
        mazeExplorer& e = d.addComponent<mazeExplorer>();
        e.baseWaypointCircuit = mazeCircuitTemplate();
        e.singlePointObject = singlePointTemplate();
        e.doNotSpawnAnything = true;
        e.raycastDistance = rayReach;
        d.addComponent<Puppet>().explorer = &e;
        return e;
    }
    static Puppet& puppetOf(mazeExplorer& e) { return *e.getComponent<Puppet>(); }
    Vec3 pointOf(const mazeExplorer& e) const { return e.getSinglePointPosition(); }
};

TEST_F(ExplorerWorld, FirstFiveSecondsHoldBesideTheDroneAndIgnoreTheKeyboard) {
    addTwoRooms();
    mazeExplorer& e = addDrone(kStart);
    puppetOf(e).frozen = true;
    singlePoint* point = e.getUsedSinglePoint();
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(e.getTracker() != nullptr);
    EXPECT_EQ(e.getTracker()->waypoint.get(), point) << "the tracker follows the point";
    EXPECT_EQ(point->transform().position(), kStart + Vec3(0.0f, 3.0f, 0.0f))
        << "made 3 units above the drone";

    runner.frames(1);
    EXPECT_EQ(e.getTicket(), 0);
    EXPECT_FALSE(point->moveBackToHomeDuringIdle);
    EXPECT_FLOAT_EQ(point->distance, 1000.0f);
    world.input().queueKeyDown(engine::Key::UpArrow); // held all along: the point must not move
    int frames = 1;
    for (; world.time().time() < 4.95; ++frames) {
        EXPECT_FALSE(point->acceptCommands);
        EXPECT_EQ(pointOf(e), e.transform().position() + Vec3(-0.25f, 0.0f, 0.0f)) << "frame " << frames;
        EXPECT_FALSE(e.isFollowingPath());
        runner.frames(1);
        if (frames == 14) {
            EXPECT_EQ(e.sensingSteps(), 0) << "the first sensing step comes at 0.25 s";
        }
        if (frames == 16) {
            EXPECT_EQ(e.sensingSteps(), 1);
        }
    }
    EXPECT_EQ(e.sensingSteps(), 10);
    puppetOf(e).frozen = false;
    runner.gameSeconds(0.2);
    EXPECT_TRUE(e.isFollowingPath()) << "planned once the five seconds are over";
}

TEST_F(ExplorerWorld, RayThatHitsAtThreeTenthsMarksTheDronesOwnCellAsWall) {
    addWall({0.8f, 2.0f, 0.0f}, {1.0f, 6.0f, 4.0f}); // near face at x = 0.3
    mazeExplorer& e = addDrone({0.0f, 2.0f, 0.0f});
    runner.frames(1);
    ASSERT_TRUE(collector->isInitialized());
    const auto& grid = *collector->data;
    e.raycast({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(grid.getValue(Vec3(0.0f, 0.0f, 0.0f)), dataCollector::kWall);
    EXPECT_EQ(grid.freeCells(), 0);
    EXPECT_EQ(grid.wallCells(), 1);
    EXPECT_EQ(collector->data->getDirtyValuesList().front(), (dataCollector::indx{500, 500}));
}

TEST_F(ExplorerWorld, RayThatHitsNothingMarksFreeCellsShortOfItsEnd) {
    mazeExplorer& e = addDrone({0.0f, 2.0f, 0.0f});
    runner.frames(1);
    const auto& grid = *collector->data;
    e.raycast({0.0f, 0.0f, -1.0f});
    // Every cell from the drone's to the one before the end, 50 units away.
    for (int z = 401; z <= 500; ++z)
        EXPECT_EQ(grid.getValue(500, z), dataCollector::kFree) << z;
    EXPECT_EQ(grid.getValue(500, 400), dataCollector::kUnseen) << "the end cell stays unmarked";
    EXPECT_EQ(grid.freeCells(), 100);
    EXPECT_EQ(grid.wallCells(), 0);
}

TEST_F(ExplorerWorld, RaysLookPastTheLayersTheyAreNotToSense) {
    // Another drone's body 3 units away, on a layer of its own.
    engine::Object& other = world.createObject("other drone");
    other.setLayer(8);
    other.transform().setPosition({3.0f, 2.0f, 0.0f});
    other.addComponent<engine::BoxCollider>().setSize({1.2f, 0.2f, 1.2f});
    mazeExplorer& e = addDrone({0.0f, 2.0f, 0.0f});
    runner.frames(1);
    const auto& grid = *collector->data;
    e.raycast({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(grid.getValue(Vec3(2.4f, 0, 0)), dataCollector::kWall) << "all layers: the body is a wall";
    e.sensedLayers = ~(1u << 8);
    other.transform().setPosition({0.0f, 2.0f, 3.0f});
    world.service<engine::PhysicsWorld>().syncTransforms();
    e.raycast({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(grid.getValue(Vec3(0, 0, 2.4f)), dataCollector::kFree);
    EXPECT_EQ(grid.wallCells(), 1);
}

TEST_F(ExplorerWorld, OneSensingStepCastsThreeHundredFifteenRays) {
    int rays = 0;
    for (float a = 0.0f; a < 6.2831855f; a += 0.02f)
        ++rays;
    EXPECT_EQ(rays, mazeExplorer::kRaysPerStep);
    // In a closed round of walls every ray ends on a wall, so walls are found all around.
    addRoom(Vec3(0, 2, 0), 6.0f);
    mazeExplorer& e = addDrone({0.0f, 2.0f, 0.0f});
    runner.frames(1);
    e.castRays();
    EXPECT_GT(collector->data->wallCells(), 60);
    EXPECT_EQ(collector->data->getValue(Vec3(6.2f, 0, 0)), dataCollector::kWall);
    EXPECT_EQ(collector->data->getValue(Vec3(0, 0, -6.2f)), dataCollector::kWall);
}

TEST_F(ExplorerWorld, OnlyTheNearestNodeOnTheFrontierMeansRetryingEveryFifthOfASecond) {
    // Rays of 2 units never show a candidate's whole square: the root stays on the frontier
    // and is its own nearest destination.
    mazeExplorer& e = addDrone({0.0f, 2.0f, 0.0f}, 2.0f);
    puppetOf(e).frozen = true;
    runner.gameSeconds(5.0);
    int retries = 0;
    float last = e.holdingTimeLeft();
    for (int f = 0; f < 60; ++f) {
        runner.frames(1);
        if (e.holdingTimeLeft() > last) {
            ++retries;
            EXPECT_NEAR(e.holdingTimeLeft(), 0.2f, 0.02f);
        }
        last = e.holdingTimeLeft();
        EXPECT_FALSE(e.isFollowingPath());
    }
    EXPECT_GE(retries, 4);
    EXPECT_LE(retries, 5);
    ASSERT_NE(e.graph(), nullptr);
    EXPECT_EQ(e.graph()->getAllNodes().size(), 1u);
    // Once the rays reach far enough the root retires, nodes grow and a path is planned.
    e.raycastDistance = 50.0f;
    puppetOf(e).frozen = false;
    ASSERT_TRUE(runner.until([&] { return e.isFollowingPath(); }, 60));
    EXPECT_FALSE(e.graph()->getRoot().isActive());
}

TEST_F(ExplorerWorld, ReachingTheLastNodeHoldsOneSecondAndALaggingDroneMakesThePointWait) {
    addTwoRooms();
    mazeExplorer& e = addDrone(kStart);
    runner.gameSeconds(5.1);
    ASSERT_TRUE(e.isFollowingPath());

    // The drone stays behind: the point moves at 2 units per second until it is 5 away.
    puppetOf(e).frozen = true;
    const Vec3 drone = e.transform().position();
    Vec3 before = pointOf(e);
    for (int f = 0; f < 240 && e.isFollowingPath(); ++f) {
        runner.frames(1);
        const Vec3 now = pointOf(e);
        EXPECT_LE(glm::distance(before, now), 2.0f / 60.0f + 1e-4f);
        EXPECT_LT(glm::distance(drone, now), 5.0f + 2.0f / 60.0f + 1e-4f);
        before = now;
    }
    // Caught up, the drone flies on. Every end of following holds for a second: on reaching
    // the last node of a path, and when the final destination retired on the way. Short rays
    // keep the destination on the frontier until the drone is there.
    e.raycastDistance = 3.0f;
    puppetOf(e).frozen = false;
    bool sawArrival = false;
    for (int f = 0; f < 60 * 120 && !sawArrival; ++f) {
        const bool following = e.isFollowingPath();
        runner.frames(1);
        if (following && !e.isFollowingPath()) {
            EXPECT_NEAR(e.holdingTimeLeft(), 1.0f, 1e-6f);
            const Node* last = e.getActualDestination();
            ASSERT_NE(last, nullptr);
            sawArrival =
                e.getPath().empty() && glm::distance(e.transform().position(), last->getCenter()) < 1.0f;
        }
    }
    ASSERT_TRUE(sawArrival);
    runner.gameSeconds(0.95);
    EXPECT_FALSE(e.isFollowingPath()) << "held for that second";
}

TEST_F(ExplorerWorld, ADroneAwayFromItsStartNodeFliesThereFirst) {
    addTwoRooms();
    mazeExplorer& e = addDrone(kStart);
    puppetOf(e).frozen = true;
    runner.gameSeconds(4.9);
    // Moved off the root before the first planning: the path is joined to the root, and the
    // drone is not on it.
    e.transform().setPosition(kStart + Vec3(2.0f, 0.0f, 1.5f));
    runner.gameSeconds(0.2);
    ASSERT_TRUE(e.isFollowingPath());
    EXPECT_EQ(e.getActualDestination(), &e.graph()->getRoot());
    EXPECT_FALSE(e.getPath().empty());
    EXPECT_EQ(e.getPath().front()->getPredecessor(), &e.graph()->getRoot());
}

TEST_F(ExplorerWorld, TwoRoomsAreExploredToTheEndAndThenSensingStops) {
    addTwoRooms();
    mazeExplorer& e = addDrone(kStart);
    ASSERT_TRUE(runner.until([&] { return e.isFinished(); }, 60 * 300));
    ASSERT_NE(e.graph(), nullptr);
    EXPECT_TRUE(e.graph()->getActiveNodes().empty());
    EXPECT_GT(e.graph()->getAllNodes().size(), 15u);
    const auto& all = e.graph()->getAllNodes();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Node* n) { return n->getCenter().x > 4.0f; }))
        << "the graph grew through the door";
    // The floor of both rooms is known, but for strips along the walls that the drone only
    // saw at a grazing angle.
    const auto& grid = *collector->data;
    int seen = 0, floor = 0;
    for (float x = -15.75f; x < 16.0f; x += 0.5f)
        for (float z = -15.75f; z < 16.0f; z += 0.5f) {
            if (std::fabs(x) < 0.75f && z < 4.0f)
                continue; // the wall between the rooms
            ++floor;
            seen += grid.getValue(Vec3(x, 0.0f, z)) != dataCollector::kUnseen ? 1 : 0;
        }
    EXPECT_GE(double(seen) / floor, 0.95);
    const int steps = e.sensingSteps();
    const Vec3 point = pointOf(e);
    // Done, the drone settles low, out of the way of drones still exploring.
    EXPECT_LT(point.y, kStart.y - 2.0f);
    runner.gameSeconds(2.0);
    EXPECT_EQ(e.sensingSteps(), steps) << "finished is final";
    EXPECT_EQ(pointOf(e), point);
}

// A drone that stays put in the door between two rooms: the explorer of the first room never
// takes its point into the clearance of the other and, held up, gives way (it has the higher
// ticket); once the door is free, both explore to the end.
TEST_F(ExplorerWorld, ADroneKeepsItsClearanceFromAnotherAndGivesWay) {
    addTwoRooms();
    mazeExplorer& stuck = addDrone({0.0f, 2.0f, 10.0f}, 8.0f); // registers first: ticket 0
    puppetOf(stuck).frozen = true;
    runner.frames(1);
    mazeExplorer& e = addDrone(kStart);
    auto flat = [](Vec3 a, Vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); };
    float closest = 1e9f;
    bool gaveWay = false;
    runner.until(
        [&] {
            if (e.isFollowingPath() || e.isBackingOff())
                closest = std::min(closest, flat(pointOf(e), stuck.transform().position()));
            gaveWay = gaveWay || e.isBackingOff();
            return false;
        },
        60 * 120);
    EXPECT_GE(closest, mazeExplorer::kDroneClearance - 0.05f);
    EXPECT_TRUE(gaveWay);
    EXPECT_FALSE(e.isFinished()) << "the second room is behind the door";
    puppetOf(stuck).frozen = false;
    EXPECT_TRUE(runner.until([&] { return e.isFinished() && stuck.isFinished(); }, 60 * 600));
}

TEST_F(ExplorerWorld, TouchingAWallBacksOffToTheLastClearNode) {
    addTwoRooms();
    mazeExplorer& e = addDrone(kStart);
    ASSERT_TRUE(runner.until([&] { return e.isFollowingPath() && e.getPath().size() < 100; }, 60 * 30));
    // Let it reach a node or two, then say it touched the wall toward +x.
    ASSERT_TRUE(runner.until(
        [&] { return e.getActualNode() != nullptr && e.getActualNode() != &e.graph()->getRoot(); }, 60 * 30));
    runner.frames(20);
    const Vec3 here = e.transform().position();
    engine::Object& wall = *world.find("wall");
    engine::Collision ground;
    ground.object = &wall;
    ground.contacts.push_back({here, Vec3(0, 1, 0), -0.01f, nullptr, nullptr});
    e.onCollisionEnter(ground);
    EXPECT_FALSE(e.isBackingOff()) << "a touch from below is the ground's";
    engine::Collision side = ground;
    side.contacts.front().normal = Vec3(-1, 0, 0);
    e.onCollisionEnter(side);
    ASSERT_TRUE(e.isBackingOff());
    EXPECT_FALSE(e.isFollowingPath());
    EXPECT_EQ(e.wallTouches(), 1);
    EXPECT_EQ(pointOf(e), here) << "the way back starts from the drone, not from its point";
    ASSERT_TRUE(runner.until([&] { return !e.isBackingOff(); }, 60 * 10));
    // Back at a node it came by, in clear sight, with the touch behind it: it plans again.
    const auto& nodes = e.graph()->getAllNodes();
    const Vec3 back = e.transform().position();
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(),
                            [&](const Node* n) { return glm::distance(n->getCenter(), back) < 1.5f; }));
    EXPECT_LE(back.x, here.x + 1e-3f);
    EXPECT_TRUE(runner.until([&] { return e.isFollowingPath(); }, 60 * 5));
}

TEST_F(ExplorerWorld, MissingCollectorIsReportedAndTheDroneStaysIdle) {
    world.destroy(collector->object());
    runner.frames(1);
    mazeExplorer& e = addDrone({0.0f, 2.0f, 0.0f});
    runner.gameSeconds(1.0);
    EXPECT_TRUE(world.log().contains("no object tagged \"dataCollector\""));
    EXPECT_TRUE(e.isFinished());
    EXPECT_EQ(e.sensingSteps(), 0);
}

TEST_F(ExplorerWorld, SteeringInterfaceSwitchesTheTrackerAndDrivesThePoint) {
    mazeExplorer& e = addDrone({0.0f, 2.0f, 0.0f});
    puppetOf(e).frozen = true;
    runner.frames(1);
    WaypointProgressTracker& tracker = *e.getTracker();
    e.switchToCircuit();
    EXPECT_EQ(tracker.waypoint.get(), e.getUsedWaypoint());
    EXPECT_TRUE(tracker.needToRecalculateDistanceFromCircuit);
    EXPECT_FALSE(e.getUsedSinglePoint()->acceptCommands);
    e.switchToSinglePoint();
    EXPECT_EQ(tracker.waypoint.get(), e.getUsedSinglePoint());
    EXPECT_TRUE(e.getUsedSinglePoint()->acceptCommands);
    e.setSinglePointcommandResponsive(false);
    e.unlockSinglePoint();
    EXPECT_TRUE(e.getUsedSinglePoint()->moveBackToHomeDuringIdle);
    e.lockSinglePoint();
    EXPECT_FALSE(e.getUsedSinglePoint()->moveBackToHomeDuringIdle);
    e.setSinglePointPosition({4.0f, 2.0f, 1.0f});
    EXPECT_EQ(e.getSinglePointPosition(), Vec3(4.0f, 2.0f, 1.0f));
    EXPECT_FLOAT_EQ(e.getDistanceFromRoutePoint(),
                    glm::distance(Vec3(0.0f, 2.0f, 0.0f), Vec3(4.0f, 2.0f, 1.0f)));
    e.setDistanceOfPointToLookAt(12.0f);
    EXPECT_FLOAT_EQ(e.getUsedSinglePoint()->distance, 12.0f);
    e.setNrOfPointsInCircuit(3);
    EXPECT_EQ(e.getMaxDotsQty(), 3);
}

TEST_F(ExplorerWorld, CircuitKeepsTheFifteenNewestPoints) {
    mazeExplorer& e = addDrone({0.0f, 2.0f, 0.0f});
    runner.frames(1);
    ASSERT_NE(e.getUsedWaypoint(), nullptr);
    EXPECT_EQ(e.getActualDotsQty(), 2);
    for (int k = 0; k < 13; ++k)
        e.addPointToCircuit({float(k), 2.0f, 10.0f});
    EXPECT_EQ(e.getActualDotsQty(), 15);
    e.addPointToCircuit({20.0f, 2.0f, 20.0f});
    EXPECT_EQ(e.getActualDotsQty(), 15);
    runner.frames(1);
    const auto& points = e.getUsedWaypoint()->Waypoints();
    ASSERT_EQ(points.size(), 15u);
    EXPECT_EQ(points.front()->object().name(), "Waypoint 001");
    EXPECT_EQ(points.back()->object().name(), "Waypoint 015");
    EXPECT_EQ(points.back()->position(), Vec3(20.0f, 2.0f, 20.0f));
    EXPECT_FALSE(e.hasDoneAllTheCircuit());
}

} // namespace
