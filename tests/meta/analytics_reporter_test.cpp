/*
 * Checks how level events travel from the reporter to the analytics service and its file, and that
 * one reporter survives reloads of its scene. The "Level" scene creates a reporter, which a test
 * then reaches through the static instance. Events appear both in the service's memory and as JSON
 * lines in a folder made for the test. A test loads the scene and runs a frame before it uses the
 * reporter, and the fixture clears the static instance first because it outlives a single world.
 */
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <gtest/gtest.h>

#include "meta/analytics_reporter.h"
#include "meta/meta_operations.h"
#include "platform/core/operations.h"
#include "platform/core/runner.h"
#include "platform/kits/analytics.h"

using namespace engine;
using nlohmann::json;

namespace {

class AnalyticsReporterTest : public ::testing::Test {
protected:
    // Declared before the world, whose settings() call reads it during construction. The test name
    // and process id keep parallel runs apart.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("farm-meta-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(::getpid()));
    World world{settings()};
    HeadlessRunner run{world};

    // Runs while the members are still being built, so it may use only the root folder. The folder
    // is emptied first, since old lines in it would upset the counts.
    WorldSettings settings() {
        std::filesystem::remove_all(root);
        WorldSettings s;
        s.folders = AppFolders::under(root.string());
        s.logEcho = false;
        s.logCapture = true;
        return s;
    }
    AnalyticsReporterTest() {
        AnalyticsReporter::instance.reset();
        world.scenes().registerScene(
            "Level", [](World& w) { w.createObject("Reporter").addComponent<AnalyticsReporter>(); });
    }
    ~AnalyticsReporterTest() override { std::filesystem::remove_all(root); }

    // Reads the file while the world is still alive, so an event has to be written out by the time
    // the call that sent it returns. A missing file gives an empty list.
    std::vector<json> fileLines() const {
        std::vector<json> out;
        std::ifstream in(world.folders().persistentData + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(json::parse(line));
        return out;
    }
};

} // namespace

TEST_F(AnalyticsReporterTest, ALevelStartReachesTheServiceWithTheVersionTag) {
    ASSERT_TRUE(world.scenes().loadNow("Level"));
    run.frames(1);
    ASSERT_TRUE(AnalyticsReporter::instance);
    AnalyticsReporter::instance->AddCustomEvent("level_start ", {{"level_index", "3"}});
    AnalyticsReporter::instance->AddSecondaryEvent("level_start 3");

    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 1u) << "the secondary event sends nothing";
    EXPECT_EQ(lines[0]["name"], "v2.2 level_start ");
    EXPECT_EQ(lines[0]["params"], json({{"level_index", "3"}}));
    EXPECT_TRUE(lines[0]["time"].is_string());
    // The service keeps the same tagged name in memory, so the tag is already on the event when it
    // arrives there.
    const auto& events = world.service<AnalyticsService>().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "v2.2 level_start ");
}

TEST_F(AnalyticsReporterTest, ASecondReporterRemovesItselfAndTheFirstGoesOnReporting) {
    ASSERT_TRUE(world.scenes().loadNow("Level"));
    run.frames(1);
    AnalyticsReporter* first = AnalyticsReporter::instance.get();
    ASSERT_TRUE(world.scenes().loadNow("Level")); // retry reloads the level scene
    run.frames(1);
    // The reporter of the first load outlives the reload, and the one the reloaded scene creates
    // is gone after a frame.
    EXPECT_EQ(AnalyticsReporter::instance.get(), first);
    EXPECT_EQ(world.findObjectsOfType<AnalyticsReporter>().size(), 1u);

    registerMetaOperations();
    Component* found = findComponentByTypeName(world, "AnalyticsReporter");
    EXPECT_EQ(found, first);
    // The call by name succeeds although a secondary event sends nothing, so the file below holds
    // just the level_complete line.
    EXPECT_TRUE(invokeOperation(*found, "AnalyticsReporter.AddSecondaryEvent", std::string("level_start 1"),
                                world.log()));
    first->AddCustomEvent("level_complete ", {{"level_index", "1"}});
    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "v2.2 level_complete ");
}
