// The vehicle kit in small scenes: top speed, the engine, brakes and reverse, steering,
// teleports, tip-overs, the map's bounds, a trailer through turns, the driving buttons, the
// dashboard and the chase camera.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/kits/common/map_bounds.h"
#include "platform/kits/vehicle/chase_camera.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/kits/vehicle/vehicle_dashboard.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/kits/vehicle_scene.h"
#include "tests/platform/spy.h"

using namespace engine;
using namespace kitstest;

namespace {

// Gives each test a fresh world with flat ground and a runner that advances it by hand. Tests add
// their own vehicles, set inputs, let game time pass with seconds() and then read the state.
// Nothing moves between those calls, so a value read twice without running is the same.
class VehicleScene : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    // Holds on to the world, so it is declared after it: members are built in this order and
    // destroyed in reverse.
    HeadlessRunner run{world, 1.0f / 60.0f};

    VehicleScene() { flatGround(world); }

    void seconds(double s) { run.gameSeconds(s); }
    /// Runs `s` seconds, calling `check` after every frame.
    template <class F>
    void seconds(double s, F&& check) {
        // The end is fixed once from the world's clock. The small tolerance in the loop keeps
        // rounding in the summed frame times from adding a frame: 3 s should be 180 frames, not
        // 181.
        const double end = world.time().time() + s;
        while (world.time().time() + 1e-6 < end) {
            run.frames(1);
            check();
        }
    }
    static Vec3 at(const Component& c) { return c.transform().position(); }
};

TEST_F(VehicleScene, SettlesOnItsSpringsAndStandsStill) {
    CarController& car = tractor(world);
    seconds(2.0);
    EXPECT_EQ(car.wheelsOnGround(), 4);
    // The origin is level with the unloaded wheels' bottoms, so at rest it lies below 0 by the
    // springs' compression. Gravity is shared by four springs and the mass does not appear, so
    // stiffness counts per unit of mass: a value of 25 would give -9.81 / 100, about -0.098.
    EXPECT_NEAR(at(car).y, -9.81f / (4 * car.suspensionStiffness), 0.02f);
    const Vec3 rest = at(car);
    seconds(3.0);
    EXPECT_LT(glm::length(at(car) - rest), 0.005f);
    // The wheel models sit on the ground.
    const Object* wheel = car.wheels[0].visual.get();
    EXPECT_NEAR(wheel->transform().position().y, car.wheels[0].radius, 0.02f);
}

TEST_F(VehicleScene, TopSpeedIsReachedAndHeld) {
    // Each speed gets a tractor of its own, destroyed at the end of the pass, so that no speed or
    // position is inherited and two never stand on the same spot.
    for (float top : {5.0f, 20.0f, 40.0f, 60.0f}) {
        SCOPED_TRACE(top);
        CarController& car = tractor(world);
        car.maxSpeed = top;
        car.setThrottle(1.0f);
        seconds(12.0);
        // Start values outside any real speed, so that the first frame replaces both.
        float lowest = 1e9f, highest = -1e9f;
        seconds(4.0, [&] {
            lowest = std::min(lowest, car.speedKmh());
            highest = std::max(highest, car.speedKmh());
        });
        // The shortfall allowed grows with the speed while the overshoot is fixed: for 5 km/h the
        // range is 3.9 to 5.3, for 60 it is 53.4 to 60.3.
        EXPECT_GT(lowest, top - 0.1f * top - 0.6f);
        EXPECT_LT(highest, top + 0.3f);
        EXPECT_NEAR(at(car).x, 0.0f, 0.2f) << "straight on";
        world.destroy(car.object());
        run.frames(1);
    }
}

TEST_F(VehicleScene, ALoweredTopSpeedBringsItDown) {
    CarController& car = tractor(world);
    car.setThrottle(1.0f);
    seconds(10.0);
    ASSERT_GT(car.speedKmh(), 35.0f);
    // The throttle stays fully down, so only the new limit can slow it. The lower bound below
    // shows that it goes on driving near that limit and is not simply stopped.
    car.maxSpeed = 5.0f;
    seconds(6.0);
    EXPECT_LT(car.speedKmh(), 5.5f);
    EXPECT_GT(car.speedKmh(), 3.5f);
}

