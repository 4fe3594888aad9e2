// The maze scene with flying drones, and what a run writes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "content/sim/maze/maze_report.h"
#include "content/sim/maze/maze_scene.h"
#include "maze/data_drawer.h"
#include "maze_fixtures.h"
#include "platform/core/runner.h"

using engine::Vec3;
using indx = dataCollector::indx;

namespace {

TEST(MazeSceneBuild, RefusesWhatCannotBeExplored) {
    struct Case {
        MazeSceneSettings settings;
        const char* says;
    };
    MazeSceneSettings none, eleven, crowded, tooBig;
    none.drones = 0;
    eleven.drones = 11;
    crowded.layout.size = 2;
    crowded.drones = 5;
    tooBig.layout.size = MazeLayout::kMaxSize + 1;
    const Case cases[] = {
        {none, "1 to 10"}, {eleven, "1 to 10"}, {crowded, "do not fit"}, {tooBig, "out of range"}};
    for (const Case& c : cases) {
        engine::World world(mazetest::quietSettings());
        std::string error;
        const MazeScene scene = buildMazeScene(world, c.settings, &error);
        EXPECT_FALSE(scene.ok());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(world.objectCount(), 0u) << "nothing is built";
    }
}

TEST(MazeSceneBuild, HoldsTheMazeTheGridOwnerAndLaunchingDrones) {
    engine::World world(mazetest::quietSettings());
    MazeSceneSettings settings;
    settings.drones = 3;
    const MazeScene scene = buildMazeScene(world, settings);
    ASSERT_TRUE(scene.ok());
    EXPECT_EQ(world.findObjectsWithTag("Wall").size(), scene.layout.walls().size());
    engine::Object* holder = world.findWithTag("dataCollector");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getComponent<dataCollector>(), scene.collector.get());
    ASSERT_NE(scene.drawer.get(), nullptr);
    EXPECT_EQ(scene.collector->dW.get(), scene.drawer.get());
    EXPECT_NE(holder->transform().find("wallspinscontainer"), nullptr);
    EXPECT_NE(holder->transform().find("dronepinscontainer"), nullptr);
    ASSERT_EQ(scene.explorers.size(), 3u);
    std::vector<Vec3> starts;
    for (const auto& e : scene.explorers) {
        EXPECT_FALSE(e->enabled()) << "switched on by the launch once hovering";
        EXPECT_FALSE(e->doNotSpawnAnything);
        EXPECT_FALSE(e->NodeObject.empty());
        EXPECT_EQ(e->sensedLayers & (1u << e->object().layer()), 0u) << "the rays look past drones";
        EXPECT_NE(e->object().layer(), 0);
        for (const Vec3& other : starts)
            EXPECT_GE(glm::distance(other, e->transform().position()), 9.9f) << "one drone per cell";
        starts.push_back(e->transform().position());
    }
    EXPECT_EQ(starts[0], scene.layout.cellCenter(4, 4) + Vec3(0.0f, 0.1f, 0.0f));
}

TEST(MazeSceneBuild, LoadsByName) {
    engine::World world(mazetest::quietSettings());
    MazeSceneSettings settings;
    settings.layout.size = 2;
    registerMazeScene(world.scenes(), settings);
    ASSERT_TRUE(world.scenes().loadNow(kMazeSceneName));
    EXPECT_NE(world.findWithTag("dataCollector"), nullptr);
    EXPECT_EQ(world.findObjectsOfType<mazeExplorer>(true).size(), 1u);
    settings.drones = 0;
    registerMazeScene(world.scenes(), settings);
    world.scenes().loadNow(kMazeSceneName);
    EXPECT_TRUE(world.log().contains("Maze scene: 0 drones asked for"));
}

// The acceptance run in small: a 3 x 3 maze explored by the flying drone, with markers and
// the map, to the end, without touching a wall.
TEST(MazeSceneFlight, SmallMazeIsExploredWithoutTouchingAWall) {
    engine::WorldSettings ws = mazetest::quietSettings();
    ws.randomSeed = 2;
    engine::World world(ws);
    MazeSceneSettings settings;
    settings.layout.size = 3;
    settings.layout.seed = 2;
    const MazeScene scene = buildMazeScene(world, settings);
    ASSERT_TRUE(scene.ok());
    engine::HeadlessRunner runner(world, 0.02f);
    mazeExplorer& explorer = *scene.explorers.front();
    ASSERT_TRUE(runner.until([&] { return explorer.isFinished(); }, 50 * 300)) << "finished within 300 s";
    EXPECT_TRUE(explorer.graph()->getActiveNodes().empty());
    EXPECT_EQ(scene.contacts.front()->wallContacts(), 0);
    const FloorCoverage floor = measureFloor(*scene.collector->data, scene.layout);
    EXPECT_GE(floor.seenShare(), 0.9);
    EXPECT_GT(floor.floorCells, 2500);
    // The root is at the hover height, 3 units above the start on the ground.
    EXPECT_NEAR(explorer.graph()->getRoot().getCenter().y, 3.1f, 0.3f);
    // Markers for every node and the map of the walls found.
    const auto& nodes = explorer.graph()->getAllNodes();
    for (const mazeExplorer::Node* n : nodes)
        EXPECT_NE(n->marker(), nullptr);
    runner.frames(10);
    EXPECT_EQ(scene.drawer->nrOfBricks, scene.collector->data->wallCells()) << "every wall cell drawn";
}

