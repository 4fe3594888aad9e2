#pragma once
// What an exploration run leaves behind: the map picture, the per-step table and the
// figures of the summary, measured against the maze that was actually built.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/sim/maze/maze_layout.h"
#include "maze/data_collector.h"

/// One row of the per-sensing-step table.
struct MazeRunRow {
    double time = 0.0; // simulated seconds
    std::int64_t freeCells = 0;
    std::int64_t wallCells = 0;
    int nodes = 0;
    int frontier = 0;
};

/// How much of the maze's free floor the grid knows. A floor cell is a grid cell whose
/// center lies on free floor of the maze.
struct FloorCoverage {
    std::int64_t floorCells = 0;
    std::int64_t seen = 0;       // known, free or wall
    std::int64_t markedFree = 0; // known free
    double seenShare() const { return floorCells > 0 ? double(seen) / double(floorCells) : 0.0; }
    double freeShare() const { return floorCells > 0 ? double(markedFree) / double(floorCells) : 0.0; }
};

/// The world position of the middle of a grid cell. The reference column and row are one
/// unit wide around the zero point; the others extend away from it from their corner.
engine::Vec3 cellMiddle(const dataCollector::Data& grid, dataCollector::indx cell);

FloorCoverage measureFloor(const dataCollector::Data& grid, const MazeLayout& maze);

/// An RGB picture, rows from the top (+z) down, columns along +x.
struct MapImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    /// The colour at pixel (x, y), for tests.
    std::array<std::uint8_t, 3> at(int x, int y) const;
};

/// Colours of the map.
namespace mapcolour {
inline constexpr std::array<std::uint8_t, 3> kFree{238, 238, 226};
inline constexpr std::array<std::uint8_t, 3> kWall{24, 24, 32};
inline constexpr std::array<std::uint8_t, 3> kUnseen{128, 128, 128};
/// One per drone, repeating.
inline constexpr std::array<std::uint8_t, 3> kPaths[4] = {
    {220, 40, 40}, {40, 90, 220}, {30, 160, 60}, {200, 130, 0}};
} // namespace mapcolour

/// The grid over the maze (and a margin of `margin` world units), `scale` pixels per cell,
/// with each drone's path drawn over it.
MapImage renderMap(const dataCollector::Data& grid, const MazeLayout& maze,
                   const std::vector<std::vector<engine::Vec3>>& paths, int scale = 2, float margin = 2.0f);

bool writePng(const std::string& path, const MapImage& image, std::string* error);
/// Columns: time, cells_known, free_cells, wall_cells, nodes, frontier.
bool writeRunCsv(const std::string& path, const std::vector<MazeRunRow>& rows, std::string* error);
bool writeText(const std::string& path, const std::string& text, std::string* error);