TEST_F(VehicleScene, WithTheEngineStoppedItNeitherDrivesNorCreeps) {
    // On the flat and on a slope of 8 degrees rising along +z.
    staticBox(world, "Slope", {40, 0, 0}, {20, 1, 40}, {-8, 0, 0});
    // Both starts are raised by 3 below, so that the tractor drops onto the surface and does not
    // begin inside the tilted box.
    for (Vec3 start : {Vec3{0.0f}, Vec3{40, 0.0f, 0}}) {
        CarController& car = tractor(world, start + Vec3{0, 3, 0});
        car.stopEngine();
        seconds(2.0); // dropped onto the ground, settled
        // Taken after the drop has settled; otherwise the fall itself would count as movement.
        const Vec3 parked = at(car);
        car.setThrottle(1.0f);
        seconds(5.0);
        EXPECT_LT(glm::length(at(car) - parked), 0.02f);
        EXPECT_LT(std::fabs(car.speedKmh()), 0.1f);
        // Started, it drives.
        car.startEngine();
        seconds(1.0);
        EXPECT_GT(car.speedKmh(), 5.0f);
        world.destroy(car.object());
        run.frames(1);
    }
    // Stopped while driving, it comes to a stop and stays.
    CarController& car = tractor(world, {0, 0, -100});
    car.setThrottle(1.0f);
    seconds(6.0);
    car.stopEngine();
    // Time to roll out. The position is taken only after this, so the last check is about staying
    // put and not about the braking distance.
    seconds(4.0);
    const Vec3 stopped = at(car);
    seconds(3.0);
    EXPECT_LT(glm::length(at(car) - stopped), 0.01f);
}

TEST_F(VehicleScene, AnIdleEngineHoldsItOnASlope) {
    // This slope lies across the origin, through the flat ground. The tractor gets no throttle and
    // its engine is left as created, unlike the test above, which stops it.
    staticBox(world, "Slope", {0, 0, 0}, {20, 1, 40}, {-8, 0, 0});
    CarController& car = tractor(world, {0, 3, 0});
    seconds(2.0);
    const Vec3 rest = at(car);
    seconds(5.0);
    EXPECT_LT(glm::length(at(car) - rest), 0.05f);
}

TEST_F(VehicleScene, ThePedalsBrakeThenReverse) {
    CarController& car = tractor(world);
    struct Case {
        DrivingInput pedals;
        float speed; // km/h now
        float throttle;
        float brake;
    };
    // Standing still (its speed is 0 here).
    for (const Case& c : {Case{{.throttle = 1}, 0, 1, 0}, Case{{.brake = 1}, 0, -1, 0},
                          Case{{.throttle = 1, .brake = 1}, 0, 0, 1}, Case{{}, 0, 0, 0}}) {
        // Asked directly, with no frame run in between, so the tractor still has no speed. The
        // brake pedal alone then means reverse, a throttle of -1, while both pedals together give
        // only the brake.
        const DrivingInput in = car.pedalsToInput(c.pedals);
        EXPECT_EQ(in.throttle, c.throttle);
        EXPECT_EQ(in.brake, c.brake);
    }
    car.setThrottle(1.0f);
    seconds(4.0);
    // The meaning of the brake pedal depends on the speed, so the two checks below need a tractor
    // that is really rolling.
    ASSERT_GT(car.speedKmh(), 20.0f);
    // Rolling forwards, the brake pedal brakes...
    EXPECT_EQ(car.pedalsToInput({.brake = 1}).throttle, 0.0f);
    EXPECT_EQ(car.pedalsToInput({.brake = 1}).brake, 1.0f);
    car.setPlayerInput(true);
    // No key-up follows, so S stays down through both the braking and the reversing.
    world.input().queueKeyDown(Key::S);
    const float z0 = at(car).z;
    // The empty check selects the overload that runs frame by frame.
    seconds(3.0, [] {});
    // ...to a stop within a few metres, then drives backwards at the reverse top speed.
    EXPECT_LT(at(car).z - z0, 12.0f);
    seconds(8.0);
    // Speed is signed: backwards is negative, while the reverse limit is stored as a positive
    // number.
    EXPECT_NEAR(car.speedKmh(), -car.maxReverseSpeed, 1.5f);
    EXPECT_EQ(car.appliedInput().throttle, -1.0f);
}

