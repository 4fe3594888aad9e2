/*
 * Compares an exploration grid with the maze it was recorded in, and writes pictures and tables to
 * disk. measureFloor and renderMap both walk the block of grid cells that rangeOver cuts out
 * around the maze: one counts the known floor cells, the other paints cell values and then the
 * paths on top. writePng and writeRunCsv build their whole output in memory before handing it to
 * the atomic file write.
 */
#include "content/sim/maze/maze_report.h"

#include <algorithm>

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include "platform/core/files.h"

using engine::Vec3;
using indx = dataCollector::indx;

// The half-cell shift points away from the zero point, separately for x and z. With cells one unit
// wide and ref.x = 50, cell 53 moves by +0.5, cell 47 by -0.5 and cell 50 not at all.
engine::Vec3 cellMiddle(const dataCollector::Data& grid, indx cell) {
    const float c = grid.getMaxExplorableDistance() / static_cast<float>(grid.getArraySize());
    const indx ref = grid.getZeroPointInData();
    Vec3 p = grid.indxToV3(cell);
    auto shift = [&](int i, int r) { return i > r ? c * 0.5f : (i < r ? -c * 0.5f : 0.0f); };
    p.x += shift(cell.x, ref.x);
    p.z += shift(cell.z, ref.z);
    return p;
}

namespace {

// Both ends are inclusive, so a range of one cell has from equal to to.
struct CellRange {
    indx from, to;
    bool valid() const { return from.x <= to.x && from.z <= to.z; }
};

CellRange rangeOver(const dataCollector::Data& grid, const MazeLayout& maze, float margin) {
    const Vec3 lo = maze.settings().origin - Vec3(margin, 0.0f, margin);
    const Vec3 hi = maze.settings().origin + Vec3(maze.extent() + margin, 0.0f, maze.extent() + margin);
    const int last = grid.getArraySize() - 1;
    // Clamping lets the loops over the range read the grid without checks: with last = 499, index
    // 510 becomes 499. std::clamp needs last to be at least 0, so the grid must have a cell.
    auto clampCell = [&](indx i) { return indx{std::clamp(i.x, 0, last), std::clamp(i.z, 0, last)}; };
    return {clampCell(grid.v3ToIndx(lo)), clampCell(grid.v3ToIndx(hi))};
}

} // namespace

FloorCoverage measureFloor(const dataCollector::Data& grid, const MazeLayout& maze) {
    FloorCoverage out;
    // The margin only widens the scan; isFreeFloor decides which cells count, so those in walls or
    // outside the maze are left out of all three figures.
    const CellRange r = rangeOver(grid, maze, 1.0f);
    if (maze.empty() || !r.valid())
        return out;
    for (int x = r.from.x; x <= r.to.x; ++x)
        for (int z = r.from.z; z <= r.to.z; ++z) {
            const Vec3 m = cellMiddle(grid, {x, z});
            if (!maze.isFreeFloor(m.x, m.z))
                continue;
            ++out.floorCells;
            const std::uint8_t v = grid.getValue(x, z);
            if (v != dataCollector::kUnseen)
                ++out.seen;
            if (v == dataCollector::kFree)
                ++out.markedFree;
        }
    return out;
}

