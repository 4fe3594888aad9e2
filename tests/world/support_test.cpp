// The support components: the drone's height limit and sparks, repositioning volumes, gates,
// enable actions and the small one-line parts.
#include <vector>

#include <gtest/gtest.h>

#include "parts_world.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/chase_camera.h"
#include "platform/ui/pointer_events.h"
#include "platform/visual/animator.h"
#include "platform/visual/camera.h"
#include "world/button_press_hold.h"
#include "world/camera_position.h"
#include "world/drone_collision.h"
#include "world/foot_controls_hider.h"
#include "world/gate_trigger.h"
#include "world/height_limit.h"
#include "world/helicopter_wings.h"
#include "world/hide_image.h"
#include "world/hide_show_buttons.h"
#include "world/look_at_rotation_locked.h"
#include "world/on_enable_action.h"
#include "world/self_destruct.h"
#include "world/simple_look_at.h"
#include "world/tps_position_change.h"
#include "world/vehicle_position_change.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// Real contacts drive these tests: fly() builds the level and the obstacles, moveTo() puts the
// drone close to one, and sticks() pushes it in. The drone is then taken away again so that
// delayed effects can run out. fly() may be called more than once in a test, each time starting a
// new level.
class DroneContacts : public WorldTest {
protected:
    // The drone below a ceiling tagged "DroneHeight" (underside at y 6) and beside a wall at
    // x 10; its DroneCollision gets `sparks` when given.
    void fly(engine::Template sparks = {}) {
        playWith(
            LevelType::Vehicle, VehicleType::Drone,
            [](Object& root) {
                Object& ceiling = root.world().createObject("Ceiling", &root);
                ceiling.setTag("DroneHeight");
                ceiling.transform().setPosition(Vec3(0.0f, 6.5f, 0.0f));
                // One unit high and centred at y 6.5, so its underside is at 6. It reaches 4 units
                // to each side, well short of the wall.
                ceiling.addComponent<engine::BoxCollider>().setSize(Vec3(8.0f, 1.0f, 8.0f));
                Object& wall = root.world().createObject("Wall", &root);
                wall.transform().setPosition(Vec3(10.5f, 2.0f, 0.0f));
                // One unit thick and centred at x 10.5, so the face towards the drone is at x 10.
                wall.addComponent<engine::BoxCollider>().setSize(Vec3(1.0f, 6.0f, 6.0f));
            },
            Vec3(0.0f, 2.0f, -15.0f));
        auto& collision = player().addComponent<DroneCollision>();
        // Assigned before any further frame runs, so the first contact already finds the effect.
        collision.sparks = std::move(sparks);
        // Without this the player's input could compete with the values that sticks() sets.
        player().getComponent<engine::DroneMovement>()->setPlayerInput(false);
    }
    /// Flies on the sticks: climb (left y) and sideways (right x).
    void sticks(float climb, float sideways) {
        player().getComponent<engine::DroneMovement>()->setSticks(engine::Vec2(0.0f, climb),
                                                                  engine::Vec2(sideways, 0.0f));
    }
    // Only the root of a spark effect has the tag, so each effect counts once however many
    // children it has.
    int sparksAlive() { return static_cast<int>(world().findObjectsWithTag("Spark").size()); }
};

// The template holds a function that builds a new effect in the world it is given. Glow sits one
// level deeper than Flash and Embers, which lets a test tell scaling of direct children from
// scaling of the whole tree.
engine::Template sparkTemplate() {
    return engine::Template("Sparks", [](engine::World& w) -> Object& {
        Object& s = w.createObject("Sparks");
        s.setTag("Spark");
        w.createObject("Flash", &s);
        w.createObject("Glow", &w.createObject("Embers", &s));
        return s;
    });
}

} // namespace

