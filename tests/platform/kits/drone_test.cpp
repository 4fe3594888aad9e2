// The game's drone on two sticks: hovering, holding its height, flying, teleports, the map's
// bounds; and its camera script.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/kits/common/map_bounds.h"
#include "platform/kits/drone/drone_camera_script.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/visual/camera.h"
#include "tests/platform/kits/vehicle_scene.h"
#include "tests/platform/spy.h"

using namespace engine;
using namespace kitstest;

namespace {

// A fresh world with flat ground, stepped at 60 frames a second. In setSticks the first stick is
// turn and climb and the second is right and forward, each from -1 to 1, so {0, 1}, {0, 0} climbs
// and {0, 0}, {0, 1} flies ahead. Sticks keep their value until they are set again.
class DroneScene : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 1.0f / 60.0f};

    DroneScene() { flatGround(world); }

    // Player input is off by default so that only setSticks steers the drone; a test that presses
    // keys must pass true. The Rigidbody added here is what velocityOf reads.
    DroneMovement& drone(Vec3 at, bool playerInput = false) {
        Object& o = world.createObject("Drone");
        o.setTag("Player");
        o.transform().setPosition(at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(2.0f);
        o.addComponent<BoxCollider>().setSize({0.8f, 0.2f, 0.8f});
        auto& d = o.addComponent<DroneMovement>();
        d.setPlayerInput(playerInput);
        return d;
    }
    void seconds(double s) { run.gameSeconds(s); }
    // Runs a frame at a time and calls check after each, so that a test can follow the extremes of
    // a movement and not just its end.
    template <class F>
    void seconds(double s, F&& check) {
        const double end = world.time().time() + s;
        // The small margin absorbs rounding in the summed frame times. Without it, 60 frames of
        // 1/60 s could end just short of 1 s and a 61st frame would run.
        while (world.time().time() + 1e-6 < end) {
            run.frames(1);
            check();
        }
    }
    static Vec3 at(const Component& c) { return c.transform().position(); }
    static Vec3 velocityOf(const DroneMovement& d) { return d.getComponent<Rigidbody>()->velocity(); }
};

TEST_F(DroneScene, AnIdleDroneHovers) {
    DroneMovement& d = drone({0, 10, 0});
    // The first second lets the drone settle. The drift is then measured from where it came to
    // rest, so the small settling movement does not count against the tighter limit of 0.02.
    seconds(1.0);
    const Vec3 start = at(d);
    EXPECT_NEAR(start.y, 10.0f, 0.05f);
    seconds(5.0);
    EXPECT_LT(glm::length(at(d) - start), 0.02f);
    // An up vector with y above 0.999 leans less than about 2.6 degrees.
    EXPECT_GT(d.transform().up().y, 0.999f);
    EXPECT_TRUE(d.idle());
}

TEST_F(DroneScene, ItHoldsItsHeightWhenTheSticksAreReleased) {
    DroneMovement& d = drone({0, 5, 0});
    // Climb for 2 s, let go: it holds the height where the stick was released.
    d.setSticks({0, 1}, {0, 0});
    seconds(2.0);
    const float released = at(d).y;
    // The bound asks for 80 percent of the full climb over 2 s, less 1.5 for getting up to speed.
    // With a climb speed of 4, for example, that is 5 + 6.4 - 1.5, so above 9.9.
    EXPECT_GT(released, 5.0f + 0.8f * 2.0f * d.maxClimbSpeed - 1.5f);
    d.setSticks({0, 0}, {0, 0});
    float highest = 0.0f;
    seconds(2.0, [&] { highest = std::max(highest, at(d).y); });
    EXPECT_LT(highest - released, 0.8f) << "a short overshoot";
    seconds(4.0);
    EXPECT_NEAR(at(d).y, d.holdHeight(), 0.02f);
    // The held height is taken at the moment of release, not at the top of the overshoot, so the
    // drone sinks back to it.
    EXPECT_NEAR(d.holdHeight(), released, 0.01f);
    // Flying forwards with the climb stick released keeps the height too.
    d.setSticks({0, 0}, {0, 1});
    float lowest = 1e9f, top = -1e9f;
    seconds(5.0, [&] {
        lowest = std::min(lowest, at(d).y);
        top = std::max(top, at(d).y);
    });
    EXPECT_LT(top - lowest, 0.1f);
    EXPECT_NEAR(velocityOf(d).z, d.maxSpeed, 0.2f);
    // ... and leans into the acceleration no more than its tilt.
    d.setSticks({0, 0}, {0, -1});
    // Going from full speed ahead to full stick back asks for the largest change of velocity, so
    // this is where the lean is steepest. The extra degree in the upper limit allows for
    // overshoot.
    float steepest = 0.0f;
    seconds(1.0, [&] { steepest = std::max(steepest, angleBetween(d.transform().up(), axis::up)); });
    EXPECT_GT(steepest, 5.0f);
    EXPECT_LT(steepest, d.maxTilt + 1.0f);
}