// The acceptance run itself: the default maze (8 x 8 cells of 10 units) explored to an empty
// frontier, at least 90 % of its free floor seen, and the drone never touching a wall.
TEST(MazeSceneFlight, DefaultMazeIsExploredWithoutTouchingAWall) {
    engine::WorldSettings ws = mazetest::quietSettings();
    ws.randomSeed = 1;
    engine::World world(ws);
    MazeSceneSettings settings;
    settings.layout.seed = 1;
    settings.showMarkers = false;
    settings.drawMap = false;
    ASSERT_EQ(settings.layout.size, 8) << "the default maze";
    const MazeScene scene = buildMazeScene(world, settings);
    ASSERT_TRUE(scene.ok());
    engine::HeadlessRunner runner(world, 0.02f);
    mazeExplorer& explorer = *scene.explorers.front();
    ASSERT_TRUE(runner.until([&] { return explorer.isFinished(); }, 50 * 3600)) << "finished within an hour";
    EXPECT_TRUE(explorer.graph()->getActiveNodes().empty());
    EXPECT_EQ(scene.contacts.front()->wallContacts(), 0);
    EXPECT_GE(measureFloor(*scene.collector->data, scene.layout).seenShare(), 0.9);
}

// What explore counts: touches of a wall and touches between two drones, each once.
TEST(MazeSceneFlight, ContactsWithWallsAndOtherDronesAreCountedApart) {
    engine::World world(mazetest::quietSettings());
    MazeSceneSettings settings;
    settings.layout.size = 2;
    settings.drones = 2;
    settings.showMarkers = false;
    settings.drawMap = false;
    const MazeScene scene = buildMazeScene(world, settings);
    ASSERT_TRUE(scene.ok());
    engine::HeadlessRunner runner(world, 0.02f);
    runner.frames(2);
    // The second drone dropped onto the first, then the first pushed into a wall.
    engine::Object& first = scene.explorers[0]->object();
    engine::Object& second = scene.explorers[1]->object();
    second.transform().setPosition(first.transform().position() + Vec3(0.0f, 0.15f, 0.0f));
    runner.frames(5);
    EXPECT_EQ(scene.contacts[0]->droneContacts(), 1);
    EXPECT_EQ(scene.contacts[1]->droneContacts(), 1);
    EXPECT_EQ(scene.contacts[0]->wallContacts(), 0);
    // A quarter along the first wall, away from the walls that meet it.
    const MazeWall& wall = scene.layout.walls().front();
    const Vec3 along =
        wall.size.x > wall.size.z ? Vec3(wall.size.x * 0.25f, 0, 0) : Vec3(0, 0, wall.size.z * 0.25f);
    first.transform().setPosition(wall.center + along);
    runner.frames(5);
    EXPECT_EQ(scene.contacts[0]->wallContacts(), 1);
}

// Many explorers in one small maze: each keeps its own graph, they share the grid and their
// plans, and none touches a wall or another drone.
TEST(MazeSceneFlight, FiveDronesExploreASmallMazeWithoutTouchingWallsOrEachOther) {
    engine::WorldSettings ws = mazetest::quietSettings();
    ws.randomSeed = 2;
    engine::World world(ws);
    MazeSceneSettings settings;
    settings.layout.size = 6;
    settings.layout.seed = 2;
    settings.drones = 5;
    settings.showMarkers = false;
    settings.drawMap = false;
    const MazeScene scene = buildMazeScene(world, settings);
    ASSERT_TRUE(scene.ok());
    engine::HeadlessRunner runner(world, 0.02f);
    auto allFinished = [&] {
        return std::all_of(scene.explorers.begin(), scene.explorers.end(),
                           [](const auto& e) { return e && e->isFinished(); });
    };
    ASSERT_TRUE(runner.until(allFinished, 50 * 600)) << "finished within 600 s";
    for (const auto& c : scene.contacts) {
        EXPECT_EQ(c->wallContacts(), 0);
        EXPECT_EQ(c->droneContacts(), 0);
    }
    EXPECT_GE(measureFloor(*scene.collector->data, scene.layout).seenShare(), 0.99);
    // Each drone its own graph.
    EXPECT_NE(scene.explorers[0]->graph(), scene.explorers[1]->graph());
}