std::array<std::uint8_t, 3> MapImage::at(int x, int y) const {
    // Pixels take three bytes and rows have no padding: in a picture 10 wide, pixel (2, 1) starts
    // at byte 36. x and y must lie inside the picture.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

MapImage renderMap(const dataCollector::Data& grid, const MazeLayout& maze,
                   const std::vector<std::vector<Vec3>>& paths, int scale, float margin) {
    MapImage img;
    const CellRange r = rangeOver(grid, maze, margin);
    // The picture returned here has width and height 0, which writePng refuses as an empty map.
    if (maze.empty() || !r.valid() || scale < 1)
        return img;
    const int cols = r.to.x - r.from.x + 1, rows = r.to.z - r.from.z + 1;
    img.width = cols * scale;
    img.height = rows * scale;
    img.rgb.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 3, 0);
    // Nothing is clipped here, so the square must lie inside the picture; starting from pixelOf of
    // a cell within r ensures that.
    auto fill = [&](int px, int py, int w, const std::array<std::uint8_t, 3>& colour) {
        for (int y = py; y < py + w; ++y)
            for (int x = px; x < px + w; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                                       static_cast<std::size_t>(x)) *
                                      3;
                std::copy(colour.begin(), colour.end(), img.rgb.begin() + static_cast<std::ptrdiff_t>(i));
            }
    };
    // Column x of the grid runs left to right, row z bottom to top.
    auto pixelOf = [&](indx c) {
        // z is flipped because picture rows count downwards: with r.to.z = 20 and scale 2, cell
        // row 20 starts at pixel row 0 and cell row 18 at pixel row 4.
        return std::pair<int, int>{(c.x - r.from.x) * scale, (r.to.z - c.z) * scale};
    };
    for (int x = r.from.x; x <= r.to.x; ++x)
        for (int z = r.from.z; z <= r.to.z; ++z) {
            const std::uint8_t v = grid.getValue(x, z);
            const auto& colour = v == dataCollector::kFree   ? mapcolour::kFree
                                 : v == dataCollector::kWall ? mapcolour::kWall
                                                             : mapcolour::kUnseen;
            const auto [px, py] = pixelOf({x, z});
            fill(px, py, scale, colour);
        }
    // At scale 5 the dot is 2 pixels wide with an inset of 1, so the cell's own colour stays
    // visible around it. At scale 1 the max keeps the dot at one pixel.
    const int dot = std::max(1, scale / 2), inset = (scale - dot) / 2;
    for (std::size_t d = 0; d < paths.size(); ++d) {
        const auto& colour = mapcolour::kPaths[d % 4];
        const std::vector<Vec3>& path = paths[d];
        for (std::size_t k = 0; k < path.size(); ++k) {
            // Consecutive positions are joined in quarter-unit steps so the path is unbroken.
            Vec3 p = path[k];
            // The last position is joined to itself, so a path with a single position still gets
            // its dot.
            const Vec3 q = k + 1 < path.size() ? path[k + 1] : path[k];
            // The walk normally ends when p reaches q; the guard stops it after 100000 steps, or
            // 25000 units, if that never happens.
            for (int guard = 0; guard < 100000; ++guard) {
                const indx c = grid.v3ToIndx(p);
                // Points outside the range are skipped but the walk goes on, so a path that leaves
                // the picture can come back into it.
                if (c.x >= r.from.x && c.x <= r.to.x && c.z >= r.from.z && c.z <= r.to.z) {
                    const auto [px, py] = pixelOf(c);
                    fill(px + inset, py + inset, dot, colour);
                }
                if (p == q)
                    break;
                p = engine::moveTowards(p, q, 0.25f);
            }
        }
    }
    return img;
}

bool writePng(const std::string& path, const MapImage& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error != nullptr)
            *error = "the map is empty";
        return false;
    }
    std::vector<std::uint8_t> png;
    // The encoder may deliver the file in several pieces, so each is appended. It takes a plain
    // function pointer, so the lambda captures nothing and gets the vector through context.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 3, image.rgb.data(),
                               image.width * 3) == 0) {
        if (error != nullptr)
            *error = fmt::format("cannot encode {}", path);
        return false;
    }
    // The path is first touched here, so a failed encoding leaves any existing file as it was.
    return engine::writeFileAtomically(path, std::span<const std::uint8_t>(png), error);
}

bool writeText(const std::string& path, const std::string& text, std::string* error) {
    return engine::writeFileAtomically(path, std::string_view(text), error);
}

bool writeRunCsv(const std::string& path, const std::vector<MazeRunRow>& rows, std::string* error) {
    std::string text = "time,cells_known,free_cells,wall_cells,nodes,frontier\n";
    // The values must keep the order of the header line. cells_known is derived: 120 free and 30
    // wall cells give 150,120,30. Without rows the file holds just the header.
    for (const MazeRunRow& r : rows)
        text += fmt::format("{:.3f},{},{},{},{},{}\n", r.time, r.freeCells + r.wallCells, r.freeCells,
                            r.wallCells, r.nodes, r.frontier);
    return writeText(path, text, error);
}
