#pragma once
// Small helpers shared by the simulation's tests.
#include "platform/core/world.h"

namespace simtest {

inline engine::WorldSettings quietSettings() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/nonexistent-sim-test-root");
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

} // namespace simtest