TEST_F(VehicleScene, SteeringRightTurnsClockwise) {
    CarController& car = tractor(world);
    car.setInputs({.throttle = 0.6f, .steer = 1.0f});
    seconds(3.0);
    // The tractor starts facing +z, so its right is +x, and the heading grows clockwise from 0.
    EXPECT_GT(at(car).x, 1.0f);
    EXPECT_GT(headingOf(car.transform()), 20.0f);
    // Turning round in a circle, it stays on its wheels.
    seconds(15.0, [&] { ASSERT_GT(car.transform().up().y, 0.9f); });
}

TEST_F(VehicleScene, ATeleportLeavesItAtRestWherePut) {
    CarController& car = tractor(world);
    car.setThrottle(1.0f);
    seconds(5.0);
    ASSERT_GT(car.speedKmh(), 30.0f);
    // Released before the move, so that any speed measured afterwards comes from the teleport or
    // the landing and not from the engine.
    car.setThrottle(0.0f);
    // Put (as game code does) somewhere else, turned, and a little above the ground.
    car.transform().setPositionAndRotation({50, 1.5f, 50}, quatAngleAxis(90.0f, axis::up));
    // A little more than two frames of 1/60 s. Speed is recorded only from here on, so that what
    // was left from before the move is not taken for a fling.
    seconds(0.04); // its next physics step
    float fastest = 0.0f;
    seconds(2.0, [&] { fastest = std::max(fastest, std::fabs(car.speedKmh())); });
    EXPECT_LT(fastest, 1.0f) << "no fling";
    EXPECT_NEAR(at(car).x, 50.0f, 0.05f);
    EXPECT_NEAR(at(car).z, 50.0f, 0.05f);
    EXPECT_NEAR(at(car).y, -9.81f / (4 * car.suspensionStiffness), 0.03f) << "on its wheels";
    EXPECT_NEAR(headingOf(car.transform()), 90.0f, 0.5f);
    EXPECT_EQ(car.wheelsOnGround(), 4);
}

TEST_F(VehicleScene, OnItsRoofForThreeSecondsItIsSetBackOnItsWheels) {
    // On the roof with some yaw, on the side, and nearly on the nose. The z angles 180, 90 and 0
    // differ, so the trace tells the cases apart.
    for (Vec3 euler : {Vec3{0, 30, 180}, Vec3{0, 0, 90}, Vec3{80, 0, 0}}) {
        SCOPED_TRACE(euler.z);
        CarController& car = tractor(world, {0, 3, 0});
        car.transform().setEulerAngles(euler);
        // The fall from height 3 is part of this time, so the three seconds are not over yet. The
        // next 1.5 s bring the total to 4, past the limit.
        seconds(2.5);
        // The height of the up axis is the cosine of the tilt: 0.5 is 60 degrees, and the
        // nose-down case starts near 0.17.
        EXPECT_LT(car.transform().up().y, 0.5f) << "still down";
        seconds(1.5);
        EXPECT_GT(car.transform().up().y, 0.99f);
        seconds(1.0);
        EXPECT_EQ(car.wheelsOnGround(), 4);
        // Wide, because the tractor may topple and slide before it is set back.
        EXPECT_NEAR(at(car).x, 0.0f, 2.5f) << "where it lay";
        world.destroy(car.object());
        run.frames(1);
    }
}

TEST_F(VehicleScene, LeavingTheMapsBoundsBringsItBack) {
    Object& area = world.createObject("Area");
    area.addComponent<MapBounds>().bounds = Bounds{Vec3{0, 0, 0}, Vec3{40, 30, 40}};
    CarController& car = tractor(world);
    car.setThrottle(1.0f);
    float furthest = 0.0f;
    // The maximum is taken on every frame, since the final position could not show an overshoot
    // that was already undone. One unit past the edge at 40 is allowed.
    seconds(12.0, [&] { furthest = std::max(furthest, at(car).z); });
    EXPECT_LT(furthest, 41.0f);
    // Without this it would drive out again during the wait and be caught somewhere on the way.
    car.setThrottle(0.0f);
    seconds(1.0);
    EXPECT_LT(at(car).z, 40.0f);
    EXPECT_GT(at(car).z, 30.0f) << "at its last place inside";
    EXPECT_LT(std::fabs(car.speedKmh()), 1.0f);
}

