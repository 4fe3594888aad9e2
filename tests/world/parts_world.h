#pragma once
// A quiet world for the field-world parts, each test in its own.
#include <string>

#include <unistd.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"

namespace partstest {

inline engine::WorldSettings quietSettings() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/tmp/farm-parts-test-" + std::to_string(::getpid()));
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

struct PartsWorld {
    engine::World world{quietSettings()};
    engine::HeadlessRunner run{world, 1.0f / 60.0f};

    bool logged(const std::string& text) { return world.log().contains(text); }
};

} // namespace partstest
