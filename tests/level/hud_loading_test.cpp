// Leaving a level and replaying it go through the HUD's loading routine.
#include <unistd.h>

#include <gtest/gtest.h>

#include "level/hud_menu_manager.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"

namespace {

// Runs two small scenes in a headless world and checks what the HUD does with the time scale on
// two ways out of a level. SetUp loads the level at once, so a test begins with a live HUD and
// levelBuilds at 1. It then freezes time, calls the HUD, and steps frames until the loader is idle
// before looking at the active scene.
struct HudLoading : ::testing::Test {
    engine::World world{[] {
        engine::WorldSettings s;
        s.folders = engine::AppFolders::under("/tmp/farm-test-" + std::to_string(::getpid()));
        s.logEcho = false;
        s.logCapture = true;
        return s;
    }()};
    engine::HeadlessRunner run{world, 1.0f / 60.0f};
    int levelBuilds = 0;

    void SetUp() override {
        world.scenes().registerScene("Menu", [](engine::World& w) { w.createObject("MenuPanel"); });
        world.scenes().registerScene("Farm Level", [this](engine::World& w) {
            ++levelBuilds;
            w.createObject("Hud").addComponent<HudMenuManager>().mainMenuName = "Menu";
        });
        world.scenes().loadNow("Farm Level");
    }
    HudMenuManager& hud() { return *world.findObjectOfType<HudMenuManager>(); }
    // Frames run by the loader while the time scale may be 0: progress follows frames.
    void runUntilLoaded() {
        run.until([&] { return !world.scenes().loading(); }, 30);
    }
};

TEST_F(HudLoading, LeavingALevelRestoresTheTimeScaleBeforeLoading) {
    world.time().setTimeScale(0.0f); // the level-end screen froze time
    hud().LoadMainMenu();
    EXPECT_EQ(world.time().timeScale(), 1.0f) << "restored before the load starts";
    // The call only asks for the load. The old scene goes later, while frames run, so the scene
    // name is checked after the wait.
    EXPECT_TRUE(world.scenes().loading());
    runUntilLoaded();
    EXPECT_EQ(world.scenes().activeSceneName(), "Menu");
}

TEST_F(HudLoading, RetryingReloadsTheLevelAndLeavesTheTimeScale) {
    world.time().setTimeScale(0.0f);
    hud().RetryLevel();
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    runUntilLoaded();
    EXPECT_EQ(world.scenes().activeSceneName(), "Farm Level");
    // SetUp's load counts 1 and the retry's load counts 2; a retry that kept the old scene would
    // leave it at 1.
    EXPECT_EQ(levelBuilds, 2) << "the level scene was built again";
    EXPECT_EQ(world.time().timeScale(), 1.0f) << "the reloaded HUD sets it as it becomes active";
}

} // namespace