TEST_F(DroneContacts, PressingTheCeilingWarnsEveryStepAndTheControlsComeBackTwoSecondsAfter) {
    fly();
    // Shown first, so that finding it hidden later is the work of the contact.
    controls().droneJoystickToggle->setActive(true);
    // Half a unit below the underside at y 6; the climb stick then presses the drone against it.
    moveTo(Vec3(0.0f, 5.5f, 0.0f), 1);
    sticks(1.0f, 0.0f);
    seconds(0.5);
    EXPECT_TRUE(controls().caution->activeSelf());
    EXPECT_FALSE(controls().droneJoystickToggle->activeSelf());
    // More than ten messages in half a second cannot come from a single report on entering the
    // contact.
    EXPECT_GT(logCount("Drone Height Limit"), 10u) << "every physics step of the contact";
    // Someone shows the stick: the next step takes it away again.
    controls().droneJoystickToggle->setActive(true);
    run().frames(2);
    EXPECT_FALSE(controls().droneJoystickToggle->activeSelf());

    // Past 2 s the first Controls() come due while the contact goes on warning.
    const std::size_t warnings = logCount("Drone Height Limit");
    seconds(2.0);
    // Over 90 messages in 2 s are more than 45 a second, so the warnings cannot have paused for
    // long when the first Controls() ran.
    EXPECT_GT(logCount("Drone Height Limit"), warnings + 90u);

    // The stick is released before the move; otherwise the drone would climb back to the ceiling
    // and renew the contact.
    sticks(0.0f, 0.0f);
    moveTo(Vec3(0.0f, 2.0f, 0.0f), 1);
    seconds(2.1);
    EXPECT_FALSE(controls().caution->activeSelf()) << "the last Controls() comes 2 s after the contact";
    EXPECT_TRUE(controls().droneJoystickToggle->activeSelf());
    EXPECT_TRUE(controls().joystickToggle->activeSelf());
}

TEST_F(DroneContacts, AWallThrowsSparksOfTwiceTheDronesScaleThatLastOneSecond) {
    // Two scales show that the spark's size follows the drone's: scale 1 gives 2, and scale 1.5
    // gives 3.
    for (float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        fly(sparkTemplate());
        // Set before the drone nears the wall, so the first spark is already made at this scale.
        player().transform().setLocalScale(Vec3(scale));
        moveTo(Vec3(9.0f, 2.0f, 0.0f), 1);
        sticks(0.0f, 1.0f);
        // Stops at the first frame that has a spark, so the spark is still new when its lifetime
        // is measured below. The limit of 60 frames ends the wait if none appears.
        ASSERT_TRUE(run().until([&] { return sparksAlive() > 0; }, 60));
        std::vector<Object*> sparks = world().findObjectsWithTag("Spark");
        ASSERT_FALSE(sparks.empty());
        Object& spark = *sparks.front();
        EXPECT_EQ(spark.transform().localScale(), Vec3(2.0f * scale));
        EXPECT_EQ(spark.findChild("Flash")->transform().localScale(), Vec3(2.0f * scale));
        EXPECT_EQ(spark.findChild("Embers")->transform().localScale(), Vec3(2.0f * scale));
        EXPECT_EQ(spark.findChild("Embers/Glow")->transform().localScale(), Vec3(1.0f))
            << "direct children only";
        EXPECT_NEAR(spark.transform().position().x, 10.0f, 0.05f) << "at the contact, on the wall's face";
        // Its forward axis leaves the wall along the contact normal, towards the drone.
        EXPECT_LT(spark.transform().forward().x, -0.99f);

        // The plain reference `spark` must not be used after the effect is removed. This handle
        // can still be asked then, and it tests false once the object is gone.
        const engine::Ref<Object> first(spark);
        // The drone has to leave the wall, because further contacts would throw new sparks and the
        // count at the end could not be 0.
        sticks(0.0f, 0.0f);
        moveTo(Vec3(0.0f, 2.0f, 0.0f), 1);
        // 0.9 s and then 1.1 s in total lie on either side of the one-second life.
        seconds(0.9);
        EXPECT_TRUE(first);
        seconds(0.2);
        EXPECT_FALSE(first) << "removed 1 s after it appeared";
        EXPECT_EQ(sparksAlive(), 0);
    }
}

TEST_F(DroneContacts, WithoutASparkEffectEachContactSaysSo) {
    fly();
    // This message is already there before any contact; the one checked below comes only from
    // touching the wall.
    EXPECT_TRUE(logged("the sparks effect is missing"));
    moveTo(Vec3(9.0f, 2.0f, 0.0f), 1);
    sticks(0.0f, 1.0f);
    seconds(1.0);
    EXPECT_TRUE(logged("no spark effect is assigned"));
}

