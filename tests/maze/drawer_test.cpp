// The map drawer, the node markers and the two maze props.
#include <memory>

#include <gtest/gtest.h>

#include "maze/data_drawer.h"
#include "maze/maze_explorer.h"
#include "maze/move_obstacle.h"
#include "maze/screen.h"
#include "maze_fixtures.h"
#include "platform/core/runner.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"

using engine::Vec3;
using indx = dataCollector::indx;

namespace {

// Checks how maze data becomes visible objects, by running headless worlds for a set number of
// frames or seconds. In the drawer tests a wall goes into the collector's matrix, waits in the
// dirty list, and becomes a brick under the container once the drawer's first pass has come, after
// one second. The node test needs no runner: it builds a graph on a grid already filled with free
// cells and inspects markers, lines and materials after one expansion. The last test steps two
// time-driven props.
engine::Template plain(const char* name) {
    // The lambda captures the pointer, not the text, so the name must outlive the template. The
    // callers here pass string literals, which do.
    return engine::Template(name,
                            [name](engine::World& w) -> engine::Object& { return w.createObject(name); });
}

bool near(Vec3 a, Vec3 b) {
    return glm::distance(a, b) < 1e-4f;
}

// The scope in the constructor stays open until the containers, templates and the collector's link
// to the drawer are all set. A test can therefore run frames at once.
struct DrawerWorld : ::testing::Test {
    engine::World world{mazetest::quietSettings()};
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    // Off the world origin and different in x and z, so a missing offset or swapped axes would
    // change the expected positions. It also keeps the map's corner distinct from the origin,
    // where unused pins rest.
    const Vec3 p0{10.0f, 0.0f, 20.0f};
    dataCollector* collector = nullptr;
    dataDrawer* drawer = nullptr;
    engine::Object* bricks = nullptr;
    engine::Object* pins = nullptr;

