/*
 * Checks the routes a drone can follow: a closed circuit of waypoints and a single movable point,
 * plus the geometry that drops a point onto a line. The circuit tests build waypoint children,
 * then query the route by distance travelled, which wraps at the total length, and compare the
 * result with hand-worked positions or a brute-force walk. The single-point tests queue keys, step
 * the world and read back where the point went. Both fixtures own a world with captured logging,
 * so refusals can be checked through the log's text.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "platform/core/template.h"
#include "sim/single_point.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"
#include "sim_test_support.h"

using engine::Vec3;

namespace {

// Compares component by component, so tol bounds each axis and not the straight-line distance.
void expectNear(Vec3 a, Vec3 b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A circuit whose waypoints are children made before the circuit wakes, as a template builds it.
struct Circuit : ::testing::Test {
    engine::World world{simtest::quietSettings()};

    // Names missing from the list fall back to the index, so a test can pass points alone. The
    // returned reference belongs to the world and lives no longer than the fixture.
    WaypointCircuit& make(const std::vector<Vec3>& pts, std::vector<std::string> names = {}) {
        engine::World::BuildScope scope(world);
        engine::Object& root = world.createObject("Circuit");
        for (std::size_t k = 0; k < pts.size(); ++k) {
            // The fixed "00" gives three digits only for k below 10; k = 10 would become "Waypoint
            // 0010", which is not the form toStringOfXdigits gives.
            const std::string name = k < names.size() ? names[k] : "Waypoint 00" + std::to_string(k);
            engine::Object& w = world.createObject(name, &root);
            w.transform().setPosition(pts[k]);
        }
        WaypointCircuit& c = root.addComponent<WaypointCircuit>();
        c.waypointCircuitSinglePoint = engine::Template(
            "Marker", [](engine::World& w) -> engine::Object& { return w.createObject("Marker"); });
        return c;
    }
    // Sides of 10 and a perimeter of 40 put the waypoints at distances 0, 10, 20 and 30, which the
    // tests below rely on.
    std::vector<Vec3> square10{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
};

// Four waypoints give five entries: the first point is repeated at the end so that the closing
// side, from 30 to 40, is a segment like the others.
TEST_F(Circuit, CachesPositionsAndPathLengthsOfASquare) {
    WaypointCircuit& c = make(square10);
    EXPECT_EQ(c.numPoints, 4);
    EXPECT_EQ(c.distances, (std::vector<float>{0, 10, 20, 30, 40}));
    ASSERT_EQ(c.points.size(), 5u);
    EXPECT_EQ(c.points[4], square10[0]);
    EXPECT_EQ(c.editorVisualisationSubsteps, 40.0f);
    EXPECT_EQ(c.getTotalLengthOfCircuit(), 40.0f);
}

TEST_F(Circuit, RoutePositionsWrapAndPassThroughEveryWaypoint) {
    WaypointCircuit& c = make(square10);
    EXPECT_EQ(c.GetRoutePosition(0.0f), square10[0]);
    EXPECT_EQ(c.GetRoutePosition(40.0f), c.GetRoutePosition(0.0f));
    // Waypoint k lies at distance 10k, and an interpolating spline must meet it there, whatever it
    // does between corners.
    for (int k = 0; k < 4; ++k)
        expectNear(c.GetRoutePosition(10.0f * static_cast<float>(k)), square10[static_cast<std::size_t>(k)],
                   1e-5f, "waypoint " + std::to_string(k));
    expectNear(c.GetRoutePosition(-5.0f), c.GetRoutePosition(35.0f), 1e-4f, "negative distances wrap");
    expectNear(c.GetRoutePosition(85.0f), c.GetRoutePosition(5.0f), 1e-4f, "two laps on");
    // Halfway along the first side the spline bulges outwards (Catmull-Rom through the corners).
    expectNear(c.GetRoutePosition(5.0f), Vec3(5.0f, 0.0f, -1.25f), 1e-5f, "mid-segment");
    // The last query leaves its working values in the circuit, so these checks must directly
    // follow the call at 5. Distance 5 lies between waypoints 0 and 1, with 3 and 2 as outer
    // neighbours; i is 5 / 10. The weights (-1, 9, 9, -1) / 16 then give z = (-10 - 10) / 16 =
    // -1.25.
    EXPECT_EQ(c.p0n, 3);
    EXPECT_EQ(c.p1n, 0);
    EXPECT_EQ(c.p2n, 1);
    EXPECT_EQ(c.p3n, 2);
    EXPECT_FLOAT_EQ(c.i, 0.5f);
}

// Halfway along the side the bulge is at its widest, so the spline runs parallel to x there and
// the unit direction must be almost wholly x.
TEST_F(Circuit, RoutePointsPointAlongTheRoute) {
    WaypointCircuit& c = make(square10);
    const Waypoint::RoutePoint rp = c.GetRoutePoint(5.0f);
    EXPECT_NEAR(glm::length(rp.direction), 1.0f, 1e-5f);
    EXPECT_GT(rp.direction.x, 0.99f);
}

// The second object made is named 000, so the route has to start at its position, the origin, and
// not at the first one made.
TEST_F(Circuit, WaypointsFollowTheirNamesNotTheirOrderOfCreation) {
    WaypointCircuit& c =
        make({{10, 0, 0}, {0, 0, 0}, {0, 0, 10}}, {"Waypoint 001", "Waypoint 000", "Waypoint 002"});
    const auto& w = c.Waypoints();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0]->object().name(), "Waypoint 000");
    EXPECT_EQ(w[2]->object().name(), "Waypoint 002");
    EXPECT_EQ(c.GetRoutePosition(0.0f), Vec3(0, 0, 0));
}

// A candidate d is judged by the route position at d + 1, but d itself is returned. Waypoint 1
// lies at distance 10 and so answers 9; waypoint 3, at 30, answers 29 even when the query is 5
// units above it.
TEST_F(Circuit, TheNearestPointIsSampledOneUnitAhead) {
    WaypointCircuit& c = make(square10);
    EXPECT_EQ(c.getNearestPointTo(Vec3(10, 0, 0)), 9.0f);
    EXPECT_EQ(c.getNearestPointTo(Vec3(0, 5, 10)), 29.0f);
}

// The nearest-point search looks near its last answer first; whatever the path of the points
// asked about (along the route, off it, far away, jumping across the loop), it answers as a
// walk over every sample from d = 0 does, ties included.
TEST_F(Circuit, TheNearestPointSearchAnswersAsTheWholeWalkDoes) {
    WaypointCircuit& square = make({{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}});
    WaypointCircuit& odd =
        make({{0, 0, 0}, {40, 0, 0}, {5, 0, 4}, {3, 0, 25}, {-10, 0, 10}},
             {"Waypoint 000", "Waypoint 001", "Waypoint 002", "Waypoint 003", "Waypoint 004"});
    for (WaypointCircuit* c : {&square, &odd}) {
        const float length = c->getTotalLengthOfCircuit();
        const float step = length / c->editorVisualisationSubsteps;
        // The reference answer: a full scan with no memory of earlier queries. The strict
        // comparison keeps the smallest d among equal distances, which is the tie rule the search
        // has to match.
        auto whole = [&](Vec3 p) {
            float best = INFINITY, bestD = 0.0f;
            for (int k = 0;; ++k) {
                // Multiplying afresh keeps rounding from building up as repeated addition would.
                // It matters because the answers are compared for exact equality.
                const float d = static_cast<float>(k) * step;
                if (!(d < length))
                    break;
                const float m = glm::length(p - c->GetRoutePosition(d + 1.0f));
                if (m < best) {
                    best = m;
                    bestD = d;
                }
            }
            return bestD;
        };
        // The order of these points is part of the test: each search starts from the answer to the
        // one before, so sorting or shuffling them would exercise different paths.
        std::vector<Vec3> asked;
        // A drone going round twice, swaying up to 3 units off the route and 1 above it.
        for (float d = 0.0f; d < 2.0f * length; d += 0.37f) {
            const Vec3 on = c->GetRoutePosition(d);
            asked.push_back(on + Vec3(3.0f * std::sin(d * 0.7f), std::cos(d), 2.0f * std::cos(d * 0.3f)));
        }
        // Hops along the route of about a window's width, each landing near the route.
        for (const int hop : {7, 9, 11, 13, 17, 25})
            for (float d = 0.0f; d < length; d += static_cast<float>(hop) * step)
                asked.push_back(c->GetRoutePosition(d) + Vec3(0.4f, 0.2f, -0.3f));
        // Straying and coming back, far away, at the centre (many near ties), across the loop.
        for (const Vec3 p : {Vec3(15, 0, 15), Vec3(15, 30, 15), Vec3(200, 0, -50), Vec3(0.5f, 0, 0.5f),
                             Vec3(30, 0, 30), Vec3(-5, 0, 15), Vec3(29, 0, 1), Vec3(1, 0, 29)})
            for (int again = 0; again < 3; ++again)
                asked.push_back(p);
        for (const Vec3 p : asked)
            ASSERT_EQ(c->getNearestPointTo(p), whole(p))
                << "at (" << p.x << ", " << p.y << ", " << p.z << ")";
        // Also the two searches of pointsBetween, each near its own last answer.
        for (std::size_t k = 0; k + 3 < asked.size(); k += 3) {
            const std::vector<Vec3> got = c->pointsBetween(asked[k], asked[k + 3], 3);
            // An end that is not ahead of the start is moved one lap on, so travel is always
            // forwards. With three steps the first point lies a third of the way, and fmod brings
            // it back into the lap.
            const float b1 = whole(asked[k]), b2 = whole(asked[k + 3]);
            const float end = b2 > b1 ? b2 : b2 + length;
            ASSERT_EQ(got.front(), c->GetRoutePosition(std::fmod(b1 + (end - b1) / 3.0f, length)));
        }
    }
}

TEST_F(Circuit, PointsBetweenGoForwardAndPastTheEnd) {
    WaypointCircuit& c = make(square10);
    // From waypoint 0 (sampled as distance 39) to waypoint 1 (9): forwards across the seam.
    const std::vector<Vec3> pts = c.pointsBetween(Vec3(0, 0, 0), Vec3(10, 0, 0), 4);
    // Waypoint 0 answers 39 because 39 + 1 wraps to 0. The end, 9, becomes 49, so the step is (49
    // - 39) / 4 = 2.5. Points start one step after the start and run two steps past the end: 39 +
    // 2.5 = 41.5 up to 39 + 6 * 2.5 = 54.
    ASSERT_EQ(pts.size(), 6u);
    expectNear(pts[0], c.GetRoutePosition(41.5f), 1e-4f);
    expectNear(pts[5], c.GetRoutePosition(54.0f), 1e-4f); // beyond pt2's route point

    // The same point twice: a whole loop and a little more.
    const std::vector<Vec3> loop = c.pointsBetween(Vec3(10, 0, 0), Vec3(10, 0, 0), 4);
    // Equal ends give 9 to 49 and a step of 10, so the points lie at 19, 29, 39, 49, 59 and 69;
    // index 3 is back at 9 and index 5 at 29.
    ASSERT_EQ(loop.size(), 6u);
    expectNear(loop[0], c.GetRoutePosition(19.0f), 1e-4f);
    expectNear(loop[3], c.GetRoutePosition(9.0f), 1e-4f);
    expectNear(loop[5], c.GetRoutePosition(29.0f), 1e-4f);
}

// Two waypoints already form a loop, out and back, hence 20. New points take the next free
// numbers, and the cached length and positions must be right without a frame in between.
TEST_F(Circuit, AddedAndRemovedWaypointsReshapeTheRouteAtOnce) {
    WaypointCircuit& c = make({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(c.getTotalLengthOfCircuit(), 20.0f);
    c.addPointAtTheEndOfTheCircuit(Vec3(10, 0, 10));
    c.addPointAtTheEndOfTheCircuit(Vec3(0, 0, 10));
    EXPECT_EQ(c.actualChildrenIndx, 4);
    EXPECT_NE(c.transform().find("Waypoint 002"), nullptr);
    EXPECT_NE(c.transform().find("Waypoint 003"), nullptr);
    EXPECT_EQ(c.numPoints, 4);
    EXPECT_EQ(c.getTotalLengthOfCircuit(), 40.0f);
    EXPECT_EQ(c.getLength(), 40.0f);
    expectNear(c.GetRoutePosition(30.0f), Vec3(0, 0, 10), 1e-5f);

    // The lowest number counts as the oldest. Dropping it makes the former waypoint 1 the start of
    // the route, so distances measured earlier no longer mean the same place.
    c.cleanOldestWaypoint();
    EXPECT_EQ(c.minChildrenIndx, 1);
    EXPECT_EQ(c.numPoints, 3); // out of the route now, out of the scene at the end of the frame
    EXPECT_EQ(c.GetRoutePosition(0.0f), Vec3(10, 0, 0));
    EXPECT_NE(c.transform().find("Waypoint 000"), nullptr);
    world.step(0.02f);
    EXPECT_EQ(c.transform().find("Waypoint 000"), nullptr);
    EXPECT_EQ(c.transform().childCount(), 3);
}

// With children 000 to 003, number 007 finds nothing. The index still advances to 8, so a gap in
// the numbering cannot hold up later removals, and the route keeps its four points.
TEST_F(Circuit, RemovingAMissingWaypointIsReportedAndTheWindowMovesOn) {
    WaypointCircuit& c = make(square10);
    c.minChildrenIndx = 7;
    c.cleanOldestWaypoint();
    EXPECT_TRUE(world.log().contains("no waypoint \"Waypoint 007\""));
    EXPECT_EQ(c.minChildrenIndx, 8);
    EXPECT_EQ(c.numPoints, 4);
}

// A lone waypoint has length 0, and wrapping 12 by a length of 0 with fmod would give NaN. The
// position of that waypoint is the answer instead, with a message in the log.
TEST_F(Circuit, TooFewWaypointsGiveAnErrorNotACrash) {
    WaypointCircuit& c = make({{3, 4, 5}});
    EXPECT_EQ(c.getTotalLengthOfCircuit(), 0.0f);
    EXPECT_EQ(c.GetRoutePosition(12.0f), Vec3(3, 4, 5));
    EXPECT_EQ(c.getNearestPointTo(Vec3(0, 0, 0)), 0.0f);
    EXPECT_TRUE(world.log().contains("needs at least two waypoints"));
}

// Three is a minimum width: shorter numbers are padded with zeros, while 1234 keeps its four
// digits.
TEST_F(Circuit, NumbersInNamesHaveThreeDigits) {
    WaypointCircuit& c = make(square10);
    const std::pair<int, const char*> cases[] = {
        {0, "000"}, {7, "007"}, {42, "042"}, {999, "999"}, {1234, "1234"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(c.toStringOfXdigits(n), text) << n;
}

// Members are initialised in the order declared, and makePoint uses the world, so world has to
// stay first.
struct SinglePoint : ::testing::Test {
    engine::World world{simtest::quietSettings()};
    singlePoint& point = makePoint();
    engine::Object& home = world.createObject("Home");

    singlePoint& makePoint() {
        engine::Object& o = world.createObject("Point");
        o.transform().setPosition(Vec3(0, 10, 0));
        return o.addComponent<singlePoint>();
    }
    // Releases are queued after the step, so the keys are down for the whole 0.1 s frame and come
    // up when the next step handles its input.
    void frameWithKeys(std::initializer_list<engine::Key> keys) {
        for (engine::Key k : keys)
            world.input().queueKeyDown(k);
        world.step(0.1f);
        for (engine::Key k : keys)
            world.input().queueKeyUp(k);
    }
};

// Distance has no meaning here: 123 gives the same position as 0, the direction is zero and there
// is nothing between two points. Moving the reference point moves the object and the route
// together.
TEST_F(SinglePoint, IsARouteOfOnePoint) {
    world.step(0.02f);
    EXPECT_FALSE(point.isCircuit());
    EXPECT_EQ(point.GetRoutePosition(123.0f), Vec3(0, 10, 0));
    EXPECT_EQ(point.GetRoutePoint(5.0f).direction, Vec3(0.0f));
    EXPECT_EQ(point.getNearestPointTo(Vec3(4, 4, 4)), 0.0f);
    EXPECT_TRUE(point.pointsBetween(Vec3(0), Vec3(1), 5).empty());
    point.setReferencePoint(Vec3(1, 2, 3));
    EXPECT_EQ(point.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(point.GetRoutePosition(0.0f), Vec3(1, 2, 3));
}

// Of the three keys held, W alone takes effect: 0.5 up in 0.1 s, or 5 units per second, with no
// sideways part.
TEST_F(SinglePoint, VerticalKeysWinOverSidewaysAndForward) {
    point.acceptCommands = true;
    world.step(0.02f);
    const Vec3 before = point.transform().position();
    frameWithKeys({engine::Key::W, engine::Key::UpArrow, engine::Key::RightArrow});
    expectNear(point.transform().position() - before, Vec3(0, 0.5f, 0), 1e-5f);
    EXPECT_EQ(point.referencePoint, point.transform().position());
}

TEST_F(SinglePoint, ArrowsMoveRelativeToTheViewDirection) {
    point.acceptCommands = true;
    world.step(0.02f);
    // Called for its side effect, as it turns the object towards its look point; the result is not
    // needed.
    point.getLookingAtPoint(); // faces +x (angle 0)
    const Vec3 before = point.transform().position();
    frameWithKeys({engine::Key::UpArrow});
    expectNear(point.transform().position() - before, Vec3(0.5f, 0, 0), 1e-5f);
}

TEST_F(SinglePoint, IdleItDriftsHomeAtAQuarterOfItsStepWithoutOvershooting) {
    point.acceptCommands = true;
    point.setHome(engine::Ref<engine::Object>(&home));
    world.step(0.1f); // 1.25 units per second
    expectNear(point.transform().position(), Vec3(0, 10 - 0.125f, 0), 1e-5f);
    // At 0.125 a frame, 200 frames could cover 25 units while 9.875 remain. Exact equality at the
    // end shows that the last step is cut short and the point then stays put.
    for (int k = 0; k < 200; ++k)
        world.step(0.1f);
    EXPECT_EQ(point.transform().position(), Vec3(0.0f));

    point.moveBackToHomeDuringIdle = false;
    point.setReferencePoint(Vec3(3, 3, 3));
    world.step(0.1f);
    EXPECT_EQ(point.transform().position(), Vec3(3, 3, 3));
}

// Both a home and keys are given while acceptCommands keeps its default, so neither drifting nor
// steering may change anything.
TEST_F(SinglePoint, IgnoresKeysAndHomeUnlessItAcceptsCommands) {
    point.setHome(engine::Ref<engine::Object>(&home));
    world.step(0.02f);
    frameWithKeys({engine::Key::W, engine::Key::A});
    EXPECT_EQ(point.transform().position(), Vec3(0, 10, 0));
    EXPECT_EQ(point.angle, 0.0f);
}

TEST_F(SinglePoint, TurnsItsViewAndFacesItsLookPoint) {
    point.acceptCommands = true;
    world.step(0.02f);
    frameWithKeys({engine::Key::A});
    EXPECT_FLOAT_EQ(point.angle, 0.08f);
    frameWithKeys({engine::Key::D});
    EXPECT_NEAR(point.angle, 0.0f, 1e-7f);
    point.rotate(0);
    EXPECT_NEAR(point.angle, 0.0f, 1e-7f);

    engine::Object& marker = world.createObject("View");
    point.viewPoint = engine::Ref<engine::Object>(&marker);
    // The angle is in radians from +x towards +z, so a quarter turn puts the look point 8 units
    // along z. The marker is moved there and the point itself turned to face it.
    point.angle = engine::kPi / 2;
    const Vec3 look = point.getLookingAtPoint();
    expectNear(look, Vec3(0, 10, 8), 1e-5f);
    EXPECT_EQ(marker.transform().position(), look);
    expectNear(point.transform().forward(), Vec3(0, 0, 1), 1e-5f);
}

// Works in the ground plane and takes the height from the point. For the diagonal, (10, 0) drops
// onto (5, 5) and keeps its height of 2. The last two cases would divide by zero in a plain slope
// formula.
TEST(PerpendicularFoot, DropsOntoTheGroundLineAtThePointsHeight) {
    struct Case {
        Vec3 a, b, p, foot;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {3, 7, 4}, {3, 7, 0}},   // along x
        {{0, 0, 0}, {10, 5, 10}, {10, 2, 0}, {5, 2, 5}}, // diagonal; heights of the line ignored
        {{2, 0, 0}, {2, 0, 10}, {7, 1, 3}, {2, 1, 3}},   // along z: no finite slope
        {{4, 0, 4}, {4, 0, 4}, {0, 0, 0}, {4, 0, 0}},    // a line of one point (drone on its target)
    };
    for (const Case& c : cases)
        expectNear(WaypointProgressTracker::getPerpendicolarPoint(c.a, c.b, c.p), c.foot, 1e-5f);
}

} // namespace
