#pragma once
// Small helpers of the tuning tests: a world whose desktop folder is a fresh folder of the
// test's own, and file reading.
#include <string>
#include <string_view>

#include "platform/core/world.h"
#include "tests/support/scratch_folder.h"

namespace tuningtest {

using testsupport::readText;
using testsupport::ScratchFolder;
using testsupport::writeText;

inline engine::WorldSettings quietSettings(const std::string& desktop) {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/nonexistent-tuning-test-root");
    s.folders.desktop = desktop;
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

/// Captured log lines containing `text`.
inline int countLines(engine::World& world, std::string_view text) {
    int n = 0;
    for (const engine::LogLine& line : world.log().lines())
        if (line.text.find(text) != std::string::npos)
            ++n;
    return n;
}

} // namespace tuningtest