TEST_F(DroneScene, TheSticksTurnAndFlyItInItsHeading) {
    DroneMovement& d = drone({0, 8, 0});
    d.setSticks({1, 0}, {0, 0});
    seconds(1.0);
    EXPECT_NEAR(headingOf(d.transform()), d.maxYawSpeed, 5.0f);
    // Now heading +x: forward flies along +x, right along -z.
    d.setSticks({0, 0}, {0, 1});
    seconds(3.0);
    const Vec3 v = velocityOf(d);
    // The turn above may be 5 degrees out, which costs little: cos 5 degrees is 0.996, so the
    // limit of 90 percent leaves room for the acceleration as well.
    EXPECT_GT(v.x, 0.9f * d.maxSpeed);
    d.setSticks({0, 0}, {1, 0});
    seconds(3.0);
    EXPECT_LT(velocityOf(d).z, -0.9f * d.maxSpeed);
    // Let go, it comes to a hover.
    d.setSticks({0, 0}, {0, 0});
    seconds(3.0);
    EXPECT_LT(glm::length(velocityOf(d)), 0.1f);
}

TEST_F(DroneScene, KeysFlyItWithoutJoysticks) {
    DroneMovement& d = drone({0, 5, 0}, true);
    world.input().queueKeyDown(Key::I);
    world.input().queueKeyDown(Key::W);
    seconds(1.5);
    EXPECT_GT(at(d).y, 6.5f);
    EXPECT_GT(at(d).z, 3.0f);
}

TEST_F(DroneScene, ATeleportLeavesItHoveringAtRestWherePut) {
    DroneMovement& d = drone({0, 5, 0});
    d.setSticks({0.5f, 1}, {0, 1});
    seconds(2.0);
    d.setSticks({0, 0}, {0, 0});
    // The transform is moved directly while the drone is still climbing, turning and flying ahead.
    // The drone has to notice the jump by itself, drop its old motion and take the new height as
    // the one to hold.
    d.transform().setPositionAndRotation({30, 12, -20}, quatAngleAxis(45.0f, axis::up));
    // The old velocity can still be read until that step has run, so the fastest speed is tracked
    // only from here on.
    seconds(0.04); // its next physics step
    float fastest = 0.0f;
    seconds(3.0, [&] { fastest = std::max(fastest, glm::length(velocityOf(d))); });
    EXPECT_LT(fastest, 0.2f);
    EXPECT_LT(glm::length(at(d) - Vec3{30, 12, -20}), 0.02f);
    EXPECT_NEAR(headingOf(d.transform()), 45.0f, 0.5f);
    EXPECT_NEAR(d.holdHeight(), 12.0f, 1e-3f);
}

TEST_F(DroneScene, KnockedOverItRightsItselfAndLeavingTheBoundsBringsItBack) {
    Object& area = world.createObject("Area");
    // Centre and half extents: x and z run from -30 to 30 and y from 0 to 40, so the drone starts
    // well inside.
    area.addComponent<MapBounds>().bounds = Bounds{Vec3{0, 20, 0}, Vec3{30, 20, 30}};
    DroneMovement& d = drone({0, 10, 0});
    d.getComponent<Rigidbody>()->setAngularVelocity({5, 0, 3});
    seconds(2.0);
    EXPECT_GT(d.transform().up().y, 0.99f);
    EXPECT_NEAR(at(d).y, 10.0f, 1.0f);
    d.setSticks({0, 0}, {0, 1});
    float furthest = 0.0f;
    // The stick is held forward the whole time, so the drone pushes against the edge at z = 30. It
    // may overshoot by less than 0.5.
    seconds(8.0, [&] { furthest = std::max(furthest, at(d).z); });
    EXPECT_LT(furthest, 30.5f);
    d.setSticks({0, 0}, {0, 0});
    seconds(1.0);
    EXPECT_LT(at(d).z, 30.0f);
    EXPECT_GT(at(d).z, 25.0f);
    EXPECT_LT(glm::length(velocityOf(d)), 0.5f);
    // A ceiling keeps it below.
    d.maxHeight = 15.0f;
    d.setSticks({0, 1}, {0, 0});
    float highest = 0.0f;
    seconds(6.0, [&] { highest = std::max(highest, at(d).y); });
    EXPECT_LT(highest, 15.3f);
    // The lower limit shows that the drone does climb up to the ceiling, and is not simply held at
    // its earlier height.
    EXPECT_GT(highest, 14.5f);
}

