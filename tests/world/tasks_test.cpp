// Task zones and their sets, the farmer's action in a zone, the drone's work and the one-shot
// trigger actions.
#include <vector>

#include <gtest/gtest.h>

#include "platform/kits/drone/drone_movement.h"
#include "world/parts/drone_objects.h"
#include "world/parts/task_objects.h"
#include "world/task_action_relay.h"
#include "world/task_controller.h"
#include "world/task_to_do.h"
#include "world/trigger_action.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// Handles to one zone and to the set it belongs to. The entries of one build share a single set,
// so set() can take it from the first entry.
struct Zone {
    engine::Ref<TaskToDo> zone;
    engine::Ref<TaskController> set;
};

// Fixture whose zones() runs inside the build callback of playOnFoot or playWith. The accessors
// therefore point into the level built last, and a test must have built one before it calls zone()
// or set().
class Tasks : public WorldTest {
protected:
    // A set of `count` zones 10 m apart along x from (0, 0, 0), each with these values.
    void zones(Object& root, int count, std::function<void(TaskToDo&)> values,
               std::function<void(TaskController&)> setValues = {}) {
        Object& setObject = root.world().createObject("Tasks", &root);
        auto& set = setObject.addComponent<TaskController>();
        set.needGameOver = NeedGameOver::No;
        set.completeInfoText = "Well sown!";
        if (setValues)
            setValues(set);
        // A test may play several levels in turn. Without the clear, zone(0) and set() would still
        // lead to the first level's objects.
        made.clear();
        for (int i = 0; i < count; ++i) {
            Object& z = volume(setObject, "Zone " + std::to_string(i),
                               Vec3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
            auto& todo = z.addComponent<TaskToDo>();
            todo.taskController = engine::Ref<TaskController>(set);
            values(todo);
            // The set tracks its open zones in this list; a completed zone leaves it, so the bar
            // test finds it empty after its single zone.
            set.Task.emplace_back(&z);
            made.push_back({engine::Ref<TaskToDo>(todo), engine::Ref<TaskController>(set)});
        }
        // The counter sits in the fixture and outlives a level, so a test that checks it for more
        // than one level resets it first.
        set.waypoint.add([this] { ++waypoints; });
    }
    TaskToDo& zone(int i = 0) { return *made[static_cast<std::size_t>(i)].zone; }
    TaskController& set() { return *made.front().set; }
    // Call this after playing, once for each level: player() is the body of the level in play. On
    // foot the tests press E through this component, while the drone test gets its presses
    // answered without it.
    void giveRelay() { player().addComponent<TaskActionRelay>(); }

    std::vector<Zone> made;
    int waypoints = 0;
    int droneEvents = 0;
};

} // namespace

