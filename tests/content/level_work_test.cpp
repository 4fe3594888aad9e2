// The levels' field work: the work files read whole and fit their maps, every fault in a file
// is named by its place, and the built level holds the work as the file says.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/game/drone_load.h"
#include "content/game/level_work.h"
#include "content/game/level_work_layout.h"
#include "content/game/map_layout.h"
#include "content/game/world_templates.h"
#include "level/hud_menu_manager.h"
#include "level/level_manager.h"
#include "level/player_spanwer.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/physics/collider.h"
#include "platform/visual/resources.h"
#include "tests/menus/menu_fixture.h"
#include "world/crop_collection.h"
#include "world/crop_to_collect.h"
#include "world/drone_collision.h"
#include "world/field_info_controller.h"
#include "world/harvester_cutter.h"
#include "world/height_limit.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_objects.h"
#include "world/parts/navmesh_path_draw.h"
#include "world/task_action_relay.h"
#include "world/task_controller.h"
#include "world/task_to_do.h"
#include "world/tps_position_change.h"

using namespace menutest;
using Kind = content::PlayerKind;
using content::StageKind;
using engine::Object;

namespace {

// The index must name a map whose layout reads, as the result is dereferenced at once. The
// MapLayout tests check that for every file and print the errors if one does not.
content::MapLayout layoutOf(std::size_t map) {
    const content::MapLayoutFile& file = content::mapLayoutFiles()[map];
    return *content::readMapLayout(file.text, file.name).layout;
}

// The stages a level of each kind may hold.
bool fits(Kind kind, StageKind stage) {
    switch (kind) {
    case Kind::Foot:
        return stage == StageKind::Tasks || stage == StageKind::Checkpoints;
    case Kind::Harvester:
        return stage == StageKind::Harvest || stage == StageKind::Unload || stage == StageKind::Checkpoints;
    case Kind::Drone:
        return stage == StageKind::Tasks || stage == StageKind::Checkpoints || stage == StageKind::Track;
    default:
        // Every kind not named above lands here, so the vehicles other than the harvester share
        // one set: they drive, unload and clear, but do no zone tasks and cut no field. A new kind
        // would get this set too until it has a case of its own.
        return stage == StageKind::Checkpoints || stage == StageKind::Unload || stage == StageKind::Clear ||
               stage == StageKind::Track;
    }
}

} // namespace

TEST(LevelWorkFiles, EveryMapsWorkReadsAndFitsItsLevels) {
    // Work and layout files are paired by index alone, so the counts must agree before the loop
    // reads both with the same m.
    ASSERT_EQ(content::levelWorkFiles().size(), content::mapLayoutFiles().size());
    for (std::size_t m = 0; m < content::mapLayoutFiles().size(); ++m) {
        const content::MapLayout map = layoutOf(m);
        const content::LevelWorkFile& file = content::levelWorkFiles()[m];
        SCOPED_TRACE(file.name);
        // Positions are measured from the map's centre, so the reader takes half the size as the
        // reach each way: a map 400 wide runs from -200 to 200.
        const content::MapWorkRead read = content::readLevelWork(file.text, file.name, map.size * 0.5f);
        ASSERT_TRUE(read.layout) << ::testing::PrintToString(read.errors);
        EXPECT_EQ(read.layout->map, map.name);
        // The loop below indexes both level lists with l, so a missing level has to stop the test
        // here.
        ASSERT_EQ(read.layout->levels.size(), map.levels.size());
        // Their conversations end nothing: the work wins every level.
        EXPECT_EQ(content::unwinnableLevels(map, content::wonByWork(&*read.layout, map), file.name),
                  std::vector<std::string>{});
        // The counterpart of the check above: with no work given, every level comes back as
        // unwinnable. That shows the check above passed because of the work and not because some
        // conversation ends its level.
        EXPECT_EQ(content::unwinnableLevels(map, {}, file.name).size(), map.levels.size());
        for (std::size_t l = 0; l < map.levels.size(); ++l) {
            const Kind kind = map.levels[l].kind;
            const auto& stages = read.layout->levels[l].stages;
            SCOPED_TRACE("level " + std::to_string(l + 1));
            for (const content::StageLayout& s : stages) {
                EXPECT_TRUE(fits(kind, s.kind)) << content::stageKindName(s.kind);
                if (s.kind == StageKind::Tasks && kind == Kind::Drone) {
                    // The drone sows, sprays and picks up.
                    EXPECT_TRUE(s.task == TaskType::Seeding || s.task == TaskType::Vaccine ||
                                s.task == TaskType::Watermelon)
                        << content::taskTypeName(s.task);
                }
            }
            // A harvester level with a field to cut cuts the level's own field.
            if (kind == Kind::Harvester && stages.back().kind == StageKind::Harvest) {
                // A harvest stage has to come last, so a single stage means that nothing, neither
                // checkpoints nor unloading, goes before the cutting. Calling back() above relies
                // on the reader refusing a level with no stages.
                EXPECT_EQ(stages.size(), 1u);
            }
        }
    }
}