TEST(SparkRotation, TheSparksForwardAxisFollowsTheContactNormal) {
    // All of these have length 1, the slanted one too (0.36 + 0.64 = 1). They must, since each is
    // compared with a rotated unit axis.
    const Vec3 normals[] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0.6f, 0.8f}, {0, -1, 0}};
    for (const Vec3& n : normals) {
        const engine::Quat r = DroneCollision::SparkRotation(n);
        const Vec3 forward = r * engine::axis::forward;
        EXPECT_NEAR(glm::distance(forward, n), 0.0f, 1e-4f) << n.x << " " << n.y << " " << n.z;
    }
    // On the ground the spark lies −90° about x.
    const engine::Quat flat = DroneCollision::SparkRotation(engine::axis::up);
    // The forward axis alone leaves the roll about it open. Comparing the whole rotation fixes the
    // roll as well for a spark on flat ground.
    EXPECT_NEAR(engine::quatAngle(flat, engine::quatAngleAxis(-90.0f, engine::axis::right)), 0.0f, 1e-3f);
}

TEST_F(WorldTest, TheHeightLimitTakesTheClimbStickAtItsDistance) {
    playWith(
        LevelType::Vehicle, VehicleType::Drone,
        [](Object& root) { root.world().createObject("Ground Mark", &root); }, Vec3(0.0f, 2.0f, 0.0f));
    auto& limit = player().addComponent<HeightLimit>();
    limit.maxHeight = 10.0f;
    limit.obj = engine::Ref<Object>(at("Level (1)/Ground Mark"));
    // Shown by hand, so the check after two frames proves that at height 2 the limit leaves the
    // stick alone.
    controls().droneJoystickToggle->setActive(true);
    run().frames(2);
    EXPECT_TRUE(controls().droneJoystickToggle->activeSelf());
    // The mark is at height 0, so the distance becomes 10.5, just over the limit of 10.
    moveTo(Vec3(0.0f, 10.5f, 0.0f));
    EXPECT_NEAR(limit.dist, 10.5f, 0.1f);
    EXPECT_FALSE(controls().droneJoystickToggle->activeSelf());

    limit.obj.reset();
    // Three frames without a mark must still give a single message, so the error is not repeated
    // each frame.
    run().frames(3);
    EXPECT_EQ(logCount("HeightLimit on"), 1u) << "nothing to measure from: one error, no crash";
}

namespace {

class Repositioning : public WorldTest {
protected:
    // Reuses the dimmer's animator if there is one and otherwise adds it, so the test can always
    // read which triggers were fired.
    engine::Animator& dimmerBlink() {
        Object& dimmer = *gameplay().dimmer;
        auto* a = dimmer.getComponent<engine::Animator>();
        return a != nullptr ? *a : dimmer.addComponent<engine::Animator>();
    }
};

} // namespace