TEST_F(VehicleScene, ATrailerFollowsThroughTurnsWithoutJackKnifingOrBreakingLoose) {
    CarController& car = tractor(world);
    Trailer& trailer = trailerBehind(world, car);
    // The helper has already placed the trailer so that both hitch points meet; hitching joins
    // them where they stand.
    trailer.hitch(car);
    seconds(1.0);
    ASSERT_TRUE(trailer.hitched());
    EXPECT_EQ(car.trailer(), &trailer);
    struct Leg {
        DrivingInput input;
        double seconds;
    };
    // The largest angle to either side and the largest gap over the whole drive, kept across the
    // legs.
    float widest = 0.0f;
    float gap = 0.0f;
    // The legs follow on from each other without a reset: straight, a long right circle, a switch
    // to full left that swings the trailer across, braking, then reversing in a curve.
    for (const Leg& leg : {Leg{{.throttle = 1.0f}, 5.0}, Leg{{.throttle = 0.5f, .steer = 1.0f}, 20.0},
                           Leg{{.throttle = 1.0f, .steer = -1.0f}, 10.0}, Leg{{.brake = 1.0f}, 3.0},
                           Leg{{.throttle = -1.0f, .steer = 0.5f}, 6.0}}) {
        car.setInputs(leg.input);
        seconds(leg.seconds, [&] {
            widest = std::max(widest, std::fabs(trailer.hitchAngle()));
            gap = std::max(gap, trailer.hitchGap());
            // A failed ASSERT inside a lambda leaves only the lambda, so the frames after it still
            // run and may report again.
            ASSERT_GT(trailer.transform().up().y, 0.9f);
            ASSERT_GT(car.transform().up().y, 0.9f);
        });
    }
    EXPECT_LT(widest, trailer.maxYaw + 2.0f);
    // Keeps the upper limit meaningful: a trailer that stayed straight would pass that one too.
    EXPECT_GT(widest, 10.0f) << "it did swing through the turns";
    EXPECT_LT(gap, 0.05f);
    // Straight on again, it lines up behind.
    car.setInputs({.throttle = 1.0f});
    seconds(8.0);
    EXPECT_LT(std::fabs(trailer.hitchAngle()), 3.0f);
}

TEST_F(VehicleScene, ATrailerInAVehicleTemplateHitchesItselfAndGoesWithIt) {
    CarController& car = tractor(world);
    Trailer& trailer = trailerBehind(world, car);
    // hitch() is not called here. Being a child of the vehicle is what makes the trailer hitch
    // itself, and it then leaves the parent to move as a body of its own.
    trailer.transform().setParent(&car.transform(), true);
    seconds(0.1);
    EXPECT_EQ(trailer.transform().parent(), nullptr);
    EXPECT_TRUE(trailer.hitched());
    EXPECT_FALSE(trailer.CropObject->activeSelf()) << "the load is hidden at start";
    // Teleported, the vehicle takes its trailer along behind it.
    car.transform().setPositionAndRotation({30, 0, 30}, quatAngleAxis(-90.0f, axis::up));
    seconds(2.0);
    // Turned by -90 degrees the tractor faces -x, so behind it is +x: with the tractor at (30, 0,
    // 30) the trailer belongs near (34.7, 0, 30).
    EXPECT_LT(glm::length(at(trailer) - (at(car) + Vec3{4.7f, 0, 0})), 0.3f);
    EXPECT_LT(trailer.hitchGap(), 0.05f);
    // Taken while the trailer still exists. It is no longer a child, so its end cannot come from
    // the hierarchy, and the plain reference must not be used after the destroy.
    const Ref<Object> gone(&trailer.object());
    world.destroy(car.object());
    run.frames(1);
    EXPECT_FALSE(gone.valid());
}

// The on-screen controls on a 1280 x 720 canvas.
class VehicleButtonsScene : public VehicleScene {
protected:
    // These members are built in this order, after the base has made the world and the ground and
    // before the constructor's body runs.
    Object& canvas = createCanvas(world);
    VehicleButtons& buttons = createVehicleControls(canvas);
    CarController& car = tractor(world);