TEST(LevelWorkFiles, EveryFaultIsNamedByItsPlace) {
    struct Case {
        const char* text;
        const char* message; // part of the one message expected
    };
    // Each text spoils one thing and is otherwise good, so exactly one message is due. The limits
    // are tried close by where that tells more: a ceiling of 12 over gates at 10 leaves 2 m where
    // 4 are needed, and 0 actions falls just below the range of 1 to 20.
    const Case cases[] = {
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"dig\"}]}]}",
         "levels[0].stages[0].kind: must be one of"},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"tasks\", \"task\": \"Seeding\"}]}]}",
         "levels[0].stages[0]: a tasks stage needs \"zones\""},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"tasks\", \"task\": \"Sowing\", \"zones\": "
         "[[0, 0]]}]}]}",
         "levels[0].stages[0].task: must be one of"},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"tasks\", \"task\": \"Egg\", \"zones\": "
         "[[0, 0]], "
         "\"actions\": 0}]}]}",
         "levels[0].stages[0].actions: 0 is outside 1 to 20"},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"harvest\"}, {\"kind\": \"checkpoints\", "
         "\"points\": [[0, 0]]}]}]}",
         "levels[0].stages[0]: a harvest stage ends its level: it must come last"},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"unload\", \"at\": [0, 0]}]}]}",
         "levels[0].stages[0]: an unload stage does not end its level"},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"track\", \"gates\": [[0, 0, 0]]}]}]}",
         "levels[0].stages[0].gates: a track needs at least 2 gates"},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"track\", \"height\": 10, \"ceiling\": 12, "
         "\"gates\": [[0, 0, 0], [5, 5, 90]]}]}]}",
         "levels[0].stages[0].ceiling: must stand at least 4 m above the gates"},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"checkpoints\", \"points\": [[500, "
         "0]]}]}]}",
         "levels[0].stages[0].points[0]: (500, 0) lies outside the fenced ground"},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"clear\", \"at\": [0, 0], \"look\": "
         "\"Rock\"}]}]}",
         "levels[0].stages[0].look: must be \"Hay Bale\" or \"Snow Bank\""},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": []}]}", "levels[0]: needs \"stages\""},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"harvest\"}], \"pieces\": [{\"kind\": "
         "\"ford\", "
         "\"at\": [0, 0]}]}]}",
         "levels[0].pieces[0]: a ford needs \"size\" and \"to\""},
        {"{\"map\": \"M\", \"levels\": [], \"colour\": 3}", "(file): unknown key \"colour\""},
        {"{\"map\": \"M\", \"levels\": [{\"stages\": [{\"kind\": \"harvest\"", "not JSON that reads"},
        {"[[[[[[[[[[]]]]]]]]]]", "nested deeper than 8 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A reach of 100 each way puts the point (500, 0) outside the ground, while the small
        // coordinates of the other cases stay inside and add no second message.
        const content::MapWorkRead read = content::readLevelWork(c.text, "work.json", engine::Vec2(100.0f));
        EXPECT_FALSE(read.layout);
        // One fault must not set off others. The count is asserted because the lines below read
        // the first message.
        ASSERT_EQ(read.errors.size(), 1u) << ::testing::PrintToString(read.errors);
        EXPECT_NE(read.errors[0].find("work.json: "), std::string::npos);
        EXPECT_NE(read.errors[0].find(c.message), std::string::npos) << read.errors[0];
    }
}