TEST_F(Repositioning, AVehicleBlinksAndIsPutAtTheSpotOrStaysWithItsBodyFreed) {
    struct Case {
        VehiclePositionChange::NeedRotate rotate;
        VehiclePositionChange::NeedPopup popup;
    };
    // The two settings are switched together: one round has both the move and the message, the
    // other has neither.
    for (const Case c : {Case{VehiclePositionChange::NeedRotate::Yes, VehiclePositionChange::NeedPopup::Yes},
                         Case{VehiclePositionChange::NeedRotate::No, VehiclePositionChange::NeedPopup::No}}) {
        const bool moves = c.rotate == VehiclePositionChange::NeedRotate::Yes;
        SCOPED_TRACE(moves ? "put at the spot, with a message" : "stays, no message");
        // Declared inside the loop, so each round counts its own entries.
        int entered = 0;
        playWith(LevelType::Vehicle, VehicleType::Tractor, [&](Object& root) {
            Object& spot = root.world().createObject("Spot", &root);
            spot.transform().setPosition(Vec3(20.0f, 0.0f, 20.0f));
            spot.transform().setRotation(engine::quatAngleAxis(90.0f, engine::axis::up));
            auto& change = volume(root, "Ford", Vec3(0.0f), Vec3(8.0f)).addComponent<VehiclePositionChange>();
            change.newPostion = engine::Ref<Object>(spot);
            change.needRotate = c.rotate;
            change.needPopup = c.popup;
            change.TaskInfoText = "The ford is too deep";
            change.onTriggerEnterEvent.add([&] { ++entered; });
        });
        engine::Animator& blink = dimmerBlink();
        // Frozen on purpose beforehand; otherwise finding no constraints after the entry would
        // prove nothing.
        player().getComponent<engine::Rigidbody>()->setConstraints(
            engine::RigidbodyConstraints::FreezeRotation);
        moveTo(Vec3(0.0f, 0.5f, 0.0f), 2);
        EXPECT_EQ(entered, 1);
        // Exactly one trigger, so a single entry does not start the blink twice.
        EXPECT_EQ(blink.triggersFired(), std::vector<std::string>{"Blink"});
        EXPECT_TRUE(gameplay().dimmer->activeSelf());
        EXPECT_EQ(player().getComponent<engine::Rigidbody>()->constraints(),
                  engine::RigidbodyConstraints::None);
        EXPECT_TRUE(hud().VehicleControls->activeSelf());
        // The position is read only after these frames, so it is the one the physics body keeps
        // and not a value that the next step overrides.
        run().frames(3);
        const Vec3 p = player().transform().position();
        if (moves) {
            EXPECT_NEAR(p.x, 20.0f, 0.1f);
            EXPECT_NEAR(p.z, 20.0f, 0.1f);
            EXPECT_EQ(info(), "The ford is too deep");
            // Just over the 2 s that the popup lasts.
            seconds(2.1);
            EXPECT_FALSE(infoShown());
            EXPECT_FALSE(gameplay().dimmer->activeSelf()) << "the popup's end takes the dimmer too";
        } else {
            // Height is left out, because the tractor may settle on the ground. Staying within
            // half a unit of where moveTo() put it shows that it was not sent to the spot at x 20,
            // z 20.
            EXPECT_LT(glm::length(Vec3(p.x, 0.0f, p.z)), 0.5f);
            EXPECT_FALSE(infoShown());
            seconds(2.1);
            EXPECT_TRUE(gameplay().dimmer->activeSelf()) << "without a popup the dimmer stays";
        }
    }
}

TEST_F(Repositioning, TheFarmerIsPutAtTheSpotAndBackAfterThreeTimesTheDelay) {
    int delayed = 0;
    playOnFoot([&](Object& root) {
        engine::World& w = root.world();
        Object& there = w.createObject("There", &root);
        there.transform().setPosition(Vec3(15.0f, 0.0f, 0.0f));
        Object& back = w.createObject("Back", &root);
        back.transform().setPosition(Vec3(-15.0f, 0.0f, 0.0f));
        Object& cow = w.createObject("Cow", &root);
        cow.transform().setPosition(Vec3(15.0f, 1.0f, 5.0f));
        Object& sparkle = w.createObject("Sparkle", &root);
        auto& change = volume(root, "Stall", Vec3(0.0f)).addComponent<TPSPositionChange>();
        change.newPostion = engine::Ref<Object>(there);
        change.lastPostion = engine::Ref<Object>(back);
        change.particle = engine::Ref<Object>(sparkle);
        change.needLookAt = TPSPositionChange::NeedLookAt::Yes;
        change.lookAtTarget = engine::Ref<Object>(cow);
        change.needPopup = TPSPositionChange::NeedPopup::Yes;
        change.TaskInfoText = "Milk the cow";
        // This one value sets both times checked below: the event comes after 2 s and the return
        // after 3 × 2 = 6 s.
        change.delayEventTime = 2.0f;
        change.delayEvent.add([&] { ++delayed; });
    });
    engine::LookAtTarget& look = *spawner().targetLookAt;
    // The stall is at the origin, so this puts the farmer into its volume, and the entry starts
    // everything checked below.
    moveTo(Vec3(0.0f), 2);
    EXPECT_FALSE(hud().TPSControls->activeSelf());
    EXPECT_TRUE(gameplay().dimmer->activeSelf());
    EXPECT_NEAR(player().transform().position().x, 15.0f, 0.05f);
    EXPECT_TRUE(look.enabled());
    EXPECT_TRUE(look.hasTarget());
    EXPECT_EQ(info(), "Milk the cow");
    // The waits add up. 1.9 and 2.1 s lie on either side of the event at 2 s; another 3.7 s makes
    // 5.8 s, still before the return, and the last 0.2 s reaches 6 s.
    seconds(1.9);
    EXPECT_EQ(delayed, 0);
    seconds(0.2);
    EXPECT_EQ(delayed, 1) << "the delayed event at 2 s";
    EXPECT_FALSE(infoShown());
    seconds(3.7);
    EXPECT_NEAR(player().transform().position().x, 15.0f, 0.05f);
    seconds(0.2);
    EXPECT_NEAR(player().transform().position().x, -15.0f, 0.05f) << "put back at 6 s";
    EXPECT_FALSE(look.enabled());
    EXPECT_TRUE(hud().TPSControls->activeSelf());
    EXPECT_FALSE(gameplay().dimmer->activeSelf());
    // The particle object set on the component has to be hidden again by the end of the visit.
    EXPECT_FALSE(at("Level (1)/Sparkle").activeSelf());
}