TEST_F(Tasks, TheBarShowsTheShareOfActionsDoneOnceEachEffectLands) {
    struct Case {
        // Counts the actions left after the first one, so a zone takes actionTry + 1 actions. With
        // 3 there are four, and the bar goes 0.25, 0.5, 0.75, 1.
        int actionTry;
        std::vector<float> bars;
    };
    const Case cases[] = {
        {2, {1.0f / 3.0f, 2.0f / 3.0f, 1.0f}}, {0, {1.0f}}, {3, {0.25f, 0.5f, 0.75f, 1.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actionTry);
        waypoints = 0;
        playOnFoot([&](Object& root) {
            zones(root, 1, [&](TaskToDo& z) {
                z.taskType = TaskType::Seeding;
                z.needProgressBar = TaskToDo::NeedProgressBar::Yes;
                z.actionTry = c.actionTry;
                z.actionParticletime = 0.5f;
                // For work with an effect the press itself does not check for completion; this
                // call, raised as the effect lands, does.
                z.particleEvent.addCall(z, "TaskToDo.CheckRemainingAttampts");
            });
        });
        giveRelay();
        EXPECT_TRUE(gameplay().progressBar->object().activeInHierarchy());
        EXPECT_FLOAT_EQ(bar(), 0.0f);
        moveTo(Vec3(0.0f));
        for (std::size_t k = 0; k < c.bars.size(); ++k) {
            pressE();
            // pressE runs two frames only, far less than the 0.5 s effect, so even the last action
            // has not completed the zone yet. The 0.6 s below then carry it past the landing.
            EXPECT_FALSE(zone().Completed());
            seconds(0.6);
            EXPECT_NEAR(bar(), c.bars[k], 1e-6f) << "after action " << k + 1;
        }
        EXPECT_TRUE(zone().Completed()) << "the last action's effect checks the attempts";
        EXPECT_TRUE(set().Task.empty());
        EXPECT_FALSE(zone().getComponent<engine::BoxCollider>()->enabled());
        EXPECT_EQ(waypoints, 1);
        EXPECT_FALSE(at("Farmer1/SeedBucket").activeSelf()) << "the tool goes back with the last attempt";
    }
    // Two thirds occurs only in the three-action case, so this looks back at the log of the first
    // level played.
    EXPECT_TRUE(logged("ratioTry: 0.6666667"));
}

TEST_F(Tasks, ASetIsDoneWithNeedTaskAttemptsZonesOpenAndEveryLaterZoneRepeatsTheEnd) {
    playOnFoot([&](Object& root) {
        // An actionTry of -1 stands for no actions left, so a direct call of
        // CheckRemainingAttampts completes a zone with no farmer near it.
        zones(
            root, 3, [](TaskToDo& z) { z.actionTry = -1; },
            [](TaskController& s) {
                // One zone may stay open: of three zones the first completion leaves two open,
                // which is too many, and the second leaves one, which finishes the set.
                s.needTaskAttempts = 1;
                s.needGameOver = NeedGameOver::Yes;
            });
    });
    zone(0).CheckRemainingAttampts();
    EXPECT_FALSE(infoShown());
    zone(1).CheckRemainingAttampts();
    EXPECT_TRUE(infoShown());
    EXPECT_EQ(info(), "Well sown!");
    EXPECT_TRUE(GameConstants::isPlayerWin);
    seconds(2.1);
    EXPECT_FALSE(infoShown());
    EXPECT_FALSE(hud().gameOverMenu->object().activeSelf());
    seconds(2.0);
    EXPECT_TRUE(hud().gameOverMenu->object().activeSelf()) << "the level ends 4 s after the set is done";

    // The third zone completing runs the completion step again.
    hud().gameOverMenu->object().setActive(false);
    world().time().setTimeScale(1.0f);
    zone(2).CheckRemainingAttampts();
    EXPECT_TRUE(infoShown());
    EXPECT_TRUE(hud().GameOverPending());
}

TEST_F(Tasks, ASetThatGoesOnRaisesItsWaypointOnly) {
    playOnFoot([&](Object& root) { zones(root, 1, [](TaskToDo& z) { z.actionTry = -1; }); });
    zone().CheckRemainingAttampts();
    EXPECT_EQ(waypoints, 1);
    EXPECT_FALSE(infoShown());
    EXPECT_FALSE(GameConstants::isPlayerWin);
    seconds(5.0);
    EXPECT_FALSE(hud().GameOverPending());
}

TEST_F(Tasks, ZonesHandTheFarmerTheToolOfTheirWork) {
    struct Case {
        TaskType type;
        const char* shown; // tool object below the farmer, or null
        // Tells whether the zone keeps the tool in playerObject. Only a recorded tool is put away
        // when the zone completes, which the check after the action derives from this flag.
        bool recorded;
    };
    const Case cases[] = {
        {TaskType::Seeding, "SeedBucket", true}, {TaskType::Vaccine, "WateringCan", true},
        {TaskType::Tree, "SharpAxe", true},      {TaskType::Watermelon, "Watermelon", false},
        {TaskType::Milking, nullptr, false},     {TaskType::Egg, nullptr, false},
        {TaskType::Tomato, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        playOnFoot([&](Object& root) {
            zones(root, 1, [&](TaskToDo& z) {
                z.taskType = c.type;
                z.needActionButton = TaskToDo::NeedActionButton::Yes;
                z.particleEvent.addCall(z, "TaskToDo.CheckRemainingAttampts");
            });
        });
        giveRelay();
        EXPECT_FALSE(controls().actionButton->activeSelf());
        moveTo(Vec3(0.0f));
        EXPECT_TRUE(controls().actionButton->activeSelf());
        for (const char* tool : {"SeedBucket", "WateringCan", "SharpAxe", "Watermelon"})
            EXPECT_EQ(at(std::string("Farmer1/") + tool).activeSelf(),
                      c.shown != nullptr && std::string(tool) == c.shown)
                << tool;
        EXPECT_EQ(zone().playerObject.get() != nullptr, c.recorded);

        // One action is the whole of this zone's work (actionTry 0). Kinds without an effect are
        // checked at once, the others as their effect lands; the watermelon, never recorded,
        // stays in the farmer's hands.
        pressE();
        seconds(0.1);
        EXPECT_TRUE(zone().Completed());
        if (c.shown != nullptr) {
            EXPECT_EQ(at(std::string("Farmer1/") + c.shown).activeSelf(), !c.recorded);
        }
        // Leaving on foot changes nothing more.
        moveTo(Vec3(0.0f, 0.0f, -20.0f));
        EXPECT_TRUE(controls().actionButton->activeSelf());
    }
}

TEST_F(Tasks, TheFarmersActionCountsOnlyInsideAnOpenZone) {
    playOnFoot([&](Object& root) {
        zones(root, 1, [](TaskToDo& z) {
            // One left after the first means two actions: the count goes 1, 0, -1, and the zone
            // completes on the second. Milking has no effect to wait for, so each press is checked
            // at once.
            z.actionTry = 1;
            z.taskType = TaskType::Milking;
        });
    });
    giveRelay();
    pressE();
    EXPECT_EQ(zone().actionTry, 1) << "outside the zone";
    moveTo(Vec3(0.0f));
    pressE();
    EXPECT_EQ(zone().actionTry, 0);
    pressE();
    EXPECT_TRUE(zone().Completed());
    pressE();
    EXPECT_EQ(zone().actionTry, -1) << "a done zone counts no more";
}

TEST_F(Tasks, AZoneWatchingItsChildCompletesWhileABodyStaysInsideOnceTheChildIsGone) {
    playOnFoot([&](Object& root) {
        zones(root, 1, [](TaskToDo& z) { z.needAttampt = TaskToDo::NeedAttampt::No; });
        Object& zoneObject = made.front().zone->object();
        root.world().createObject("Patches", &zoneObject);
        // Creation order matters: Patches becomes child 0 and Bales child 1, and child 1 is the
        // one the zone watches. Deactivating it is enough to count as gone; it need not be
        // destroyed.
        root.world().createObject("Bales", &zoneObject);
    });
    at("Level (1)/Tasks/Zone 0/Bales").setActive(false);
    seconds(0.5);
    EXPECT_FALSE(zone().Completed()) << "nobody inside";
    moveTo(Vec3(0.0f));
    EXPECT_TRUE(zone().Completed());
    EXPECT_EQ(waypoints, 1);
    seconds(0.5);
    EXPECT_EQ(waypoints, 1) << "completed once";

    // Without a child 1 there is nothing to watch: one error, no completion.
    playOnFoot([&](Object& root) {
        zones(root, 1, [](TaskToDo& z) { z.needAttampt = TaskToDo::NeedAttampt::No; });
    });
    // Ten frames inside give the zone repeated chances to complain, so the count of one shows that
    // the error is not logged every frame.
    moveTo(Vec3(0.0f), 10);
    EXPECT_FALSE(zone().Completed());
    EXPECT_EQ(logCount("has no child 1"), 1u);
}

TEST_F(Tasks, TheDroneWorksAZoneOnEntryOrOnTheActionInputWhileInside) {
    auto build = [&](TaskToDo::NeedActionButton button) {
        // The returned callback runs after build has returned, so button, a parameter of build, is
        // captured by value; a reference would dangle.
        return [&, button](Object& root) {
            zones(root, 1, [&, button](TaskToDo& z) {
                z.taskType = TaskType::Seeding;
                z.needActionButton = button;
                z.droneEvents.add([this] { ++droneEvents; });
            });
        };
    };
    // The drone has a second collider: a zone hears the body once.
    auto twoColliders = [&] {
        Object& arm = world().createObject("Arm", &player());
        arm.transform().setLocalPosition(Vec3(0.5f, 0.0f, 0.0f));
        // At 0.5 m from the body's centre the arm enters the 4 m zone together with the body;
        // counting colliders instead of bodies would raise droneEvents twice.
        arm.addComponent<engine::SphereCollider>().setRadius(0.2f);
        run().frames(1);
    };
    const Vec3 inside(0.0f, 1.0f, 0.0f);
    const Vec3 outside(0.0f, 1.0f, -20.0f);

    playWith(LevelType::Vehicle, VehicleType::Drone, build(TaskToDo::NeedActionButton::No), outside);
    twoColliders();
    // Belongs to the first level's drone, so it must not be used after the second playWith below.
    DroneObjects& carried = *spawner().droneObjects;
    moveTo(inside);
    EXPECT_EQ(droneEvents, 1);
    EXPECT_TRUE(carried.objects[1]->activeSelf()) << "the zone's load under the drone";
    pressE();
    EXPECT_EQ(droneEvents, 1);
    moveTo(outside);
    EXPECT_FALSE(carried.objects[1]->activeSelf());

    droneEvents = 0;
    playWith(LevelType::Vehicle, VehicleType::Drone, build(TaskToDo::NeedActionButton::Yes), outside);
    twoColliders();
    moveTo(inside);
    EXPECT_EQ(droneEvents, 0);
    // With an action button the entry only sets invokeEvent. It stays set after a press, which is
    // why two presses give two events, and leaving the zone clears it.
    EXPECT_TRUE(zone().invokeEvent);
    EXPECT_TRUE(controls().actionButton->activeSelf());
    pressE();
    pressE();
    EXPECT_EQ(droneEvents, 2) << "every press inside";
    moveTo(outside);
    EXPECT_FALSE(zone().invokeEvent);
    EXPECT_FALSE(controls().actionButton->activeSelf());
    pressE();
    EXPECT_EQ(droneEvents, 2) << "leaving clears the wait";
}

TEST_F(Tasks, ControlsOffHidesTheControlsForAWhileWithTheDronesObjectThree) {
    playWith(LevelType::Vehicle, VehicleType::Drone, [&](Object& root) { zones(root, 1, [](TaskToDo&) {}); });
    DroneObjects& carried = *spawner().droneObjects;
    controls().actionButton->setActive(true);
    zone().ControlsOff(3.0f);
    EXPECT_FALSE(controls().actionButton->activeSelf());
    EXPECT_FALSE(controls().joystickToggle->activeSelf());
    EXPECT_FALSE(controls().droneJoystickToggle->activeSelf());
    EXPECT_TRUE(carried.objects[3]->activeSelf());
    seconds(3.1);
    EXPECT_TRUE(controls().joystickToggle->activeSelf());
    EXPECT_TRUE(controls().droneJoystickToggle->activeSelf());
    for (const auto& o : carried.objects)
        EXPECT_FALSE(o->activeSelf());

    zone().DroneTask(7);
    EXPECT_TRUE(logged("has no object 7")) << "an index past the drone's objects is skipped";
}

TEST_F(Tasks, TheSetFindsTheFarmersToolsOnceThePlayerIsThere) {
    playOnFoot([&](Object& root) { zones(root, 1, [](TaskToDo&) {}); });
    EXPECT_EQ(set().CurrentPlayer(), nullptr);
    // The set finds the player's tools some time after it starts: it has none in the first frames,
    // and by 0.6 s it holds the same object as the spawner.
    seconds(0.6);
    ASSERT_EQ(set().CurrentPlayer(), spawner().taskObjects.get());
    at("Farmer1/SeedBucket").setActive(true);
    at("Farmer1/WateringCan").setActive(true);
    at("Farmer1/SharpAxe").setActive(true);
    set().disableObjects();
    EXPECT_FALSE(at("Farmer1/SeedBucket").activeSelf());
    EXPECT_FALSE(at("Farmer1/WateringCan").activeSelf());
    EXPECT_TRUE(at("Farmer1/SharpAxe").activeSelf());
}

TEST_F(Tasks, TheLastZoneStartedIsTheInstanceUntilItsSceneGoes) {
    playOnFoot([&](Object& root) { zones(root, 2, [](TaskToDo&) {}); });
    EXPECT_EQ(TaskToDo::instance.get(), &zone(1));
    // The next level has no zones, so no later start overwrites instance and the handle itself
    // must notice that its zone is gone.
    levels = {LevelSpec{}};
    play();
    EXPECT_FALSE(TaskToDo::instance) << "a reloaded level leaves an empty handle, never a dangling one";
}

namespace {

class Triggers : public WorldTest {
protected:
    // Records each raised list by a word in calls, so a test can check order and number together.
    // The 6 m box reaches 3 m from the origin, well clear of the spawn at z = -20.
    void withTrigger(LevelType type, VehicleType vehicle) {
        playWith(type, vehicle, [&](Object& root) {
            auto& t = volume(root, "Trigger", Vec3(0.0f), Vec3(6.0f)).addComponent<TriggerAction>();
            t.OnTriggerEnterAction.add([this] { calls.push_back("enter"); });
            t.OnTriggerExitAction.add([this] { calls.push_back("exit"); });
            t.DroneOnTriggerExitAction.add([this] { calls.push_back("farmer exit"); });
        });
    }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(Triggers, TheFarmerEnteringHidesTheOnFootControlsAndTheTriggerGoes) {
    withTrigger(LevelType::ThirdPerson, VehicleType::Tractor);
    hud().ShowThirdPersonControl(true);
    moveTo(Vec3(0.0f));
    EXPECT_EQ(calls, std::vector<std::string>{"enter"});
    EXPECT_FALSE(hud().TPSControls->activeSelf());
    EXPECT_FALSE(at("Level (1)/Trigger").activeSelf());
    moveTo(Vec3(0.0f, 0.0f, -20.0f));
    moveTo(Vec3(0.0f));
    EXPECT_EQ(calls, std::vector<std::string>{"enter"}) << "a second entry raises nothing";

    // Active again, it fires again; the farmer leaving raises the drone exit list.
    at("Level (1)/Trigger").setActive(true);
    at("Level (1)/Trigger").getComponent<TriggerAction>()->DroneOnTriggerExitAction.removeAll();
    // The farmer still stands at the origin, so activating the trigger around him counts as a new
    // entry without any move.
    run().frames(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Triggers, VehiclesAndTheDroneFireItOnceAndOnlyAVehiclesExitCounts) {
    withTrigger(LevelType::Vehicle, VehicleType::PickupTruck);
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(calls, std::vector<std::string>{"enter"});
    EXPECT_FALSE(at("Level (1)/Trigger").activeSelf());

    // withTrigger does not empty the record, and the pickup's entry would otherwise still be in
    // it.
    calls.clear();
    withTrigger(LevelType::Vehicle, VehicleType::Drone);
    moveTo(Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(calls, std::vector<std::string>{"enter"});
    EXPECT_TRUE(logged("Drone trigger"));
    EXPECT_TRUE(logged("Drone trigger2"));
}

TEST_F(Triggers, TaskCompleteShowsForTwoSecondsAndTheLevelEndsAfterFour) {
    withTrigger(LevelType::ThirdPerson, VehicleType::Tractor);
    // Called directly, with no body in the trigger: the action itself shows the text and schedules
    // the end. The two waits check at 2.1 s and 4.1 s, each just past its limit.
    at("Level (1)/Trigger").getComponent<TriggerAction>()->GameOverTaskActionTrigger();
    EXPECT_EQ(info(), "Task Complete");
    EXPECT_TRUE(GameConstants::isPlayerWin);
    seconds(2.1);
    EXPECT_FALSE(infoShown());
    EXPECT_FALSE(hud().gameOverMenu->object().activeSelf());
    seconds(2.0);
    EXPECT_TRUE(hud().gameOverMenu->object().activeSelf());
}
