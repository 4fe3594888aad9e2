// A level's start: the template of the chosen level, the field hidden, the player of the
// level's kind at its spawn point with its camera and controls, the cut scene or the objective
// panel first.
#include <gtest/gtest.h>

#include "level/gameplay_menu_manager.h"
#include "level/level_loader_manager.h"
#include "level/level_manager.h"
#include "level_fixture.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/visual/line_renderer.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_objects.h"
#include "world/parts/harvester_audio_source.h"
#include "world/parts/navmesh_path_draw.h"
#include "world/parts/task_objects.h"

using namespace leveltest;

namespace {

// Each test describes its templates in `levels`, then play() starts one by its position counted
// from 0. What came of it is read from the loader, the HUD and the spawner. Tests that compare
// several set-ups call newWorld() between them, so that no player, event or log line is carried
// over.
class StartUp : public LevelTest {
protected:
    // Usable only once a level has started, since it dereferences the HUD's current level.
    LevelManager& level() { return *hud().currentlyActiveLevel; }
};

} // namespace

// Template names count from 1 while play() counts from 0, so play(2) starts "Level (3)".
TEST(LevelTemplateName, NumbersLevelsFromOne) {
    EXPECT_EQ(LevelTemplateName(1), "Level (1)");
    EXPECT_EQ(LevelTemplateName(12), "Level (12)");
}

TEST_F(StartUp, TheChosenLevelsTemplateStartsAndIsReported) {
    levels = {LevelSpec{}, LevelSpec{}, LevelSpec{.fieldType = FieldType::Corn}};
    play(2);
    const auto& loader = get<LevelLoaderManager>("Loader");
    ASSERT_NE(loader.Level(), nullptr);
    EXPECT_EQ(loader.Level()->name(), "Level (3)");
    // The loader and the HUD must point at the same level manager, not at two of them.
    EXPECT_EQ(loader.currentLevel.get(), &level());
    // An ASSERT, because the next lines index the first event.
    ASSERT_EQ(events().size(), 1u);
    // The space at the end is part of the event's name; the comparison is exact.
    EXPECT_EQ(events()[0].name, "v2.2 level_start ");
    EXPECT_EQ(events()[0].params, (engine::AnalyticsParams{{"level_index", "3"}}));

    // Start-up hides the level's own field and leaves the others.
    EXPECT_EQ(level().fieldToCrop.get(), &at("Fields/CornField"));
    EXPECT_FALSE(at("Fields/CornField").activeSelf());
    for (const char* other : {"WheatField", "PumpkinField", "WatermelonField", "MixField"})
        EXPECT_TRUE(at(std::string("Fields/") + other).activeSelf()) << other;
}

TEST_F(StartUp, ALevelThatCannotStartReturnsToLevelSelection) {
    struct Case {
        const char* what;
        int position;
        const char* logged;
    };
    // Position 2 is within the map's three levels but has no third template. Position 5 is past
    // the map itself and is logged as level 6, counted from 1.
    const Case cases[] = {
        {"no template", 2, "there is no level template \"Level (3)\""},
        {"past the map's levels", 5, "map 0 \"Meadow\" has 3 levels, not a level 6"},
    };
    for (const Case& c : cases) {
        newWorld();
        levels = {LevelSpec{}, LevelSpec{}};
        play(c.position);
        EXPECT_TRUE(logged(c.logged)) << c.what;
        EXPECT_TRUE(events().empty()) << c.what << ": a level that did not start is not reported";
        EXPECT_EQ(spawner().currentPlayer.get(), nullptr) << c.what;
        EXPECT_TRUE(GameConstants::openLevels) << c.what;
        // The way back to the menu takes time, so the run goes on until the scene changes or the
        // limit is reached. The check below then tells which it was.
        run().until([&] { return world().scenes().activeSceneName() == kMenuScene; }, 30);
        EXPECT_EQ(world().scenes().activeSceneName(), kMenuScene) << c.what;
    }
}

