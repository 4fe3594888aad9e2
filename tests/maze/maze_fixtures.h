#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include <unistd.h>

#include "maze/data_collector.h"
#include "platform/core/world.h"

namespace mazetest {

inline engine::WorldSettings quietSettings() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/tmp/farm-test-" + std::to_string(::getpid()));
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

/// Marks every cell of the rectangle [from, to] (inclusive) with `value`, except the cells
/// listed in `except`. A cell's corner (indxToV3) always lies in that cell.
inline void fillCells(dataCollector::Data& grid, dataCollector::indx from, dataCollector::indx to,
                      std::uint8_t value,
                      const std::vector<std::pair<dataCollector::indx, std::uint8_t>>& except = {}) {
    for (int x = from.x; x <= to.x; ++x)
        for (int z = from.z; z <= to.z; ++z) {
            const dataCollector::indx cell{x, z};
            const bool skipped =
                std::any_of(except.begin(), except.end(), [&](const auto& e) { return e.first == cell; });
            if (!skipped)
                grid.setValue(grid.indxToV3(cell), value);
        }
}

/// Marks one cell.
inline void markCell(dataCollector::Data& grid, dataCollector::indx cell, std::uint8_t value) {
    grid.setValue(grid.indxToV3(cell), value);
}

} // namespace mazetest
