/*
 * Carves a seeded maze over a square of cells and turns the sides left closed into wall boxes.
 * generate checks the settings, closes every side, opens some along a random depth-first walk, and
 * then has buildWalls derive the boxes from the side flags. wallEast, wallNorth and reachableCells
 * answer from the flags, while isFreeFloor answers from the boxes, so buildWalls must run after
 * the last change to a flag.
 */
#include "content/sim/maze/maze_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/core/random.h"

using engine::Vec3;

namespace {

// With size 8, cell (2, 3) is element 2 * 8 + 3 = 19. Nothing is checked here, so i and j must
// already lie in 0 to size - 1.
std::size_t at(int size, int i, int j) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(size) + static_cast<std::size_t>(j);
}

} // namespace

MazeLayout MazeLayout::generate(const MazeLayoutSettings& settings, std::string* error) {
    MazeLayout layout;
    auto refuse = [&](std::string why) {
        if (error != nullptr)
            *error = std::move(why);
        return MazeLayout{};
    };
    if (settings.size < 1 || settings.size > kMaxSize)
        return refuse(
            fmt::format("maze size {} is out of range: 1 to {} cells per side", settings.size, kMaxSize));
    // The negated comparisons also refuse NaN, since it fails every > and <. Thickness needs no
    // isfinite test because it must be below a finite cell size.
    if (!(settings.cellSize > 0.0f) || !(settings.wallThickness > 0.0f) || !(settings.wallHeight > 0.0f) ||
        !(settings.wallThickness < settings.cellSize) || !std::isfinite(settings.cellSize) ||
        !std::isfinite(settings.wallHeight))
        return refuse(
            "maze cell size, wall thickness and wall height must be positive, finite, and the walls "
            "thinner than a cell");

    layout.m_settings = settings;
    const int n = settings.size;
    layout.m_east.assign(static_cast<std::size_t>(n * n), 1);
    layout.m_north.assign(static_cast<std::size_t>(n * n), 1);

    // Depth-first carving with an explicit stack (a random spanning tree of the cells):
    // every cell is reached exactly once, so the maze is perfect.
    engine::Random random(settings.seed);
    std::vector<std::uint8_t> visited(static_cast<std::size_t>(n * n), 0);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    visited[0] = 1;
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        std::pair<int, int> options[4];
        int count = 0;
        // The order of the steps is part of the result: the random draw picks by position in
        // options, so reordering them changes the maze a seed gives.
        const std::pair<int, int> steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& [di, dj] : steps) {
            const int ni = i + di, nj = j + dj;
            if (ni >= 0 && ni < n && nj >= 0 && nj < n && visited[at(n, ni, nj)] == 0)
                options[count++] = {ni, nj};
        }
        // At a dead end, popping goes back to the cell this one was entered from, which may still
        // have unvisited neighbours.
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const auto [ni, nj] = options[random.range(0, count)];
        // A shared side is stored once, with the lower of its two cells, hence the min. Moving
        // from (3, 2) to (2, 2) clears m_east at (2, 2), the same flag a move the other way would
        // clear.
        if (ni != i)
            layout.m_east[at(n, std::min(i, ni), j)] = 0;
        else
            layout.m_north[at(n, i, std::min(j, nj))] = 0;
        visited[at(n, ni, nj)] = 1;
        stack.emplace_back(ni, nj);
    }
    layout.buildWalls();
    return layout;
}

// The last column and indices outside the grid report a wall before m_east is read, so
// reachableCells may ask about i - 1 at the edge.
bool MazeLayout::wallEast(int i, int j) const {
    const int n = m_settings.size;
    if (i < 0 || j < 0 || j >= n || i >= n - 1)
        return true;
    return m_east[at(n, i, j)] != 0;
}

bool MazeLayout::wallNorth(int i, int j) const {
    const int n = m_settings.size;
    if (i < 0 || j < 0 || i >= n || j >= n - 1)
        return true;
    return m_north[at(n, i, j)] != 0;
}