TEST_F(StartUp, AMapWithFewerLevelsThanTemplatesIsNamed) {
    levels = {LevelSpec{}, LevelSpec{}, LevelSpec{}, LevelSpec{}, LevelSpec{}};
    // Position 1 lies within the map's three levels, so the two surplus templates bring a log line
    // and don't stop the start.
    play(1);
    EXPECT_TRUE(
        logged("Map 0 \"Meadow\" has 3 levels in the progress record, the scene \"Farm Level\" 5 level "
               "templates; levels 4 to 5 are not offered"));
    EXPECT_TRUE(spawner().isPlayerSpawn) << "its own levels still play";
}

TEST_F(StartUp, EachKindSpawnsWithItsRigAndComponents) {
    // The expected player and rig for each kind. The on-foot case names a Tractor as well, which
    // must have no effect.
    struct Case {
        LevelType type;
        VehicleType vehicle;
        const char* player;
        const char* rig; // "" for none
    };
    const Case cases[] = {
        {LevelType::ThirdPerson, VehicleType::Tractor, "Farmer1", "FarmerRig"},
        {LevelType::Vehicle, VehicleType::Tractor, "Tractor", "VehicleRig"},
        {LevelType::Vehicle, VehicleType::Harvestor, "Harvester", "VehicleRig"},
        {LevelType::Vehicle, VehicleType::PickupTruck, "PickupTruck", "VehicleRig"},
        {LevelType::Vehicle, VehicleType::Loader, "Loader", "VehicleRig"},
        {LevelType::Vehicle, VehicleType::Drone, "Drone", ""},
    };
    for (const Case& c : cases) {
        newWorld();
        // A quarter turn, so a player left at the default rotation would be 90 degrees off and
        // fail the 1 degree limit below.
        const engine::Quat facing = engine::quatFromEuler(0.0f, 90.0f, 0.0f);
        levels = {LevelSpec{.levelType = c.type,
                            .vehicleType = c.vehicle,
                            .spawn = {3.0f, 0.0f, -4.0f},
                            .extra = [facing](Object& root) {
                                // The spawn point is already in the template when `extra` runs, so
                                // it can be turned here.
                                root.findChild("PlayerInsPos")->transform().setRotation(facing);
                            }}};
        play();
        // Names the case in each failure below, as most of the checks have no message of their
        // own.
        SCOPED_TRACE(c.player);
        PlayerSpanwer& s = spawner();
        ASSERT_TRUE(s.isPlayerSpawn);
        Object& player = *s.currentPlayer;
        EXPECT_EQ(player.name(), c.player);
        const engine::Vec3 at = player.transform().position();
        // Only x and z are compared, so the player's height doesn't matter. The spawn is at x 3, z
        // -4, hence the plus 4.
        EXPECT_NEAR(glm::length(engine::Vec2(at.x - 3.0f, at.z + 4.0f)), 0.0f, 0.05f);
        EXPECT_LT(engine::quatAngle(player.transform().rotation(), facing), 1.0f);
        // A missing camera gives an empty name, which matches the "" of the drone.
        EXPECT_EQ(s.currentCamera ? s.currentCamera->name() : std::string(), c.rig);
        EXPECT_EQ(s.minimapCamera.get(), player.getComponentInChildren<engine::MinimapCamera>(true));
        const bool farmer = c.type == LevelType::ThirdPerson;
        // Both flags leave out the farmer, because a vehicle type is set on on-foot levels too.
        const bool drone = c.vehicle == VehicleType::Drone && !farmer;
        const bool harvester = c.vehicle == VehicleType::Harvestor && !farmer;
        EXPECT_EQ(s.thirdPersonController.get() != nullptr, farmer);
        EXPECT_EQ(s.targetLookAt.get() != nullptr, farmer);
        EXPECT_EQ(s.taskObjects.get() != nullptr, farmer);
        EXPECT_EQ(s.currentPlayerModel.get() != nullptr, farmer);
        // The drone is a vehicle by level type but has no vehicle controller.
        EXPECT_EQ(s.vehicleController.get() != nullptr, !farmer && !drone);
        EXPECT_EQ(s.cropFieldController.get() != nullptr, harvester);
        EXPECT_EQ(s.harvesterAudioSource.get() != nullptr, harvester);
        EXPECT_EQ(s.droneObjects.get() != nullptr, drone);
        EXPECT_EQ(this->at("Hud/TPSControls/DroneJoystick").activeSelf(), drone) << "shown for the drone";
        // Any error logged while the level starts fails the case, even if the player looks right.
        for (const engine::LogLine& line : world().log().lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

TEST_F(StartUp, WithoutACutSceneThePlayerIsThereUnderTheObjective) {
    play();
    EXPECT_TRUE(spawner().isPlayerSpawn);
    EXPECT_TRUE(shown(kObjective));
    EXPECT_FALSE(shown(kGameplay));
    // The route has its start point from the spawn on, while the gameplay panel is still hidden.
    // After Play the same object must be showing, with that start point unchanged.
    auto& route = get<engine::MinimapRoute>("Hud/Gameplay/Route");
    EXPECT_EQ(route.startPoint(), spawner().currentPlayer.get());

    press(kObjective + "/Play");
    EXPECT_FALSE(shown(kObjective));
    EXPECT_TRUE(shown(kGameplay));
    EXPECT_TRUE(shown("Hud/TPSControls"));
    EXPECT_FALSE(shown("Hud/VehicleControls"));
    EXPECT_EQ(get<engine::MinimapRenderer>("Hud/Gameplay/Minimap").camera(), spawner().minimapCamera.get());
    EXPECT_TRUE(route.showing());
    EXPECT_EQ(route.startPoint(), spawner().currentPlayer.get());
}

TEST_F(StartUp, WithACutSceneThereIsNoPlayerUntilPlay) {
    levels = {LevelSpec{
        .levelType = LevelType::Vehicle, .vehicleType = VehicleType::Tractor, .cinematics = Cinematics::Yes}};
    play();
    EXPECT_FALSE(spawner().isPlayerSpawn);
    EXPECT_EQ(spawner().currentPlayer.get(), nullptr);
    EXPECT_TRUE(shown("Level (1)/CutScene"));
    EXPECT_FALSE(shown(kGameplay));
    EXPECT_FALSE(shown(kObjective));
    EXPECT_FALSE(shown("Hud/TPSControls"));

    // 4.9 s and then 0.2 s bracket the end: still hidden before 5 s, shown by 5.1 s.
    run().gameSeconds(4.9);
    EXPECT_FALSE(shown(kObjective));
    run().gameSeconds(0.2);
    EXPECT_TRUE(shown(kObjective)) << "the cut scene ends after 5 s";
    EXPECT_TRUE(shown(kGameplay));
    // The end of the cut scene brings the panels but no player; only Play spawns one.
    EXPECT_FALSE(spawner().isPlayerSpawn);

    press(kObjective + "/Play");
    // An ASSERT, because the next line dereferences the player.
    ASSERT_TRUE(spawner().isPlayerSpawn);
    EXPECT_EQ(spawner().currentPlayer->name(), "Tractor");
    EXPECT_FALSE(shown("Level (1)/CutScene"));
    EXPECT_TRUE(shown("Hud/VehicleControls"));
    EXPECT_FALSE(shown("Hud/TPSControls"));
    EXPECT_TRUE(spawner().currentCamera->activeSelf());
}

TEST_F(StartUp, TheDroneFliesWithTheOnFootControls) {
    // A drone level has the level type Vehicle, so that type alone can't decide which controls are
    // shown.
    levels = {LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Drone}};
    play();
    press(kObjective + "/Play");
    EXPECT_TRUE(shown("Hud/TPSControls"));
    EXPECT_TRUE(shown("Hud/TPSControls/DroneJoystick"));
    EXPECT_FALSE(shown("Hud/VehicleControls"));
    EXPECT_FALSE(spawner().currentCamera);
}

TEST_F(StartUp, AFarmerPastTheTemplatesSpawnsTheFirst) {
    // The save and the static below both hold 7, so the spawner meets the same index whichever of
    // them it goes by.
    writeSave([](PlayerData& d) { d.currentlySelectedFarmer = 7; });
    newWorld();
    GameConstants::currentlySelectedFarmer = 7;
    play();
    EXPECT_EQ(spawner().currentPlayer->name(), "Farmer1");
    EXPECT_EQ(spawner().currentPlayerModel->name(), "FarmerModel1");
    EXPECT_TRUE(logged("has no farmer 7; farmer 0 is spawned"));

    newWorld();
    // Only the static is changed this time, and that is enough. The index counts from 0, so 1
    // gives Farmer2.
    GameConstants::currentlySelectedFarmer = 1;
    play();
    EXPECT_EQ(spawner().currentPlayer->name(), "Farmer2");
}

TEST_F(StartUp, ThePlayerIsMadeOncePerRun) {
    int spawned = 0;
    play();
    // Added after play(), so the first spawn isn't counted and any call at all would come from the
    // second attempt.
    spawner().onPlayerSpawned.add([&] { ++spawned; });
    Object* first = spawner().currentPlayer.get();
    spawner().SpawnPlayer(*hud().currentlyActiveLevel, hud().currentlyActiveLevel->SpawnPoint());
    EXPECT_EQ(spawner().currentPlayer.get(), first);
    EXPECT_EQ(spawned, 0);
    EXPECT_TRUE(logged("the player of this level run exists already"));
    // Catches a second farmer that was made but never stored as the current player.
    EXPECT_EQ(world().findObjectsOfType<engine::CharacterController>().size(), 1u);
}

TEST_F(StartUp, AfterTheSpawnThePathLineIsFoundAndTheFieldWorldHears) {
    levels = {LevelSpec{.extra = [](Object& root) {
        Object& line = root.world().createObject("PathLine", &root);
        line.addComponent<engine::LineRenderer>();
        line.addComponent<NavmeshPathDraw>();
    }}};
    bool heard = false;
    // Starts as true, so the false expected below can only have been written by the listener.
    bool spawnedWhenHeard = true;
    // The level is chosen and loaded by hand here, which leaves a gap between the load and the
    // first frame in which to add the listener.
    GameConstants::currentlySelectedLevel = 0;
    ASSERT_TRUE(world().scenes().loadNow(kLevelScene));
    // The level hands itself over on its first frame; listen before it.
    spawner().onPlayerSpawned.add([&] {
        heard = true;
        spawnedWhenHeard = spawner().isPlayerSpawn;
    });
    run().frames(2);
    EXPECT_TRUE(heard);
    EXPECT_FALSE(spawnedWhenHeard) << "the after-spawn calls come before isPlayerSpawn";
    EXPECT_TRUE(spawner().isPlayerSpawn);
    EXPECT_EQ(spawner().navmeshPathDraw.get(), &get<NavmeshPathDraw>("Level (1)/PathLine"));
}

TEST_F(StartUp, ATrailerLevelKeepsTheDronesLoadShown) {
    levels = {
        LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Drone, .hasTrailor = true},
        LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Drone}};
    play(0);
    DroneObjects& drone = *spawner().droneObjects;
    // Indices count from 0, so object 4 is the fifth.
    EXPECT_TRUE(drone.Get(4)->activeSelf());
    // Hiding the load and running one frame shows that it is switched on again while the level
    // runs, not just once at the start.
    drone.BucketOff();
    run().frames(1);
    EXPECT_TRUE(drone.Get(4)->activeSelf()) << "shown again on the next frame";
    EXPECT_FALSE(drone.Get(1)->activeSelf());

    // A drone without a fifth object: one error, not one a frame.
    drone.objects.resize(3);
    // Three objects are left, with indices 0 to 2. Clearing the log here means the count covers
    // only the frames that follow.
    world().log().clearLines();
    run().frames(5);
    int errors = 0;
    // The comparison adds 1 for a matching line and 0 otherwise; five frames must give a total of
    // 1.
    for (const engine::LogLine& line : world().log().lines())
        errors += line.text.find("has no object 4 to carry the trailer load") != std::string::npos;
    EXPECT_EQ(errors, 1);

    newWorld();
    // The second template differs only in having no trailer, so the hidden load is down to that
    // setting.
    play(1);
    run().frames(2);
    EXPECT_FALSE(spawner().droneObjects->Get(4)->activeSelf()) << "no trailer, no load";
}