    VehicleButtonsScene() {
        // The scene helper switches player input off. The frame that follows lets the controls be
        // laid out and find the tractor before a test asks for either.
        car.setPlayerInput(true);
        run.frames(1);
    }
    // Reads the place as last laid out, so a frame must run after a change of scheme or layout.
    // The name has to be one that control() knows, as the result is used unchecked.
    Vec2 centreOf(const char* control) {
        return buttons.control(control)->getComponent<RectTransform>()->screenRect().center();
    }
};

TEST_F(VehicleButtonsScene, FingersOnTheButtonsDriveTheVehicle) {
    EXPECT_EQ(buttons.car(), &car);
    // Throttle and steering at once, with two fingers.
    world.input().queueTouchDown(1, centreOf("Throttle"));
    world.input().queueTouchDown(2, centreOf("Right"));
    run.frames(1);
    EXPECT_EQ(buttons.input().throttle, 1.0f);
    EXPECT_EQ(buttons.input().steer, 1.0f);
    seconds(3.0);
    EXPECT_GT(car.speedKmh(), 10.0f);
    EXPECT_GT(at(car).x, 0.5f);
    // Only the second finger lifts. Each finger works its own button, so the throttle under the
    // first must stay at 1.
    world.input().queueTouchUp(2, centreOf("Right"));
    run.frames(1);
    EXPECT_EQ(buttons.input().steer, 0.0f);
    EXPECT_EQ(buttons.input().throttle, 1.0f);
}

TEST_F(VehicleButtonsScene, DisabledOrHiddenControlsGiveNothingNotEvenTheKeys) {
    buttons.disableAll();
    // A key and a finger at once, so both ways of driving are shown to be blocked.
    world.input().queueKeyDown(Key::W);
    world.input().queueTouchDown(1, centreOf("Throttle"));
    seconds(2.0);
    EXPECT_LT(std::fabs(car.speedKmh()), 0.2f);
    const Image* shown = buttons.control("Throttle")->getComponent<Image>();
    EXPECT_LT(shown->tint().a, 1.0f) << "greyed";
    // No new input is queued: the key and the finger are still down from before and take effect
    // again.
    buttons.enableAll();
    seconds(2.0);
    EXPECT_GT(car.speedKmh(), 5.0f);
    EXPECT_EQ(shown->tint().r, shown->tint().g);
    buttons.object().setActive(false);
    car.setInputs({});
    seconds(3.0);
    // Looks at the input and not at the speed, because the tractor may still be rolling. W has
    // been down all along and would give throttle if it got through.
    EXPECT_LT(car.appliedInput().throttle, 1e-6f);
}

TEST_F(VehicleScene, DrivingButtonsNeverShownYetStillStopTheKeys) {
    Object& canvas = createCanvas(world);
    Object& hud = createUiObject(canvas, "VehicleControlsParent", RectSpec::stretch());
    // Hidden before the controls are created inside it, so they have not been active for even one
    // frame when the key goes down.
    hud.setActive(false);
    createVehicleControls(hud);
    CarController& car = tractor(world);
    car.setPlayerInput(true);
    world.input().queueKeyDown(Key::W);
    seconds(2.0);
    EXPECT_LT(std::fabs(car.speedKmh()), 0.2f);
    hud.setActive(true);
    seconds(2.0);
    EXPECT_GT(car.speedKmh(), 5.0f);
}

TEST_F(VehicleButtonsScene, TheSteeringWheelFollowsTheFingerRoundAndTurnsBack) {
    buttons.setScheme(DrivingScheme::SteeringWheel, 0);
    // The wheel needs a frame to be laid out; its centre is read just below.
    run.frames(1);
    EXPECT_FALSE(buttons.control("Left")->activeSelf());
    const Vec2 c = centreOf("SteeringWheel");
    // From the top of the wheel a quarter turn clockwise, to its right side.
    world.input().queueTouchDown(1, c + Vec2{0, 100});
    run.frames(1);
    // The angle is measured from +x with y upwards, so going from 90 down to 0 is clockwise. One
    // step of 10 degrees per frame lets the wheel follow the finger round in small turns.
    for (int deg = 80; deg >= 0; deg -= 10) {
        const float a = static_cast<float>(deg) * kDeg2Rad;
        world.input().queueTouchMove(1, c + Vec2{std::cos(a), std::sin(a)} * 100.0f);
        run.frames(1);
    }
    EXPECT_NEAR(buttons.wheelTurn(), 90.0f, 0.1f);
    // Steering is the share of the full turn: if the maximum were 180 degrees, this quarter turn
    // would give 0.5.
    EXPECT_NEAR(buttons.input().steer, 90.0f / buttons.maxWheelTurn, 1e-3f);
    world.input().queueTouchUp(1, c + Vec2{100, 0});
    seconds(0.5);
    EXPECT_EQ(buttons.wheelTurn(), 0.0f);
}