    DrawerWorld() {
        engine::World::BuildScope scope(world);
        engine::Object& holder = world.createObject("dataCollector");
        holder.setTag("dataCollector");
        holder.transform().setPosition(p0);
        bricks = &world.createObject("wallspinscontainer", &holder);
        pins = &world.createObject("dronepinscontainer", &holder);
        collector = &holder.addComponent<dataCollector>();
        drawer = &holder.addComponent<dataDrawer>();
        drawer->wallObject = plain("Brick");
        drawer->dronePin = plain("Pin");
        collector->dW = drawer;
    }
};

TEST_F(DrawerWorld, FrameAndPinsAreLaidOutAtStart) {
    runner.frames(1);
    const auto* frame = drawer->object().getComponent<engine::LineRenderer>();
    ASSERT_NE(frame, nullptr);
    // Four corners plus the first one again, which closes the square.
    ASSERT_EQ(frame->positionCount(), 5);
    const Vec3 expected[5] = {p0, p0 + Vec3(200, 0, 0), p0 + Vec3(200, 0, 200), p0 + Vec3(0, 0, 200), p0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame->position(i), expected[i]) << i;
    ASSERT_EQ(pins->transform().childCount(), 10);
    for (int t = 0; t < 10; ++t) {
        // This is a world position: unused pins rest at the world origin, not at the map's corner,
        // although their container hangs under the holder.
        EXPECT_EQ(drawer->pin(t)->transform().position(), Vec3(0.0f));
        EXPECT_LT(engine::quatAngle(drawer->pin(t)->transform().rotation(),
                                    engine::quatAngleAxis(90.0f, engine::axis::right)),
                  0.01f);
    }
}

TEST_F(DrawerWorld, TwentyFiveNewWallsAppearOverThreeFramesAndOnlyRegisteredPinsMove) {
    collector->initialize({0.0f, 2.0f, 0.0f});
    runner.gameSeconds(1.05); // the first pass comes after a second
    // The walls are one unit apart, which is two cells of 0.5, so no two share a cell and the
    // dirty list holds exactly 25 entries.
    for (int k = 0; k < 25; ++k)
        collector->addDataToTheMatrix({1.0f + float(k), 0.0f, -3.0f}, dataCollector::kWall);
    ASSERT_EQ(collector->data->getDirtyValuesList().size(), 25u);
    // Each frame draws at most ten dirty cells: 10, 20, then the last 5. The fourth frame shows
    // that drained cells are not drawn again.
    const int expected[] = {10, 20, 25, 25};
    for (int n : expected) {
        runner.frames(1);
        EXPECT_EQ(drawer->nrOfBricks, n);
        EXPECT_EQ(bricks->transform().childCount(), n);
    }
    EXPECT_TRUE(collector->data->getDirtyValuesList().empty());
    // The first brick stands for the first wall found, lying flat.
    const engine::Transform& first = bricks->transform().child(0);
    EXPECT_TRUE(
        near(first.position(), drawer->mapPositionOf(collector->data->v3ToIndx({1.0f, 0.0f, -3.0f}))));
    EXPECT_LT(engine::quatAngle(first.rotation(), engine::quatAngleAxis(90.0f, engine::axis::right)), 0.01f);

    EXPECT_TRUE(near(drawer->pin(0)->transform().position(), p0 + Vec3(100.0f, 0.0f, 100.0f)));
    collector->updatePosition(0, {25.0f, 2.0f, 50.0f});
    runner.frames(1);
    // From the reference at x 0, z 0, 25 units are 50 cells and 50 units are 100, giving cell
    // {550, 600}. At 0.2 map units a cell, the pin lands at p0 + (110, 0, 120).
    EXPECT_TRUE(near(drawer->pin(0)->transform().position(), drawer->mapPositionOf({550, 600})));
    for (int t = 1; t < 10; ++t)
        EXPECT_EQ(drawer->pin(t)->transform().position(), Vec3(0.0f))
            << "pin " << t << " stays at the origin";
}

TEST_F(DrawerWorld, ReferenceCellIsDrawnAtTheMiddleOfTheMap) {
    EXPECT_TRUE(near(drawer->mapPositionOf({500, 500}), p0 + Vec3(100.0f, 0.0f, 100.0f)));
    EXPECT_TRUE(near(drawer->mapPositionOf({0, 0}), p0));
    EXPECT_TRUE(near(drawer->mapPositionOf({1000, 250}), p0 + Vec3(200.0f, 0.0f, 50.0f)));
    // The reference need not be the world origin: wherever it lies, it falls on cell {500, 500},
    // so a wall found there is drawn at the map's middle.
    collector->initialize({-40.0f, 2.0f, 7.0f});
    collector->addDataToTheMatrix({-40.0f, 0.0f, 7.0f}, dataCollector::kWall);
    runner.gameSeconds(1.05);
    ASSERT_EQ(bricks->transform().childCount(), 1);
    EXPECT_TRUE(near(bricks->transform().child(0).position(), p0 + Vec3(100.0f, 0.0f, 100.0f)));
}

TEST(DrawerSetup, MissingContainersAndTemplatesAreReportedAndTheMapStillWorks) {
    engine::World world(mazetest::quietSettings());
    engine::HeadlessRunner runner(world, 1.0f / 60.0f);
    dataCollector* collector = nullptr;
    dataDrawer* drawer = nullptr;
    {
        engine::World::BuildScope scope(world);
        engine::Object& holder = world.createObject("dataCollector");
        collector = &holder.addComponent<dataCollector>();
        drawer = &holder.addComponent<dataDrawer>();
        collector->dW = drawer;
    }
    collector->initialize(Vec3(0.0f));
    collector->addDataToTheMatrix({3.0f, 0.0f, 3.0f}, dataCollector::kWall);
    // Long enough to include the first drawing pass, without which the dirty list would still hold
    // the wall.
    runner.gameSeconds(1.1);
    EXPECT_TRUE(world.log().contains("no child named \"wallspinscontainer\""));
    EXPECT_TRUE(world.log().contains("no drone pin template"));
    EXPECT_TRUE(world.log().contains("no wall brick template"));
    EXPECT_EQ(drawer->nrOfBricks, 0);
    EXPECT_TRUE(collector->data->getDirtyValuesList().empty()) << "the list is still drained";
    EXPECT_EQ(drawer->pin(0), nullptr);
}

TEST(NodeMarkers, NodesShowTheirJoinsAndRetiredNodesTakeTheDeadMaterial) {
    engine::World world(mazetest::quietSettings());
    auto grid = std::make_shared<dataCollector::Data>(1000, 500.0f, Vec3(0.0f), indx{500, 500});
    // Frees 60 cells, or 30 units, on every side of the root, enough for its neighbours to be
    // accepted.
    mazetest::fillCells(*grid, {440, 440}, {560, 560}, dataCollector::kFree);
    auto live = std::make_shared<engine::Material>("live", engine::Color::green());
    auto dead = std::make_shared<engine::Material>("dead", engine::Color::black());
    const engine::Template marker("node", [live](engine::World& w) -> engine::Object& {
        engine::Object& o = w.createObject("node");
        o.addComponent<engine::MeshRenderer>().setSharedMaterial(live);
        return o;
    });
    mazeExplorer::Graph graph(Vec3(0.0f), grid, marker, dead, false, &world);
    mazeExplorer::Node& root = graph.getRoot();
    ASSERT_NE(root.marker(), nullptr);
    EXPECT_EQ(root.marker()->transform().position(), Vec3(0.0f));
    graph.expandGraph();
    ASSERT_EQ(graph.getAllNodes().size(), 7u);
    const engine::LineRenderer* line = root.line();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 16);
    EXPECT_FLOAT_EQ(line->startWidth(), 0.35f);
    EXPECT_FLOAT_EQ(line->endWidth(), 0.0f);
    for (int v = 0; v < 16; ++v) {
        // Even vertices return to the centre and odd ones go out to a joined node, so one line
        // draws separate spokes. Vertex 3 gives join 1; with six sons, vertex 11 gives join 5, and
        // vertex 13 gives 6, which is out of range and stays at the centre.
        const int join = (v - 1) / 2;
        const Vec3 want = v % 2 == 1 && join < root.getNrOfSons()
                              ? root.getJoinedNodes()[std::size_t(join)]->getCenter()
                              : Vec3(0.0f);
        EXPECT_EQ(line->position(v), want) << "vertex " << v;
    }
    // Compares pointers, so the marker must hold the very material passed to the graph, not an
    // equal copy.
    EXPECT_EQ(root.marker()->getComponent<engine::MeshRenderer>()->sharedMaterial(), dead)
        << "the root retired";
    for (const mazeExplorer::Node* n : graph.getActiveNodes())
        EXPECT_EQ(n->marker()->getComponent<engine::MeshRenderer>()->sharedMaterial(), live);