TEST_F(StartUp, LevelCompleteHidesTheControlsAndEndsTheLevelLater) {
    play();
    press(kObjective + "/Play");
    // Cleared first, so that the true below must come from LevelComplete.
    GameConstants::isPlayerWin = false;
    // The win flag and the controls change at once; only the panel waits for the 3 s. It is
    // checked at 2.9 s and again at 3.1 s.
    hud().currentlyActiveLevel->LevelComplete(3.0f);
    EXPECT_TRUE(GameConstants::isPlayerWin);
    EXPECT_FALSE(shown("Hud/TPSControls"));
    EXPECT_FALSE(shown("Hud/VehicleControls"));
    run().gameSeconds(2.9);
    EXPECT_FALSE(shown(kGameOver));
    run().gameSeconds(0.2);
    EXPECT_TRUE(shown(kGameOver));
    EXPECT_TRUE(shown(kGameOver + "/Complete"));
}

TEST(LevelLoaderTestingMode, ActivatesTheHandPlacedLevel) {
    // Builds a world of its own without the fixture. The process id in the folder name keeps test
    // processes running side by side out of each other's files.
    World world{[] {
        engine::WorldSettings s;
        s.folders = engine::AppFolders::under("/tmp/farm-level-testing-" + std::to_string(::getpid()));
        s.logEcho = false;
        s.logCapture = true;
        return s;
    }()};
    World::BuildScope scope(world);
    Object& first = world.createObject("First");
    Object& second = world.createObject("Second");
    // Both start switched off, so an active one must have been switched on by the loader.
    first.setActive(false);
    second.setActive(false);
    auto& loader = world.createObject("Loader").addComponent<LevelLoaderManager>();
    loader.testingMode = true;
    // Counted from 1: number 2 picks the second entry of `levels`, which is index 1.
    loader.levelNumber = 2;
    loader.levels = {engine::Ref<LevelManager>(&first.addComponent<LevelManager>()),
                     engine::Ref<LevelManager>(&second.addComponent<LevelManager>())};
    loader.onEnable(); // as when the scene's loader becomes active
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(loader.Level(), nullptr) << "nothing is created in testing mode";
}