void MazeLayout::buildWalls() {
    const int n = m_settings.size;
    const float c = m_settings.cellSize, t = m_settings.wallThickness, h = m_settings.wallHeight;
    const Vec3 o = m_settings.origin;
    m_walls.clear();
    // Collinear wall pieces are merged into one box, each stretched by half a thickness at
    // both ends so that corners close.
    for (int k = 0; k <= n; ++k) {
        auto present = [&](int j) { return k == 0 || k == n || wallEast(k - 1, j); };
        for (int j = 0; j < n;) {
            if (!present(j)) {
                ++j;
                continue;
            }
            int end = j;
            while (end + 1 < n && present(end + 1))
                ++end;
            // With cell size 10 and thickness 1, a run over j = 2 to 3 spans z from 19.5 to 40.5:
            // a box 21 long, centred at 30.
            const float z0 = static_cast<float>(j) * c - t * 0.5f,
                        z1 = static_cast<float>(end + 1) * c + t * 0.5f;
            m_walls.push_back(
                {o + Vec3(static_cast<float>(k) * c, h * 0.5f, (z0 + z1) * 0.5f), Vec3(t, h, z1 - z0)});
            j = end + 1;
        }
    }
    for (int k = 0; k <= n; ++k) {
        auto present = [&](int i) { return k == 0 || k == n || wallNorth(i, k - 1); };
        for (int i = 0; i < n;) {
            if (!present(i)) {
                ++i;
                continue;
            }
            int end = i;
            while (end + 1 < n && present(end + 1))
                ++end;
            const float x0 = static_cast<float>(i) * c - t * 0.5f,
                        x1 = static_cast<float>(end + 1) * c + t * 0.5f;
            m_walls.push_back(
                {o + Vec3((x0 + x1) * 0.5f, h * 0.5f, static_cast<float>(k) * c), Vec3(x1 - x0, h, t)});
            i = end + 1;
        }
    }
}

Vec3 MazeLayout::cellCenter(int i, int j) const {
    const float c = m_settings.cellSize;
    return m_settings.origin +
           Vec3((static_cast<float>(i) + 0.5f) * c, 0.0f, (static_cast<float>(j) + 0.5f) * c);
}

// The bounds are the outer grid lines, which run through the middle of the outer walls; the box
// test then excludes the inner half. With origin 0 and thickness 1, x = 0.5 still counts as wall,
// because box faces are included.
bool MazeLayout::isFreeFloor(float x, float z) const {
    const Vec3 o = m_settings.origin;
    if (empty() || x < o.x || z < o.z || x > o.x + extent() || z > o.z + extent())
        return false;
    for (const MazeWall& w : m_walls)
        if (std::fabs(x - w.center.x) <= w.size.x * 0.5f && std::fabs(z - w.center.z) <= w.size.z * 0.5f)
            return false;
    return true;
}

int MazeLayout::reachableCells() const {
    const int n = m_settings.size;
    if (n <= 0)
        return 0;
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(n * n), 0);
    std::vector<std::pair<int, int>> todo{{0, 0}};
    seen[0] = 1;
    int count = 0;
    while (!todo.empty()) {
        const auto [i, j] = todo.back();
        todo.pop_back();
        ++count;
        const std::pair<int, int> next[4] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
        // The entries pair up with those of next. Sides leading off the grid come back as walls,
        // so testing open[k] first keeps at() from getting a bad index.
        const bool open[4] = {!wallEast(i, j), !wallEast(i - 1, j), !wallNorth(i, j), !wallNorth(i, j - 1)};
        for (int k = 0; k < 4; ++k) {
            const auto [ni, nj] = next[k];
            if (open[k] && seen[at(n, ni, nj)] == 0) {
                // Marking on push, not on pop, keeps a cell from being queued and counted twice.
                seen[at(n, ni, nj)] = 1;
                todo.push_back(next[k]);
            }
        }
    }
    return count;
}