namespace {

class LevelWorld : public GameTest {
protected:
    // Map and level count from zero here, while the scene's objects count from one: enter(0, 3)
    // brings up "Level (4)". The choice is made after the launch and before the scene loads, so
    // that the scene starts with it, and three frames let the start-up finish. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void enter(int map, int level) {
        launch();
        GameConstants::currentlySelectedMap = map;
        GameConstants::currentlySelectedLevel = level;
        ASSERT_TRUE(world().scenes().loadNow(content::levelSceneNames()[static_cast<std::size_t>(map)]));
        run().frames(3);
    }
    // A missing path throws with its name, which ends the test with a readable failure where a
    // null pointer would crash the whole run.
    Object& at(const std::string& path) {
        Object* o = world().find(path);
        if (o == nullptr)
            throw std::runtime_error("no object " + path);
        return *o;
    }
    bool errorFree() {
        // This goes through every line the log holds, not just those since the last call, so a
        // check late in a test also covers the steps before it.
        return std::none_of(world().log().lines().begin(), world().log().lines().end(),
                            [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; });
    }
};

} // namespace

TEST_F(LevelWorld, TheCuttableFieldStandsWhereTheMapsFieldIsWithEveryPlantNeededForFull) {
    enter(0, 3); // Green Valley 4: the harvester and the wheat
    ASSERT_TRUE(errorFree());
    CropCollection& field = *at("Level (4)/World/Stage 1/Field").getComponent<CropCollection>();
    const int plants = content::work::cropCount(FieldType::Wheat);
    // The upper bound ties in with the fullness check further down: each plant must weigh enough
    // for one left standing to show.
    EXPECT_GE(plants, 96);
    EXPECT_LE(plants, 150);
    ASSERT_EQ(field.crops.size(), static_cast<std::size_t>(plants));
    EXPECT_EQ(field.CropQuantity, static_cast<float>(plants));
    // The plants stand in untagged rows, each a capsule trigger of its field, all inside the card.
    const engine::Bounds card =
        at("Level (4)/World/Stage 1/Field/Card").getComponent<engine::BoxCollider>()->bounds();
    // A set keeps each parent once, so its size is the number of rows however many plants each row
    // holds.
    std::set<Object*> rows;
    for (const auto& crop : field.crops) {
        EXPECT_EQ(crop->tag(), "Crops");
        rows.insert(crop->parentObject());
        const auto* capsule = crop->getComponent<engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_TRUE(capsule->isTrigger());
        EXPECT_EQ(crop->getComponent<CropToCollect>()->cropCollection.get(), &field);
        // The test point is raised half a metre above the plant's origin, because the card's
        // bounds have a height as well as a width and depth and an origin at ground level could
        // miss them.
        EXPECT_TRUE(card.contains(crop->transform().position() + engine::Vec3(0.0f, 0.5f, 0.0f)));
    }
    EXPECT_EQ(rows.size(), 4u);
    for (Object* row : rows)
        EXPECT_EQ(row->tag(), "Untagged");
    // With one plant fewer than all the field would not be full.
    EXPECT_LT(100.0f - 1.0f / static_cast<float>(plants) * 100.0f, 99.5f);
    // The scene's own wheat (the decorative rows) is hidden by the level's start-up.
    const Object* decorative = HudMenuManager::instance->currentlyActiveLevel->fieldToCrop.get();
    // The level's own reference is used to reach the decorative field, which proves that the
    // hidden object is the one the level points at and not just one of the same name.
    ASSERT_NE(decorative, nullptr);
    EXPECT_EQ(decorative->name(), "WheatField");
    EXPECT_FALSE(decorative->activeSelf());
    EXPECT_EQ(at("Level (4)/World/Stage 1/Field/Card").getComponent<FieldInfoController>()->fieldTypeName,
              "Wheat");
}

