#pragma once
// A walled maze generated from a seed: a perfect maze (one path between any two cells) over a
// square of cells, with its walls merged into boxes for the physics scene.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

struct MazeLayoutSettings {
    /// Cells per side.
    int size = 8;
    std::int32_t seed = 1;
    /// Side of a cell, world units.
    float cellSize = 10.0f;
    float wallThickness = 1.0f;
    float wallHeight = 6.0f;
    /// World position of the maze's corner with the smallest x and z (ground level).
    engine::Vec3 origin{0.0f};
};

/// One wall box: its center and its full size, world units.
struct MazeWall {
    engine::Vec3 center;
    engine::Vec3 size;
};

class MazeLayout {
public:
    /// Largest size accepted by generate: the maze must fit in the occupancy grid (about 250
    /// units either side of a drone starting in the middle) with room for the rays.
    static constexpr int kMaxSize = 40;

    /// A perfect maze, the same for the same settings on every machine. Sizes outside 1 to
    /// kMaxSize and non-positive lengths are refused: `error` says why and the layout is empty.
    static MazeLayout generate(const MazeLayoutSettings& settings, std::string* error = nullptr);

    const MazeLayoutSettings& settings() const { return m_settings; }
    int size() const { return m_settings.size; }
    bool empty() const { return m_settings.size <= 0 || m_walls.empty(); }

    /// Whether a wall stands between cell (i, j) and its neighbour toward +x / +z (the outer
    /// boundary always has one).
    bool wallEast(int i, int j) const;
    bool wallNorth(int i, int j) const;
    const std::vector<MazeWall>& walls() const { return m_walls; }

    /// Center of cell (i, j) at ground level.
    engine::Vec3 cellCenter(int i, int j) const;
    /// Inside the outer walls and in no wall box (ground plane; height ignored).
    bool isFreeFloor(float x, float z) const;
    /// Cells reachable from cell (0, 0) through open sides; every cell for a perfect maze.
    int reachableCells() const;
    /// The side length of the whole maze including the outer walls' thickness.
    float extent() const { return static_cast<float>(m_settings.size) * m_settings.cellSize; }

private:
    MazeLayoutSettings m_settings{};
    std::vector<std::uint8_t> m_east;  // [i * size + j]
    std::vector<std::uint8_t> m_north; // [i * size + j]
    std::vector<MazeWall> m_walls;
    void buildWalls();
};