TEST_F(DroneScene, TheCameraScriptFollowsZoomsAndSeesThroughTheNose) {
    DroneMovement& d = drone({0, 10, 0});
    Object& cam = world.createObject("DroneCamera");
    cam.addComponent<Camera>();
    // The script is a plain object and not a component, so no frame runs it here; the test calls
    // its steps itself.
    DroneCameraScript script(cam);
    // The zoom is set before setUp, which places the camera at once: the first expectBehind runs
    // without a viewStep.
    script.setZoom(6.0f);
    script.setUp();
    ASSERT_EQ(script.drone(), &d);
    auto expectBehind = [&](float distance) {
        const Vec3 offset = cam.transform().position() - at(d);
        EXPECT_NEAR(offset.z, -distance, 0.05f);
        EXPECT_NEAR(offset.y, distance * script.followHeight, 0.05f);
        EXPECT_GT(glm::dot(cam.transform().forward(), glm::normalize(-offset)), 0.999f);
    };
    expectBehind(6.0f);
    // The Plus key zooms in at zoomSpeed, down to minZoom.
    world.input().queueKeyDown(Key::Plus);
    run.frames(1);
    for (int i = 0; i < 10; ++i)
        script.zoomStep();
    // A zoom step uses the fixed physics step and not the frame time, so ten calls within one
    // frame count as ten steps.
    EXPECT_NEAR(script.zoom(), 6.0f - 10 * script.zoomSpeed * world.time().fixedDeltaTime(), 1e-4f);
    for (int i = 0; i < 1000; ++i)
        script.zoomStep();
    EXPECT_EQ(script.zoom(), script.minZoom);
    // The release is taken in by the frame that runs before the next zoomStep. A key still held
    // would add its own zoom to the pinch.
    world.input().queueKeyUp(Key::Plus);
    // Two fingers spread 100 pixels further apart zoom in by 100 x pinchZoomPerPixel.
    script.setZoom(8.0f);
    world.input().queueTouchDown(1, {500, 300});
    world.input().queueTouchDown(2, {700, 300});
    run.frames(1);
    // This step only notes the first spread of 200 pixels. The next one sees 300 and zooms by the
    // difference of 100.
    script.zoomStep();
    world.input().queueTouchMove(2, {800, 300});
    run.frames(1);
    script.zoomStep();
    script.zoomStep(); // a second physics step in the frame adds nothing
    EXPECT_NEAR(script.zoom(), 8.0f - 100 * script.pinchZoomPerPixel, 1e-4f);
    // The view follows over steps.
    for (int i = 0; i < 200; ++i)
        script.viewStep();
    expectBehind(script.zoom());
    // V switches to the view through the nose.
    world.input().queueKeyTap(Key::V);
    run.frames(1);
    script.pickDrone();
    EXPECT_EQ(script.view(), DroneView::FirstPerson);
    // In first person a single step puts the camera exactly on the nose, whereas the view from
    // behind needs many steps to catch up.
    script.viewStep();
    EXPECT_LT(
        glm::length(cam.transform().position() - d.transform().transformPoint(script.firstPersonOffset)),
        1e-4f);
    // Without its drone it seeks the next one.
    world.destroy(d.object());
    run.frames(1);
    EXPECT_FALSE(script.pickDrone());
    DroneMovement& next = drone({5, 10, 5});
    EXPECT_TRUE(script.pickDrone());
    EXPECT_EQ(script.drone(), &next);
}

} // namespace