TEST_F(VehicleButtonsScene, TiltSteersByTheDevicesRoll) {
    buttons.setScheme(DrivingScheme::Tilt, 0);
    struct Case {
        float rollDegrees;
        float steer;
    };
    // 15 degrees gives half and 30 gives full steering, so the range is linear up to 30; 50 is cut
    // to 1. A negative roll steers left.
    for (const Case k : {Case{0, 0}, Case{15, 0.5f}, Case{-30, -1}, Case{50, 1}}) {
        const float r = k.rollDegrees * kDeg2Rad;
        // Gravity as an upright device feels it, with length 1: no roll gives (0, -1, 0), a roll
        // of 30 degrees about (0.5, -0.87, 0).
        world.input().queueAcceleration(Vec3{std::sin(r), -std::cos(r), 0.0f});
        run.frames(1);
        EXPECT_NEAR(buttons.input().steer, k.steer, 1e-3f) << k.rollDegrees;
    }
}

TEST_F(VehicleButtonsScene, LayoutsPlaceTheControlsAndABadIndexFallsBackToTheFirst) {
    EXPECT_EQ(VehicleButtons::layoutCount(DrivingScheme::Buttons), 3);
    EXPECT_EQ(VehicleButtons::layoutCount(DrivingScheme::SteeringWheel), 2);
    EXPECT_EQ(VehicleButtons::layoutCount(DrivingScheme::Tilt), 1);
    // 640 is the middle of the 1280 wide canvas, so the throttle starts out on the right.
    EXPECT_GT(centreOf("Throttle").x, 640.0f);
    buttons.setScheme(DrivingScheme::Buttons, 1);
    run.frames(1);
    EXPECT_LT(centreOf("Throttle").x, 640.0f) << "the mirrored layout";
    // Cleared so that the message looked for below can only come from the next call.
    world.log().clearLines();
    // This scheme has two layouts, 0 and 1, so 7 is out of range.
    buttons.setScheme(DrivingScheme::SteeringWheel, 7);
    EXPECT_EQ(buttons.layoutIndex(), 0);
    EXPECT_TRUE(world.log().contains("layout 7 refused"));
    // The harvester's cutter button waits hidden, its hint first among its children.
    ASSERT_TRUE(buttons.HarvesterControl.valid());
    EXPECT_FALSE(buttons.HarvesterControl->activeSelf());
    EXPECT_EQ(buttons.HarvesterControl->transform().child(0).object().name(), "Hint");
}

TEST_F(VehicleButtonsScene, TheLayoutsPlacesAreWhereTheControlsGo) {
    for (DrivingScheme scheme : {DrivingScheme::Buttons, DrivingScheme::SteeringWheel, DrivingScheme::Tilt}) {
        // Goes through every layout the scheme reports, so one added later is covered without a
        // change here.
        for (int layout = 0; layout < VehicleButtons::layoutCount(scheme); ++layout) {
            SCOPED_TRACE("scheme " + std::to_string(static_cast<int>(scheme)) + " layout " +
                         std::to_string(layout));
            buttons.setScheme(scheme, layout);
            run.frames(1);
            const std::vector<VehicleControlPlace> places = vehicleControlLayout(scheme, layout);
            ASSERT_FALSE(places.empty());
            int shown = 0;
            for (const char* name : {"Left", "Right", "Throttle", "Brake", "Handbrake", "SteeringWheel"})
                shown += buttons.control(name)->activeSelf() ? 1 : 0;
            // Compares counts to catch a control that is shown without having a place; the loop
            // below checks the other direction, that each place has a visible control.
            EXPECT_EQ(shown, static_cast<int>(places.size())) << "every shown control has its place";
            for (const VehicleControlPlace& p : places) {
                SCOPED_TRACE(std::string(p.control));
                Object* control = buttons.control(p.control);
                ASSERT_NE(control, nullptr);
                EXPECT_TRUE(control->activeSelf());
                // The anchor is a fraction of the canvas and the offset is in its units: anchor
                // (1, 0) with offset (-100, 100) would be (1180, 100).
                const Vec2 centre = p.anchor * Vec2(1280.0f, 720.0f) + p.offset;
                // Copied into a string to get the terminated text that centreOf takes; the
                // temporary lives until the call is done.
                const Vec2 placed = centreOf(std::string(p.control).c_str());
                EXPECT_NEAR(placed.x, centre.x, 1.0f);
                EXPECT_NEAR(placed.y, centre.y, 1.0f);
            }
        }
        // One before the first and one past the last. Here a bad index gives an empty list, while
        // setScheme falls back to layout 0.
        EXPECT_TRUE(vehicleControlLayout(scheme, -1).empty());
        EXPECT_TRUE(vehicleControlLayout(scheme, VehicleButtons::layoutCount(scheme)).empty());
    }
}