TEST_F(WorldTest, AGateOpensForThePlayerAndClosesThreeSecondsAfterItLeaves) {
    playWith(LevelType::Vehicle, VehicleType::Tractor, [](Object& root) {
        auto& gate = volume(root, "FarmGate", Vec3(0.0f), Vec3(6.0f)).addComponent<GateTrigger>();
        Object& door = root.world().createObject("Door", &gate.object());
        door.addComponent<engine::Animator>();
        gate.door = engine::Ref<Object>(door);
        // With this set, the gate works its own door; the second half of the test clears it and
        // follows the other branch.
        gate.isThisTruck = true;
        Object& crate = root.world().createObject("Crate", &root);
        crate.transform().setPosition(Vec3(0.0f, 5.0f, 0.0f));
        crate.addComponent<engine::Rigidbody>();
        crate.addComponent<engine::BoxCollider>();
    });
    const engine::Animator& door = *at("Level (1)/FarmGate/Door").getComponent<engine::Animator>();
    run().frames(30);
    EXPECT_TRUE(door.triggersFired().empty()) << "a crate falling through is not the player";
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(door.triggersFired(), std::vector<std::string>{"Open"});
    moveTo(Vec3(0.0f, 0.5f, -20.0f));
    // 2.9 s leaves the door with only its "Open" trigger, and 0.2 s more takes it past the three
    // seconds.
    seconds(2.9);
    EXPECT_EQ(door.triggersFired().size(), 1u);
    seconds(0.2);
    EXPECT_EQ(door.triggersFired(), (std::vector<std::string>{"Open", "Close"}));

    // A gate that is not the truck's own hands itself to the entrant's GateTrigger, or says
    // once that the entrant has none.
    at("Level (1)/FarmGate").getComponent<GateTrigger>()->isThisTruck = false;
    // In, out and in again: the gate is entered twice, yet the missing GateTrigger is reported
    // once.
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    moveTo(Vec3(0.0f, 0.5f, -20.0f));
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(logCount("has no GateTrigger to hand the gate to"), 1u);
    // Added while the player is still inside the volume, so it has to leave and come back before a
    // new entry can hand over the gate.
    auto& own = player().addComponent<GateTrigger>();
    moveTo(Vec3(0.0f, 0.5f, -20.0f));
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    // What is handed over is the gate object itself, not the "Door" beneath it.
    EXPECT_EQ(own.door.get(), &at("Level (1)/FarmGate"));
}

TEST_F(WorldTest, EnableActionsComeAtOnceAndAfterTheirDelays) {
    std::vector<std::string> seen;
    playOnFoot([&](Object& root) {
        // The delays and listeners are set while the level is being built. That "enable" is
        // recorded at all shows that the first enabling comes after them.
        auto& a = root.world().createObject("Sign", &root).addComponent<OnEnableAction>();
        a.onEnableTime = 0.5f;
        a.onDisableTime = 1.0f;
        a.onEnableAction.add([&] { seen.push_back("enable"); });
        a.onEnableActionDelay.add([&] { seen.push_back("enable later"); });
        a.onDisableAction.add([&] { seen.push_back("disable"); });
        a.onDisableActionDelay.add([&] { seen.push_back("disable later"); });
    });
    seconds(0.6);
    EXPECT_EQ(seen, (std::vector<std::string>{"enable", "enable later"}));
    // Cleared so that the later comparisons see only what the disabling causes.
    seen.clear();
    at("Level (1)/Sign").setActive(false);
    // No frame runs between hiding the object and this check, so the action happens inside
    // setActive().
    EXPECT_EQ(seen, std::vector<std::string>{"disable"});
    // 0.9 s is short of the one-second delay and 1.1 s is past it. The object stays hidden
    // throughout, so the delay must not depend on its being active.
    seconds(0.9);
    EXPECT_EQ(seen.size(), 1u);
    seconds(0.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"disable", "disable later"}))
        << "also while the object is hidden";
}