TEST(MazeReport, FloorCoverageCountsTheMazesFreeCellsOnly) {
    // A 1-cell maze of 10 units at the origin; the grid's zero point is its middle.
    const MazeLayout maze = MazeLayout::generate({.size = 1});
    dataCollector::Data grid(1000, 500.0f, Vec3(5.0f, 0.0f, 5.0f), indx{500, 500});
    FloorCoverage none = measureFloor(grid, maze);
    ASSERT_GT(none.floorCells, 0);
    EXPECT_EQ(none.seen, 0);
    EXPECT_EQ(none.seenShare(), 0.0);
    // Inner floor spans 0.5 .. 9.5 on both axes: 9 units of half-unit cells, with the
    // one-unit reference row and column counted once each.
    EXPECT_EQ(none.floorCells, 17 * 17);
    mazetest::fillCells(grid, {480, 480}, {520, 520}, dataCollector::kFree);
    mazetest::markCell(grid, {500, 500}, dataCollector::kWall); // a wall is seen, but not free
    const FloorCoverage all = measureFloor(grid, maze);
    EXPECT_EQ(all.seen, all.floorCells);
    EXPECT_EQ(all.markedFree, all.floorCells - 1);
    EXPECT_DOUBLE_EQ(all.seenShare(), 1.0);
    EXPECT_EQ(cellMiddle(grid, {500, 500}), Vec3(5.0f, 0.0f, 5.0f));
    EXPECT_EQ(cellMiddle(grid, {501, 499}), Vec3(5.75f, 0.0f, 4.25f));
}

TEST(MazeReport, MapShowsCellsAndPathsAndFilesAreWritten) {
    const MazeLayout maze = MazeLayout::generate({.size = 1});
    dataCollector::Data grid(1000, 500.0f, Vec3(5.0f, 0.0f, 5.0f), indx{500, 500});
    mazetest::markCell(grid, {490, 495}, dataCollector::kFree);
    mazetest::markCell(grid, {491, 495}, dataCollector::kWall);
    const MapImage image = renderMap(grid, maze, {{Vec3(2.0f, 0, 8.0f), Vec3(3.0f, 0, 8.0f)}}, 2, 2.0f);
    ASSERT_GT(image.width, 0);
    EXPECT_EQ(image.width, image.height);
    // Cells from the one under (-2, -2) to the one under (12, 12).
    const indx lo = grid.v3ToIndx({-2.0f, 0, -2.0f}), hi = grid.v3ToIndx({12.0f, 0, 12.0f});
    EXPECT_EQ(image.width, (hi.x - lo.x + 1) * 2);
    auto pixel = [&](indx c) { return image.at((c.x - lo.x) * 2, (hi.z - c.z) * 2); };
    EXPECT_EQ(pixel({490, 495}), mapcolour::kFree);
    EXPECT_EQ(pixel({491, 495}), mapcolour::kWall);
    EXPECT_EQ(pixel({492, 495}), mapcolour::kUnseen);
    const indx onPath = grid.v3ToIndx({2.5f, 0, 8.0f});
    EXPECT_EQ(image.at((onPath.x - lo.x) * 2 + 0, (hi.z - onPath.z) * 2 + 0), mapcolour::kPaths[0]);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "maze_report_test";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(writePng((dir / "map.png").string(), image, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(dir / "map.png"), 100u);
    EXPECT_TRUE(writeRunCsv((dir / "run.csv").string(), {{0.25, 10, 2, 1, 1}, {0.75, 30, 4, 7, 6}}, &error));
    std::ifstream csv(dir / "run.csv");
    std::stringstream text;
    text << csv.rdbuf();
    EXPECT_EQ(text.str(), "time,cells_known,free_cells,wall_cells,nodes,frontier\n"
                          "0.250,12,10,2,1,1\n0.750,34,30,4,7,6\n");
    EXPECT_FALSE(writeText((dir / "no_such_folder" / "summary.json").string(), "{}", &error));
    EXPECT_NE(error.find("no_such_folder"), std::string::npos);
    EXPECT_FALSE(writePng((dir / "empty.png").string(), MapImage{}, &error));
    std::filesystem::remove_all(dir);
}

} // namespace
