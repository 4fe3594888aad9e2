/*
 * Checks generated mazes first as a graph, then as geometry. The generation tests ask for the east
 * and north wall of each cell and compare the answers with what a spanning tree needs. The wall
 * test probes isFreeFloor at world positions and holds the results against those same wall
 * queries. Each test generates its own layouts from settings, so no state passes between tests.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/sim/maze/maze_layout.h"

using engine::Vec3;

namespace {

// Looks only at the east and north side of each cell, so a passage between two neighbours counts
// once.
int openSides(const MazeLayout& m) {
    int open = 0;
    for (int i = 0; i < m.size(); ++i)
        for (int j = 0; j < m.size(); ++j)
            open += (m.wallEast(i, j) ? 0 : 1) + (m.wallNorth(i, j) ? 0 : 1);
    return open;
}

TEST(MazeLayoutGeneration, EverySeedAndSizeGivesAPerfectMaze) {
    for (int size : {1, 2, 3, 8, 13, MazeLayout::kMaxSize})
        for (int seed : {0, 1, 2, 77, -5}) {
            const MazeLayout m = MazeLayout::generate({.size = size, .seed = seed});
            ASSERT_FALSE(m.empty());
            EXPECT_EQ(m.reachableCells(), size * size) << size << "/" << seed;
            // Together with full reachability this rules out loops: 9 cells need at least 8
            // openings to be connected, and a ninth would close a cycle.
            EXPECT_EQ(openSides(m), size * size - 1)
                << "a spanning tree has no cycle: " << size << "/" << seed;
            for (int k = 0; k < size; ++k) { // the outer boundary is closed
                EXPECT_TRUE(m.wallEast(size - 1, k));
                EXPECT_TRUE(m.wallNorth(k, size - 1));
                // Index -1 is the column or row just outside, whose east or north side is the
                // maze's west or south boundary.
                EXPECT_TRUE(m.wallEast(-1, k));
                EXPECT_TRUE(m.wallNorth(k, -1));
            }
        }
}

TEST(MazeLayoutGeneration, SameSeedSameMazeOtherSeedOtherMaze) {
    auto sides = [](int seed) {
        const MazeLayout m = MazeLayout::generate({.size = 8, .seed = seed});
        std::vector<bool> s;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                s.push_back(m.wallEast(i, j));
                s.push_back(m.wallNorth(i, j));
            }
        return s;
    };
    EXPECT_EQ(sides(4), sides(4));
    EXPECT_NE(sides(4), sides(5));
}

TEST(MazeLayoutGeneration, BadSettingsAreRefusedWithAReason) {
    const MazeLayoutSettings bad[] = {
        {.size = 0},
        {.size = -3},
        {.size = MazeLayout::kMaxSize + 1},
        {.size = 4, .cellSize = 0.0f},
        {.size = 4, .cellSize = 5.0f, .wallThickness = 5.0f},
        {.size = 4, .wallHeight = -1.0f},
        {.size = 4, .cellSize = std::numeric_limits<float>::quiet_NaN()},
    };
    for (const MazeLayoutSettings& s : bad) {
        std::string error;
        const MazeLayout m = MazeLayout::generate(s, &error);
        EXPECT_TRUE(m.empty());
        EXPECT_FALSE(error.empty()) << s.size;
        EXPECT_FALSE(m.isFreeFloor(1.0f, 1.0f));
    }
}

TEST(MazeLayoutWalls, BoxesCoverTheWallsAndLeaveTheFloorFree) {
    const MazeLayout m = MazeLayout::generate({.size = 8, .seed = 3, .origin = {-40.0f, 0.0f, 10.0f}});
    // Has to match the default cellSize, which the settings above leave unset.
    const float c = 10.0f;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const Vec3 centre = m.cellCenter(i, j);
            EXPECT_TRUE(m.isFreeFloor(centre.x, centre.z));
            // The middle of the east side is wall exactly when the maze says so.
            EXPECT_EQ(!m.isFreeFloor(centre.x + c * 0.5f, centre.z), m.wallEast(i, j)) << i << "," << j;
            EXPECT_EQ(!m.isFreeFloor(centre.x, centre.z + c * 0.5f), m.wallNorth(i, j)) << i << "," << j;
        }
    // The outer wall is 1 unit thick and centred on x = -40, so it spans -40.5 to -39.5.
    EXPECT_FALSE(m.isFreeFloor(-40.2f, 15.0f)) << "inside the outer wall";
    EXPECT_FALSE(m.isFreeFloor(-41.0f, 15.0f)) << "outside the maze";
    // Walls are merged: far fewer boxes than wall sides.
    int sides = 0;
    for (int i = -1; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            sides += m.wallEast(i, j) ? 1 : 0;
    for (int i = 0; i < 8; ++i)
        for (int j = -1; j < 8; ++j)
            sides += m.wallNorth(i, j) ? 1 : 0;
    EXPECT_LT(m.walls().size(), static_cast<std::size_t>(sides));
    for (const MazeWall& w : m.walls()) {
        // The walls stand on y = 0, so a height of 6 puts the centre at 3.
        EXPECT_FLOAT_EQ(w.center.y, 3.0f);
        EXPECT_FLOAT_EQ(w.size.y, 6.0f);
        EXPECT_TRUE(w.size.x == 1.0f || w.size.z == 1.0f);
    }
}

} // namespace
