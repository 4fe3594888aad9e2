/*
 * Follows the tracker that steers a drone along a route, one 0.02 s frame at a time. A test
 * instantiates a circuit or single point, hands it to the tracker, steps the world and reads both
 * the tracker's progress and what it passed to the flight controller. Progress is a distance along
 * the route: it creeps forward as the drone passes it and is searched afresh when the drone is far
 * away. Expected positions are asked from the same route object, so they agree bit for bit where
 * equality is exact.
 */
#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "drone_fixture.h"
#include "sim/single_point.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"

using engine::Vec3;
using simtest::DroneWorld;

namespace {

// A drone held still by its tracker on a circuit or a point; the tracker runs every frame.
struct Tracking : ::testing::Test {
    DroneWorld d{Vec3(0, 10, 0)};
    // Refers into d, so d must be declared first.
    WaypointProgressTracker& tracker = d.get<WaypointProgressTracker>();

    // The points are offsets from at, which lets a test place a chosen part of the route at the
    // drone's start, (0, 10, 0).
    WaypointCircuit& circuit(const std::vector<Vec3>& pts, Vec3 at) {
        engine::Object& o = waypointCircuitTemplate(pts).instantiate(d.world, at, engine::quatIdentity());
        return *o.getComponent<WaypointCircuit>();
    }
    // The look-ahead after each frame, for `frames` frames of 0.02 s.
    std::vector<float> lookAheads(int frames) {
        std::vector<float> out;
        for (int k = 0; k < frames; ++k) {
            d.steps(1);
            out.push_back(tracker.lookAheadForTargetOffset);
        }
        return out;
    }
};

// A long loop whose sides are rows of evenly spaced waypoints: straight between the ends.
std::vector<Vec3> longLoop() {
    std::vector<Vec3> pts;
    for (int k = 0; k <= 40; ++k)
        pts.emplace_back(10.0f * static_cast<float>(k), 0.0f, 0.0f);
    for (int k = 40; k >= 0; --k)
        pts.emplace_back(10.0f * static_cast<float>(k), 0.0f, 60.0f);
    return pts;
}

TEST_F(Tracking, OnAStraightStretchTheLookAheadGrowsToTwelve) {
    // The shift of -100 puts the drone on the eleventh waypoint, 100 units from either the start
    // or its bend.
    WaypointCircuit& c = circuit(longLoop(), Vec3(-100, 10, 0));
    tracker.setWaypoint(&c);
    const std::vector<float> la = lookAheads(300);
    std::vector<std::size_t> changes; // frames whose adaptation moved the look-ahead
    for (std::size_t k = 1; k < la.size(); ++k)
        if (la[k] != la[k - 1]) {
            changes.push_back(k);
            // Quarters are exact in binary floating point, so the difference can be compared
            // without a tolerance.
            EXPECT_EQ(la[k] - la[k - 1], 0.25f) << "frame " << k;
        }
    // From 5 to 12 is 7 units, or 28 steps of 0.25. They need about 1 + 27 * 0.1 = 3.7 s, well
    // within the 6 s that 300 frames cover.
    ASSERT_EQ(changes.size(), 28u);                                 // 5 to 12 by quarters
    EXPECT_NEAR(static_cast<double>(changes[0]) * 0.02, 1.0, 0.05); // the first adaptation waits a second
    for (std::size_t k = 1; k < changes.size(); ++k)
        EXPECT_NEAR(static_cast<double>(changes[k] - changes[k - 1]) * 0.02, 0.1, 0.021); // then every 0.1 s
    EXPECT_EQ(*std::max_element(la.begin(), la.end()), 12.0f);
    EXPECT_EQ(la.back(), 12.0f);
    EXPECT_LE(tracker.overallDistanceFromTrajectory, tracker.maxDistFromCircuit);
}

// The square has sides of 3 and is centred on the drone, so even a short look-ahead reaches round
// a corner. The value falls from 5 to its floor of 3 and is still there at the end.
TEST_F(Tracking, OnATightCurveItShrinksToThree) {
    WaypointCircuit& c = circuit(squareCircuitPoints(3.0f), Vec3(-1.5f, 10, -1.5f));
    tracker.setWaypoint(&c);
    const std::vector<float> la = lookAheads(300);
    EXPECT_EQ(*std::min_element(la.begin(), la.end()), 3.0f);
    EXPECT_EQ(la.back(), 3.0f);
}

TEST_F(Tracking, TheControllerGetsTheRoutePointTheLookPointAndTheChaseMode) {
    WaypointCircuit& c = circuit(squareCircuitPoints(30.0f), Vec3(0, 10, 0));
    tracker.setWaypoint(&c);
    d.steps(5);
    // Kept because the chase target is placed from the progress as it stood before the frame,
    // while the route point and the look point use the progress after it.
    const float progressBefore = tracker.progressDistance;
    d.steps(1);
    const Vec3 drone = d.drone->transform().position();
    const Vec3 route = c.GetRoutePosition(tracker.progressDistance);
    EXPECT_EQ(d.dmc->getRoutePos(), route);
    EXPECT_FALSE(d.dmc->stayOnFixedPoint);
    // The look point is drawn back along the route by the drone's distance from it. The sum below
    // keeps its order of terms, since float addition in another order could break the exact
    // comparison.
    const float d2 = glm::length(drone - route);
    EXPECT_EQ(d.dmc->getLookingPoint(),
              c.GetRoutePosition(tracker.distanceOfPointToLookAt + tracker.progressDistance - d2));
    const Vec3 chase = d.dmc->target->transform().position();
    // Placed before the progress moved on this frame.
    EXPECT_NEAR(glm::length(chase - c.GetRoutePosition(progressBefore + tracker.lookAheadForTargetOffset)),
                0.0f, 1e-4f);
}

TEST_F(Tracking, FarFromItsProgressPointItSearchesTheNearestPointAgain) {
    WaypointCircuit& c = circuit(squareCircuitPoints(30.0f), Vec3(0, 10, 0));
    tracker.setWaypoint(&c);
    d.steps(3);
    EXPECT_GT(tracker.progressDistance, 110.0f); // below waypoint 0, at the end of the loop
    const Vec3 far(30, 10, 15);                  // halfway along the second side
    d.drone->transform().setPosition(far);
    d.steps(1); // more than 10 from the progress point: a search from scratch
    EXPECT_FALSE(tracker.needToRecalculateDistanceFromCircuit);
    // The target is 30 + 15 = 45 along the route, and the answer lies slightly before that because
    // the search samples one unit ahead. The bounds of 40 and 50 guard against both sides of this
    // equality being wrong together.
    EXPECT_EQ(tracker.progressDistance, c.getNearestPointTo(far));
    EXPECT_GT(tracker.progressDistance, 40.0f);
    EXPECT_LT(tracker.progressDistance, 50.0f);

    tracker.hasToRecalculateDistance(); // asked for from outside, as a route that grew
    d.drone->transform().setPosition(Vec3(15, 10, 0));
    d.steps(1);
    EXPECT_EQ(tracker.progressDistance, c.getNearestPointTo(Vec3(15, 10, 0)));
}

// The drone is put 4 units from the progress point, under the 10 that start a new search, so
// progress advances by half of that, 2 units, instead of jumping.
TEST_F(Tracking, PassingTheProgressPointMovesItOn) {
    WaypointCircuit& c = circuit(squareCircuitPoints(30.0f), Vec3(0, 10, 0));
    tracker.setWaypoint(&c);
    d.steps(2);
    const float before = tracker.progressDistance;
    const Vec3 ahead = c.GetRoutePosition(before) + Vec3(4, 0, 0);
    d.drone->transform().setPosition(ahead);
    d.steps(1);
    EXPECT_NEAR(tracker.progressDistance, before + 2.0f, 0.05f); // half the distance passed
}

// The route point and the chase target are the same place here, with no look-ahead. The look point
// is 8 units along x from it, for a view angle of 0, and the drone becomes the point's home.
TEST_F(Tracking, ASinglePointIsHandedOverAsItIs) {
    engine::Object& o = singlePointTemplate().instantiate(d.world, Vec3(5, 12, 5), engine::quatIdentity());
    singlePoint& p = *o.getComponent<singlePoint>();
    tracker.setWaypoint(&p);
    EXPECT_EQ(p.home.get(), d.drone);
    d.steps(2);
    EXPECT_EQ(d.dmc->getRoutePos(), Vec3(5, 12, 5));
    EXPECT_EQ(d.dmc->target->transform().position(), Vec3(5, 12, 5));
    EXPECT_TRUE(d.dmc->stayOnFixedPoint);
    EXPECT_EQ(d.dmc->getLookingPoint(), Vec3(13, 12, 5));
    EXPECT_EQ(tracker.getRoutePosition(), Vec3(5, 12, 5));
}

// Implements the whole Waypoint interface with empty answers. Its isCircuit is false, as for a
// single point, so that call alone cannot tell the two apart.
struct NotARoute : Waypoint {
    bool isCircuit() override { return false; }
    std::vector<Vec3> pointsBetween(Vec3, Vec3, int) override { return {}; }
    void pointsBetween(Vec3, Vec3, int, std::vector<Vec3>& out) override { out.clear(); }
    float getNearestPointTo(Vec3) override { return 0; }
    RoutePoint GetRoutePoint(float) override { return {}; }
    Vec3 GetRoutePosition(float) override { return {}; }
};

// A valid route is set first so that a refusal can be seen to leave it in place. The unknown kind
// is reported in the log; a null route also changes nothing.
TEST_F(Tracking, ARouteThatIsNeitherKindIsRefused) {
    engine::Object& o = singlePointTemplate().instantiate(d.world, Vec3(5, 12, 5), engine::quatIdentity());
    tracker.setWaypoint(o.getComponent<singlePoint>());
    NotARoute& bad = d.world.createObject("Odd").addComponent<NotARoute>();
    tracker.setWaypoint(&bad);
    EXPECT_TRUE(d.world.log().contains("neither a circuit nor a single point"));
    EXPECT_EQ(tracker.waypoint.get(), o.getComponent<singlePoint>());
    tracker.setWaypoint(nullptr);
    EXPECT_EQ(tracker.waypoint.get(), o.getComponent<singlePoint>());
}

} // namespace