    // A hidden graph places nothing.
    const std::size_t objects = world.objectCount();
    // Grid, template and world are the same as before; just the flag differs, so the unchanged
    // object count is due to it.
    mazeExplorer::Graph hidden(Vec3(0.0f), grid, marker, dead, true, &world);
    hidden.expandGraph();
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(hidden.getRoot().marker(), nullptr);
}

TEST(MazeProps, ObstacleTurnsAtItsSpeedAndTheScreenCountsDown) {
    engine::World world(mazetest::quietSettings());
    engine::HeadlessRunner runner(world, 0.02f);
    engine::Object& o = world.createObject("obstacle");
    o.transform().setLocalEulerAngles({0.0f, 10.0f, 0.0f});
    moveObstacle& turning = o.addComponent<moveObstacle>();
    turning.speed = 30.0f;
    screen& countdown = world.createObject("screen").addComponent<screen>();
    // Fifty steps of 0.02 are one second, so the obstacle turns from 10 to 10 + 30 = 40 degrees.
    runner.frames(50);
    EXPECT_NEAR(o.transform().eulerAngles().y, 40.0f, 0.01f);
    EXPECT_LE(countdown.remaining(), 0.0f);
    // The step that crosses zero can overshoot by at most its own 0.02; the extra 1e-6 allows for
    // rounding.
    EXPECT_GT(countdown.remaining(), -0.02f - 1e-6f) << "stops counting once run out";
}

} // namespace