TEST_F(LevelWorld, StagesShowOneAfterAnotherAndThePathLeadsToTheOneAtHand) {
    enter(2, 1); // Frost Ridge 2: sowing, then watering
    ASSERT_TRUE(errorFree());
    Object& worldRoot = at("Level (2)/World");
    LevelWork& work = *worldRoot.getComponent<LevelWork>();
    ASSERT_EQ(work.stages.size(), 2u);
    EXPECT_TRUE(work.stages[0]->activeSelf());
    EXPECT_FALSE(work.stages[1]->activeSelf());
    NavmeshPathDraw& path = *at("Level (2)/World/PathLine").getComponent<NavmeshPathDraw>();
    EXPECT_EQ(path.destination.get(), &at("Level (2)/World/Stage 1/Tasks/Zone 1"));
    TaskController& first = *at("Level (2)/World/Stage 1/Tasks").getComponent<TaskController>();
    // Only the last stage may end the level. The first has another after it, so it says No, and
    // the second is checked for Yes at the end of this test.
    EXPECT_EQ(first.needGameOver, NeedGameOver::No);
    EXPECT_EQ(first.Task.size(), 2u);
    TaskToDo& zone = *at("Level (2)/World/Stage 1/Tasks/Zone 1").getComponent<TaskToDo>();
    EXPECT_EQ(zone.taskType, TaskType::Seeding);
    EXPECT_EQ(zone.actionTry, 1) << "two actions a zone";
    EXPECT_EQ(at("Level (2)/World/Stage 1/Tasks/Zone 1").transform().childCount(), 3);

    // Two zones of two actions each make four, so this one call reports the whole stage as done
    // without walking the farmer through it.
    first.RemainingCropStruct(4.0f);
    // The change of stage is looked at after two frames, which gives the objects' updates time to
    // show the next stage and turn the path to it.
    run().frames(2);
    EXPECT_TRUE(work.stages[1]->activeSelf());
    // Current() counts from zero, so 1 is the second stage, the one named "Stage 2" in the scene.
    EXPECT_EQ(work.Current(), 1);
    EXPECT_EQ(path.destination.get(), &at("Level (2)/World/Stage 2/Tasks/Zone 1"));
    EXPECT_EQ(at("Level (2)/World/Stage 2/Tasks").getComponent<TaskController>()->needGameOver,
              NeedGameOver::Yes);
}

TEST_F(LevelWorld, ThePlayersCarryTheirFieldWorldParts) {
    // The farmer has his action relay; the harvester's cutter cuts plant by plant; the drone
    // throws sparks.
    enter(0, 1); // no cut scene: the player is there
    // The relay belongs to the farmer on foot, so the tractor must be without one.
    EXPECT_EQ(world().find("Tractor")->getComponent<TaskActionRelay>(), nullptr);
    // Each enter() launches and loads a scene again, so the player is fetched anew from the
    // manager every time. The levels are picked for who plays them: the farmer here, then the
    // harvester at (1, 3) and the drone at (1, 2).
    enter(2, 1);
    Object& farmer = *HudMenuManager::instance->playerSpanwer->currentPlayer;
    EXPECT_NE(farmer.getComponent<TaskActionRelay>(), nullptr);
    enter(1, 3);
    Object& harvester = *HudMenuManager::instance->playerSpanwer->currentPlayer;
    Object* cutter = HudMenuManager::instance->playerSpanwer->cropFieldController->harvesterCutter.get();
    ASSERT_NE(cutter, nullptr);
    EXPECT_NE(cutter->getComponent<HarvesterCutter>(), nullptr);
    EXPECT_TRUE(cutter->getComponent<engine::Collider>()->triggerPerCollider());
    // The cutter is reached through the field controller and the harvester through the spawner.
    // Comparing the root's name shows that the cutter hangs on the player's vehicle and does not
    // stand loose in the scene.
    EXPECT_EQ(cutter->transform().root().object().name(), harvester.name());
    enter(1, 2);
    Object& drone = *HudMenuManager::instance->playerSpanwer->currentPlayer;
    ASSERT_NE(drone.getComponent<DroneCollision>(), nullptr);
    EXPECT_FALSE(drone.getComponent<DroneCollision>()->sparks.empty());
    EXPECT_TRUE(errorFree());
}

TEST_F(LevelWorld, PiecesAndMarksStandWhereTheFileSays) {
    enter(2, 7); // Frost Ridge 8: a viewpoint at the stable
    ASSERT_TRUE(errorFree());
    const TPSPositionChange& view = *at("Level (8)/World/Pieces/Viewpoint").getComponent<TPSPositionChange>();
    // Single coordinates are compared with a small tolerance because a world position is computed
    // through the parents' transforms and may be off in the last digits.
    EXPECT_NEAR(view.newPostion->transform().position().x, -60.0f, 1e-4f);
    EXPECT_NEAR(view.lastPostion->transform().position().z, 68.0f, 1e-4f);
    EXPECT_EQ(view.needLookAt, TPSPositionChange::NeedLookAt::Yes);
    EXPECT_EQ(view.TaskInfoText, "The herd waits in the stable");
    EXPECT_FLOAT_EQ(view.delayEventTime, 2.0f);

    enter(2, 5); // Frost Ridge 6: the air track under its ceiling
    ASSERT_TRUE(errorFree());
    EXPECT_EQ(at("Level (6)/World/Stage 1/Track").transform().childCount(), 10) << "ten gates, nothing else";
    const Object& ceiling = at("Level (6)/World/Stage 1/Ceiling");
    EXPECT_EQ(ceiling.tag(), "DroneHeight");
    const HeightLimit& limit = *at("Level (6)/World/Stage 1/GroundMark").getComponent<HeightLimit>();
    EXPECT_FLOAT_EQ(limit.maxHeight, 14.0f);
    run().frames(3);
    // The marks follow the drone: the ground one under it, the other at it.
    const engine::Vec3 drone = HudMenuManager::instance->playerSpanwer->currentPlayer->transform().position();
    // The distance is compared with the drone's plain height, which holds only where the ground
    // lies at zero.
    EXPECT_NEAR(limit.dist, drone.y, 0.05f);
}

