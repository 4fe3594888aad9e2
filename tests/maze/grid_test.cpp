/*
 * Pins down how world positions become grid cells, how cell values may change, and how the
 * collector component shares one grid among drones. The grid tests build their own Data by value
 * and call it directly, with a World needed only where logged errors are counted. The collector
 * tests go through the component instead, where the first initialize call creates the grid and
 * fixes its zero point, so it has to come before position updates or marking. Expected cells are
 * worked out by hand from half-unit cells around reference cell (500, 500).
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "maze/data_collector.h"
#include "maze_fixtures.h"
#include "platform/core/world.h"

using engine::Vec3;
using indx = dataCollector::indx;
using Data = dataCollector::Data;

namespace {

// 1000 cells over 500 units give half-unit cells, and the zero point falls in cell (500, 500). The
// expected indices below depend on these numbers.
Data standardGrid(Vec3 zero = Vec3(0.0f)) {
    return Data(1000, 500.0f, zero, indx{500, 500});
}

TEST(GridCell, TruncationMakesTheReferenceCellOneUnitWide) {
    const Data grid = standardGrid();
    struct Case {
        Vec3 point;
        indx cell;
    };
    // The offset is divided by 0.5 and cut toward zero, then added to 500: 0.99 gives 1.98, so
    // 501, while -0.4 gives -0.8, so 500. Offsets between -0.5 and 0.5 therefore share the
    // reference cell. The same cut lets index 0 reach beyond -250, as -250.4 gives -500.8 and so
    // cell 0.
    const Case cases[] = {
        {{0.4f, 0.0f, 0.0f}, {500, 500}},    {{-0.4f, 0.0f, 0.0f}, {500, 500}},
        {{0.6f, 0.0f, 0.0f}, {501, 500}},    {{-0.6f, 0.0f, 0.0f}, {499, 500}},
        {{0.0f, 0.0f, 0.4f}, {500, 500}},    {{0.0f, 0.0f, -0.6f}, {500, 499}},
        {{0.49f, 7.0f, -0.49f}, {500, 500}}, // height plays no part
        {{0.5f, 0.0f, 0.0f}, {501, 500}},    {{-0.5f, 0.0f, 0.0f}, {499, 500}},
        {{0.99f, 0.0f, 0.0f}, {501, 500}},   {{1.0f, 0.0f, 0.0f}, {502, 500}},
        {{-1.0f, 0.0f, 0.0f}, {498, 500}},   {{249.9f, 0.0f, -250.4f}, {999, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.v3ToIndx(c.point), c.cell)
            << c.point.x << "," << c.point.z << " gave " << grid.v3ToIndx(c.point).ToString();
}

TEST(GridCell, CellsFollowTheZeroPoint) {
    const Data grid = standardGrid({10.0f, 3.0f, -20.0f});
    EXPECT_EQ(grid.v3ToIndx({10.4f, 0.0f, -20.4f}), (indx{500, 500}));
    EXPECT_EQ(grid.v3ToIndx({11.2f, 0.0f, -21.2f}), (indx{502, 498}));
    // The way back takes its height from the zero point, since an index holds none: x is 10 + 2 *
    // 0.5 = 11.
    EXPECT_EQ(grid.indxToV3({502, 498}), Vec3(11.0f, 3.0f, -21.0f));
    EXPECT_EQ(grid.indxToV3({500, 500}), Vec3(10.0f, 3.0f, -20.0f));
}

TEST(GridCell, IndexArithmeticAndText) {
    const indx a{500, 500}, b{3, -7};
    EXPECT_EQ(a.ToString(), "[x:500,z:500]");
    EXPECT_EQ(b.ToString(), "[x:3,z:-7]");
    EXPECT_EQ(a.add(b), (indx{503, 493}));
    EXPECT_EQ(a.subtract(b), (indx{497, 507}));
    EXPECT_EQ(b.multiplyFloat(0.5f), Vec3(1.5f, 0.0f, -3.5f));
    EXPECT_EQ(a.divideFloat(1000.0f), Vec3(0.5f, 0.0f, 0.5f));
    EXPECT_TRUE(indx::Equals(a, indx{500, 500}));
    EXPECT_FALSE(indx::Equals(a, b));
    // Negative components are cut toward zero as well; rounding down would give -3 here.
    EXPECT_EQ(indx(Vec3(-2.7f, 9.0f, 3.9f)), (indx{-2, 3}));
}

TEST(GridMarking, WallsNeverChangeAndJoinTheDirtyListOnce) {
    Data grid = standardGrid();
    const Vec3 p{3.2f, 0.0f, 4.1f};
    struct Step {
        std::uint8_t value;
        bool changed;
        std::uint8_t after;
        std::size_t dirty;
    };
    // The steps run in order on one cell, so each row starts from the value the previous row left.
    const Step steps[] = {
        {dataCollector::kUnseen, false, 2, 0}, // already unseen
        {dataCollector::kFree, true, 0, 0},    // unseen to free: no dirty entry
        {dataCollector::kFree, false, 0, 0},
        {dataCollector::kWall, true, 1, 1},  // free to wall: appended once
        {dataCollector::kFree, false, 1, 1}, // a wall stays a wall
        {dataCollector::kWall, false, 1, 1}, // and is not listed twice
        {dataCollector::kUnseen, false, 1, 1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(grid.setValue(p, s.value), s.changed) << int(s.value);
        EXPECT_EQ(grid.getValue(p), s.after);
        EXPECT_EQ(grid.getDirtyValuesList().size(), s.dirty);
    }
    EXPECT_EQ(grid.getDirtyValuesList().front(), grid.v3ToIndx(p));
    // Turning a free cell into a wall moves it from one count to the other, so the free count
    // returns to zero.
    EXPECT_EQ(grid.wallCells(), 1);
    EXPECT_EQ(grid.freeCells(), 0);
}

TEST(GridMarking, DirtyListKeepsTheOrderOfFirstMarking) {
    Data grid = standardGrid();
    const Vec3 points[] = {
        {5.0f, 0, 5.0f}, {-3.0f, 0, 2.0f}, {5.1f, 0, 5.1f}, {10.0f, 0, -10.0f}, {-3.0f, 0, 2.0f}};
    grid.setValue({10.0f, 0, -10.0f}, dataCollector::kFree); // free first: still listed when walled
    for (const Vec3& p : points)
        grid.setValue(p, dataCollector::kWall);
    const std::deque<indx> expected = {grid.v3ToIndx(points[0]), grid.v3ToIndx(points[1]),
                                       grid.v3ToIndx(points[3])};
    EXPECT_EQ(grid.getDirtyValuesList(), expected); // (5.1, 5.1) shares (5, 5)'s cell
}

TEST(GridNeighbourhood, FirstWallWinsOverUnseenAndRadiusOneIsOneCell) {
    const Vec3 centre{20.2f, 0.0f, 20.2f}; // cell (540, 540): a regular half-unit cell
    struct Case {
        const char* name;
        int radius;
        std::vector<std::pair<indx, std::uint8_t>> marks; // over an all-free square
        int expected;
    };
    // Radius 10 covers five cells to either side, 535 to 545. Halving is done in integers, so 11
    // covers the same square and 1 leaves just the centre cell. The result is 0 for all free, 1
    // for a wall and 2 for an unseen cell without a wall.
    const Case cases[] = {
        {"all free", 10, {}, 0},
        {"one unseen corner", 10, {{{545, 545}, dataCollector::kUnseen}}, 2},
        {"unseen first, wall last",
         10,
         {{{535, 535}, dataCollector::kUnseen}, {{545, 545}, dataCollector::kWall}},
         1},
        {"wall just outside",
         10,
         {{{546, 540}, dataCollector::kWall}, {{540, 534}, dataCollector::kWall}},
         0},
        {"radius 1, unseen neighbour", 1, {{{541, 540}, dataCollector::kUnseen}}, 0},
        {"radius 1, own cell wall", 1, {{{540, 540}, dataCollector::kWall}}, 1},
        {"radius 1, own cell unseen", 1, {{{540, 540}, dataCollector::kUnseen}}, 2},
        {"radius 11 is still 11 x 11", 11, {{{546, 546}, dataCollector::kWall}}, 0},
    };
    // Only walls are set here; unseen marks reach the grid through the last argument of fillCells.
    // Walls can go in before the fill because a later free mark cannot change them.
    for (const Case& c : cases) {
        Data grid = standardGrid();
        for (const auto& [cell, value] : c.marks)
            if (value == dataCollector::kWall)
                grid.setValue(grid.indxToV3(cell), dataCollector::kWall);
        mazetest::fillCells(grid, {534, 534}, {546, 546}, dataCollector::kFree, c.marks);
        EXPECT_EQ(grid.areAllFree(centre, c.radius), c.expected) << c.name;
    }
}

TEST(GridBounds, PositionsOutsideTheGridAreIgnoredWithOneError) {
    engine::World world(mazetest::quietSettings());
    Data grid = standardGrid();
    grid.setLog(&world.log());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 250.0 gives index 1000, one past the end, and -250.6 gives -1. NaN, infinity and 3.0e38,
    // whose double overflows a float, have no int equivalent, and converting such values is
    // undefined in C++.
    const Vec3 outside[] = {{250.0f, 0, 0}, {-250.6f, 0, 0}, {0, 0, 1.0e6f},
                            {nan, 0, 0},    {0, 0, -inf},    {3.0e38f, 0, 0}};
    for (const Vec3& p : outside) {
        EXPECT_FALSE(grid.contains(p)) << p.x << "," << p.z;
        EXPECT_FALSE(grid.setValue(p, dataCollector::kWall));
        EXPECT_EQ(grid.getValue(p), dataCollector::kWall) << "outside reads as wall";
    }
    // The centre is cell 999, so the square runs to 1004. The cells inside are unseen, which alone
    // would give 2; those past the edge read as wall and win.
    EXPECT_EQ(grid.areAllFree({249.8f, 0, 0}, 10), 1); // the square reaches past the edge
    EXPECT_TRUE(grid.getDirtyValuesList().empty());
    EXPECT_EQ(grid.wallCells(), 0);
    int errors = 0;
    for (const auto& line : world.log().lines())
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    // Many lookups above miss the grid, yet the log must hold a single error, so that repeated
    // misses do not flood it.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(world.log().contains("outside the occupancy grid"));
    // The edges themselves are inside.
    EXPECT_TRUE(grid.setValue({249.9f, 0, -250.4f}, dataCollector::kFree));
}

// The world must be declared before the reference, because members are initialized in order and
// the component is created through it.
struct Collector : ::testing::Test {
    engine::World world{mazetest::quietSettings()};
    dataCollector& dc = world.createObject("dataCollector").addComponent<dataCollector>();
};

TEST_F(Collector, SecondDroneGetsTicketOneAndDoesNotMoveTheGrid) {
    EXPECT_FALSE(dc.isInitialized());
    EXPECT_EQ(dc.initialize({10.0f, 2.0f, 10.0f}), 0);
    ASSERT_TRUE(dc.data);
    const auto grid = dc.data;
    EXPECT_EQ(dc.initialize({30.0f, 2.0f, -5.0f}), 1);
    EXPECT_EQ(dc.data, grid);
    EXPECT_EQ(dc.ticket, 2);
    EXPECT_EQ(grid->getZeroPoint(), Vec3(10.0f, 2.0f, 10.0f));
    EXPECT_EQ(dc.dronesPositions[0], (indx{500, 500}));
    // Relative to the first drone's position, (20, -15) is 40 cells up in x and 30 down in z.
    EXPECT_EQ(dc.dronesPositions[1], (indx{540, 470}));
    dc.updatePosition(0, {12.3f, 0.0f, 9.0f});
    EXPECT_EQ(dc.dronesPositions[0], (indx{504, 498}));
    EXPECT_TRUE(dc.sameIndx({10.4f, 0, 10.4f}, {9.6f, 5, 9.6f}));
    EXPECT_FALSE(dc.sameIndx({10.4f, 0, 10.4f}, {10.6f, 0, 10.4f}));
    dc.addDataToTheMatrix({11.0f, 0, 11.0f}, dataCollector::kWall);
    EXPECT_EQ(grid->getDirtyValuesList().size(), 1u);
}

TEST_F(Collector, AnEleventhDroneIsRefusedTrackingButNothingIsOverwritten) {
    for (int i = 0; i < dataCollector::kMaxDrones; ++i)
        EXPECT_EQ(dc.initialize({float(i), 0, 0}), i);
    // The call still returns the next ticket, 10, although tracking slots end at 9, so callers can
    // hold a ticket that has no slot.
    EXPECT_EQ(dc.initialize({100.0f, 0, 100.0f}), 10);
    EXPECT_TRUE(world.log().contains("at most 10 drones"));
    dc.updatePosition(10, {50.0f, 0, 50.0f}); // ignored, not written past the array
    dc.updatePosition(-1, {50.0f, 0, 50.0f});
    // Drone 9 started at x = 9, which is 18 cells from the zero point set by drone 0; the refused
    // calls must leave this last slot alone.
    EXPECT_EQ(dc.dronesPositions[9], (indx{518, 500}));
}

} // namespace