TEST_F(VehicleButtonsScene, TheDashboardShowsSpeedGearAndEngine) {
    auto* dash = buttons.getComponent<VehicleDashboard>();
    ASSERT_NE(dash, nullptr);
    // The throttle is set by code in this test, so the player's controls are taken off the tractor
    // first.
    car.setPlayerInput(false);
    car.setThrottle(1.0f);
    seconds(3.0);
    EXPECT_EQ(dash->car(), &car);
    // Rounded to the nearest whole number, not cut off: 12.6 shows as 13.
    EXPECT_EQ(dash->shownSpeed(), static_cast<int>(std::lround(car.speedKmh())));
    const Text* speed = dash->speedText->getComponent<Text>();
    EXPECT_EQ(speed->text(), std::to_string(dash->shownSpeed()));
    EXPECT_EQ(dash->gearText->getComponent<Text>()->text(), "D");
    car.stopEngine();
    // One frame is enough for the display to follow. The throttle is still set, yet the gear reads
    // N because the engine is off.
    run.frames(1);
    EXPECT_EQ(dash->engineText->getComponent<Text>()->text(), "OFF");
    EXPECT_EQ(dash->gear(), "N");
}

TEST_F(VehicleScene, TheChaseCameraFollowsBehindAndKeepsOffWalls) {
    CarController& car = tractor(world);
    Object& rig = world.createObject("Rig");
    rig.setTag("MainCamera");
    auto& chase = rig.addComponent<ChaseCamera>();
    run.frames(1);
    EXPECT_EQ(chase.target(), &car);
    // The tractor stands at the origin facing +z, so behind it is -z. A single frame has to put
    // the camera there, with no long glide from where the rig was created.
    EXPECT_NEAR(rig.transform().position().z, -chase.distance, 0.05f);
    EXPECT_NEAR(rig.transform().position().y, chase.height, 0.1f);
    // Turned round, the camera swings round behind it.
    car.setInputs({.throttle = 0.5f, .steer = 1.0f});
    seconds(4.0);
    // Brought to a stop so that the camera can catch up before its place is compared.
    car.setInputs({.brake = 1.0f});
    seconds(3.0);
    // The height is left out of the comparison below, which only asks whether the camera is behind
    // in the ground plane.
    const Vec3 behind = at(car) - car.transform().forward() * chase.distance;
    EXPECT_LT(glm::length(
                  Vec3{rig.transform().position().x - behind.x, 0, rig.transform().position().z - behind.z}),
              0.5f);
    // A wall behind the vehicle pulls the camera in front of it.
    const Vec3 wallAt = at(car) - car.transform().forward() * 3.5f;
    // Turned to the vehicle's heading so that it stands square across the camera's line, and 4
    // high from the ground up.
    staticBox(world, "Wall", wallAt + Vec3{0, 2, 0}, {8, 4, 0.5f}, {0, headingOf(car.transform()), 0});
    run.frames(2);
    // Measured from the point the camera looks at. The wall's middle is 3.5 behind the vehicle, so
    // a shorter distance means the camera is on the near side.
    EXPECT_LT(glm::length(rig.transform().position() - (at(car) + Vec3{0, chase.lookHeight, 0})), 3.5f);
}

} // namespace