TEST_F(WorldTest, TheFootControlsHiderHidesTheOnFootControlsForTheFarmerOnly) {
    for (LevelType type : {LevelType::Vehicle, LevelType::ThirdPerson}) {
        playWith(type, VehicleType::Drone, [](Object& root) {
            volume(root, "Hider", Vec3(0.0f), Vec3(6.0f)).addComponent<FootControlsHider>();
        });
        // Both kinds of level start with these controls shown, so a change afterwards can only
        // come from entering the volume.
        ASSERT_TRUE(hud().TPSControls->activeSelf());
        moveTo(Vec3(0.0f, 1.0f, 0.0f));
        // In the vehicle level the controls must stay shown; in the third-person level they must
        // be gone.
        EXPECT_EQ(hud().TPSControls->activeSelf(), type == LevelType::Vehicle);
    }
}

TEST_F(WorldTest, LookAtsFaceTheirTargetFullyOrAboutTheVerticalOnly) {
    playWith(LevelType::Vehicle, VehicleType::PickupTruck, [](Object& root) {
        engine::World& w = root.world();
        Object& target = w.createObject("Target", &root);
        target.transform().setPosition(Vec3(10.0f, 10.0f, 0.0f));
        // The two objects differ only in the lock, so any difference in where they face comes from
        // it.
        for (bool locked : {false, true}) {
            Object& o = w.createObject(locked ? "Locked" : "Free", &root);
            auto& look = o.addComponent<LookAtRotationLocked>();
            look.lookAtTarget = engine::Ref<Object>(target);
            look.isLockRotation = locked;
        }
        // No target is given here, which makes it fall back to the current camera.
        w.createObject("Sign", &root).addComponent<SimpleLookAt>().isLockRotation = true;
        w.createObject("Lost", &root).addComponent<LookAtRotationLocked>();
    });
    run().frames(2);
    const Vec3 free = at("Level (1)/Free").transform().forward();
    // From the origin the target at (10, 10, 0) lies along (1, 1, 0), which has length 1 after
    // normalizing. The locked object drops the height and is left with (1, 0, 0).
    EXPECT_NEAR(glm::distance(free, glm::normalize(Vec3(1.0f, 1.0f, 0.0f))), 0.0f, 1e-4f);
    const Vec3 locked = at("Level (1)/Locked").transform().forward();
    EXPECT_NEAR(glm::distance(locked, Vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    // The sign takes the vehicle camera as its target and turns to it about the vertical.
    const Vec3 camera = spawner().currentCamera->transform().position();
    const Vec3 sign = at("Level (1)/Sign").transform().forward();
    // The sign stands at the origin, so the camera's own x and z already give the direction to it.
    EXPECT_NEAR(glm::distance(sign, glm::normalize(Vec3(camera.x, 0.0f, camera.z))), 0.0f, 1e-3f);
    EXPECT_EQ(logCount("has nothing to look at"), 1u) << "a missing target is said once";
}

TEST_F(WorldTest, SmallPartsDoTheirOneThing) {
    playOnFoot([](Object& root) {
        engine::World& w = root.world();
        auto& wings = w.createObject("Rotor", &root).addComponent<HelicopterWings>();
        wings.wings.emplace_back(&w.createObject("Blade", &wings.object()));
        // With no turn about x and z, the y angle read below shows the whole movement.
        wings.xSpeed = wings.zSpeed = 0.0f;
        w.createObject("Short", &root).addComponent<SelfDestruct>();
        // Zero means that the object is never removed, not that it goes at once.
        w.createObject("Kept", &root).addComponent<SelfDestruct>().selfdestruct_in = 0.0f;
        auto& hide = w.createObject("Hider", &root).addComponent<HideImage>();
        hide.controlsImage = engine::Ref<Object>(w.createObject("ControlsImage", &root));
        auto& toggle = w.createObject("Toggle", &root).addComponent<HideShowButtons>();
        toggle.buttons = engine::Ref<Object>(w.createObject("Buttons", &root));
    });
    // The wings turn by the same step each frame, whatever its length.
    Object& blade = at("Level (1)/Rotor/Blade");
    const float before = blade.transform().localEulerAngles().y;
    // One long and one normal frame turn the blade 40° together, 20° each. A turn scaled by time
    // would not come out the same.
    run().setFrameSeconds(0.05f);
    run().frames(1);
    run().setFrameSeconds(1.0f / 60.0f);
    run().frames(1);
    // Adding 360 before the remainder handles the wrap: from 350° to 30° the difference is -320,
    // which becomes 40.
    EXPECT_NEAR(std::fmod(blade.transform().localEulerAngles().y - before + 360.0f, 360.0f), 40.0f, 1e-3f);

    EXPECT_FALSE(at("Level (1)/ControlsImage").activeSelf());

    world().input().queueKeyTap(engine::Key::Tab);
    // The tap is only queued, so frames have to run before the buttons can react to it.
    run().frames(2);
    EXPECT_FALSE(at("Level (1)/Buttons").activeSelf()) << "the first press hides";
    world().input().queueKeyTap(engine::Key::Tab);
    run().frames(2);
    EXPECT_TRUE(at("Level (1)/Buttons").activeSelf());

    const engine::Ref<Object> shortLived(at("Level (1)/Short"));
    // The frames run above already count towards its age, so this wait stops well before 4 s and
    // the next one goes safely past it.
    seconds(3.5);
    EXPECT_TRUE(shortLived);
    seconds(0.6);
    EXPECT_FALSE(shortLived) << "4 s by default";
    EXPECT_NO_THROW(at("Level (1)/Kept")) << "0 keeps it";
}

TEST_F(WorldTest, AHeldButtonRepeatsItsActionEveryFrame) {
    int actions = 0;
    playOnFoot([&](Object& root) {
        root.world().createObject("Hold", &root).addComponent<ButtonPressHold>().action.add([&] {
            ++actions;
        });
    });
    auto& hold = get<ButtonPressHold>("Level (1)/Hold");
    engine::PointerEventData event;
    // The handlers are called directly with an empty event, so neither a real pointer nor the
    // button's place on the screen matters.
    hold.onPointerDown(event);
    run().frames(5);
    // Five frames give five actions, so the press adds none of its own on top of the repeats.
    EXPECT_EQ(actions, 5);
    hold.onPointerUp(event);
    run().frames(5);
    EXPECT_EQ(actions, 5);
}

TEST(CameraPosition, TheVerticalViewFollowsTheScreensShape) {
    // The second argument is height over width. The tangent of half the vertical angle grows in
    // proportion to it: about 1.2515 for a square screen, times 9/16 gives 0.704, whose arctangent
    // is 35.15°, doubled 70.3°. This keeps the horizontal view the same on every shape.
    EXPECT_NEAR(CameraPosition::VerticalFieldOfView(60.0f, 9.0f / 16.0f), 70.3f, 0.05f);
    EXPECT_NEAR(CameraPosition::VerticalFieldOfView(60.0f, 1.0f),
                2.0f * std::atan(std::tan(51.373f * engine::kDeg2Rad)) * engine::kRad2Deg, 0.05f);
    engine::World w(partstest::quietSettings());
    Object& o = w.createObject("Camera");
    auto& camera = o.addComponent<engine::Camera>();
    // The camera's aspect is width over height, the inverse of the ratio passed to the function
    // above. It is set before CameraPosition is added, so that one frame is enough to apply the
    // matching view.
    camera.setAspect(16.0f / 9.0f);
    o.addComponent<CameraPosition>();
    engine::HeadlessRunner(w).frames(1);
    EXPECT_NEAR(camera.fieldOfView(), 70.3f, 0.05f);
}