TEST_F(StartUp, TheObjectiveIsTypedWithItsPictureAndFollowsTheNextLevel) {
    levels = {LevelSpec{}, LevelSpec{}};
    // Set before the level starts, in place of level selection. The tags are part of the text and
    // must come through the typing unchanged.
    GameConstants::currentlySelectedLevelDescription = "Sow the <b>first</b> field.";
    play();
    EXPECT_TRUE(at("Environment").activeSelf()) << "built hidden, shown by the HUD";
    engine::Text& description = get<engine::Text>(kObjective + "/Description");
    EXPECT_EQ(get<engine::Image>(kObjective + "/Picture").sprite()->name, "objective 1");
    EXPECT_EQ(plays(kTyping), 1u) << "once, on the HUD's own source";
    // Half a second in, the text is begun but shorter than its 27 characters, tags included. By
    // 1.1 s it must be complete.
    run().gameSeconds(0.5);
    EXPECT_LT(description.text().size(), std::string("Sow the <b>first</b> field.").size());
    EXPECT_FALSE(description.text().empty());
    run().gameSeconds(0.6);
    EXPECT_EQ(description.text(), "Sow the <b>first</b> field.");

    // The next level comes without level selection: the panel knows its own objective.
    press(kObjective + "/Play");
    // With the win flag set, GameOver shows the Complete panel, which holds the Next button. The
    // delay of 0 lets it appear within the one frame run below.
    GameConstants::isPlayerWin = true;
    hud().GameOver(0.0f);
    run().frames(1);
    press(kGameOver + "/Complete/Next");
    waitForScene();
    // The same 1.1 s that was enough for the first text.
    run().gameSeconds(1.1);
    EXPECT_EQ(text(kObjective + "/Description"), "Spray the wheat.");
    // The static must be replaced too, or the first level's text would stay in it.
    EXPECT_EQ(GameConstants::currentlySelectedLevelDescription, "Spray the wheat.");
    EXPECT_EQ(get<engine::Image>(kObjective + "/Picture").sprite()->name, "objective 2");
}