TEST_F(LevelWorld, TheDroneCarriesWhatTheZonesOfItsLevelAskFor) {
    // Frost Ridge 3: melons picked up, then sowing from the air, with the trailer's load.
    enter(2, 2);
    ASSERT_TRUE(errorFree());
    Object& drone = *HudMenuManager::instance->playerSpanwer->currentPlayer;
    DroneObjects& carried = *drone.getComponent<DroneObjects>();
    ASSERT_EQ(carried.objects.size(), 5u);
    // Loads are reached by their slot. Slot 1 is what the zones ask for, slot 3 the sprayer and
    // slot 4 the trailer's load; this test relies on those places.
    const DroneLoad& zoneLoad = *carried.Get(1)->getComponent<DroneLoad>();
    auto flyInto = [&](const std::string& zone) {
        // The drone is set down 1.5 m above the zone's origin instead of being flown there, and
        // the frames that follow let the physics notice the overlap and call the zone.
        drone.transform().setPosition(at(zone).transform().position() + engine::Vec3(0.0f, 1.5f, 0.0f));
        run().frames(3);
    };
    // What the slot shows is chosen for the stage at hand before the drone reaches a zone, while
    // the load itself is still hidden.
    EXPECT_EQ(zoneLoad.Shown(), DroneLoad::kMelon);
    EXPECT_FALSE(carried.Get(1)->activeSelf());
    EXPECT_TRUE(carried.Get(4)->activeSelf()) << "the trailer's load";
    // The pickup takes its one action as the drone comes in, and the zone, done, lets it go.
    at("Level (3)/World/Stage 1/Tasks/Zone 1")
        .getComponent<TaskToDo>()
        ->onTriggerEnter(*drone.getComponent<engine::BoxCollider>());
    // The zone's handler was called directly and no frame has passed since, so the load is caught
    // while the zone holds it. After the next frames the stage is over and it could no longer be
    // seen.
    EXPECT_TRUE(carried.Get(1)->activeInHierarchy());
    EXPECT_EQ(zoneLoad.Shown(), DroneLoad::kMelon);
    run().frames(2);
    EXPECT_TRUE(at("Level (3)/World/Stage 2").activeSelf());
    // The same slot changes from melon to seed as the stage changes, before the drone enters the
    // new zone.
    EXPECT_EQ(zoneLoad.Shown(), DroneLoad::kSeed) << "the sowing stage at hand";
    flyInto("Level (3)/World/Stage 2/Tasks/Zone 1");
    EXPECT_TRUE(carried.Get(1)->activeInHierarchy());
    EXPECT_EQ(zoneLoad.Shown(), DroneLoad::kSeed);
    EXPECT_TRUE(errorFree());

    // Golden Plains 3: spraying holds the controls and shows the sprayer, never a zone load.
    enter(1, 2);
    ASSERT_TRUE(errorFree());
    Object& sprayer = *HudMenuManager::instance->playerSpanwer->currentPlayer;
    DroneObjects& sprayerLoads = *sprayer.getComponent<DroneObjects>();
    // The position is set by hand here because flyInto holds on to the drone of the level before,
    // not to this one.
    sprayer.transform().setPosition(at("Level (3)/World/Stage 1/Tasks/Zone 1").transform().position() +
                                    engine::Vec3(0.0f, 1.5f, 0.0f));
    run().frames(3);
    ASSERT_TRUE(sprayerLoads.Get(3)->activeInHierarchy());
    EXPECT_NE(sprayerLoads.Get(3)->findChild("Sprayer"), nullptr);
    // The sprayer has a slot of its own, so the zone load must stay hidden even with the drone
    // inside the zone.
    EXPECT_FALSE(sprayerLoads.Get(1)->activeSelf());
    EXPECT_TRUE(errorFree());
}
