// The farmer's kinematic capsule in small scenes: walking and running, falling, steps, walls,
// slopes, teleports; the look-at and the orbit camera.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/kits/character/orbit_camera.h"
#include "platform/physics/physics_world.h"
#include "platform/visual/camera.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Each scene starts with a ground whose top lies at y = 0. Tests add boxes or a ramp, steer a
// farmer through setMove and compare places after some game time. The runner and the physics
// reference depend on world, so world is declared first.
class CharacterScene : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 1.0f / 60.0f};
    PhysicsWorld& physics = world.service<PhysicsWorld>();

    CharacterScene() { box("ground", {0, -0.5f, 0}, {60, 1, 60}); }

    // The size is the full extent: a face lies half of it from the centre, so the ground, centred
    // at -0.5 and 1 high, ends at 0.
    Object& box(const std::string& name, Vec3 centre, Vec3 size, Vec3 euler = Vec3{0.0f}) {
        Object& o = world.createObject(name);
        o.transform().setPosition(centre);
        o.transform().setEulerAngles(euler);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    /// A ramp rising along +z from (.., 0, z0) at `degrees`, 8 wide and `length` long.
    Object& ramp(float degrees, float z0, float length = 12.0f) {
        // The length is measured along the ground, not up the slope: 12 at 25 degrees rises 12 *
        // 0.466 = 5.6.
        const float rise = length * std::tan(degrees * kDeg2Rad);
        Object& o = world.createObject("ramp");
        o.addComponent<MeshCollider>().setMesh(
            {{-4, 0, z0}, {4, 0, z0}, {4, rise, z0 + length}, {-4, rise, z0 + length}}, {0, 1, 2, 0, 2, 3});
        return o;
    }
    CharacterController& farmer(Vec3 at = Vec3{0.0f}) {
        Object& o = world.createObject("Farmer");
        o.transform().setPosition(at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setIsKinematic(true);
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.setRadius(0.3f);
        capsule.setHeight(1.8f);
        // Half the height of 1.8, which puts the capsule's lowest point at the object's origin.
        // The y that at() returns is therefore the height of the feet.
        capsule.setCenter({0, 0.9f, 0});
        auto& c = o.addComponent<CharacterController>();
        // Moves come from setMove alone unless a test turns the player's input on.
        c.setPlayerInput(false);
        return c;
    }
    void seconds(double s) { run.gameSeconds(s); }
    static Vec3 at(const CharacterController& c) { return c.transform().position(); }
};

TEST_F(CharacterScene, WalksAndRunsAtItsSpeedsOnFlatGround) {
    CharacterController& c = farmer();
    seconds(0.5);
    EXPECT_TRUE(c.isGrounded());
    // The feet may rest up to the skin width above the ground, so heights are compared with that
    // margin.
    EXPECT_NEAR(at(c).y, 0.0f, c.skinWidth + 1e-3f);
    struct Case {
        bool run;
        float speed;
    };
    for (const Case k : {Case{false, c.walkSpeed}, Case{true, c.runSpeed}}) {
        c.setMove({0, 1}, k.run);
        seconds(0.5); // up to speed
        // Measured from here so that getting up to speed does not lower the average.
        const Vec3 from = at(c);
        seconds(2.0);
        EXPECT_NEAR((at(c).z - from.z) / 2.0f, k.speed, 0.05f);
        EXPECT_NEAR(at(c).x, 0.0f, 1e-3f);
        EXPECT_NEAR(c.velocity().z, k.speed, 0.05f);
        EXPECT_NEAR(at(c).y, 0.0f, c.skinWidth + 1e-3f) << "kept on the ground";
    }
    // It faces where it goes, and stops when let go.
    EXPECT_NEAR(std::fabs(deltaAngle(c.transform().eulerAngles().y, 0.0f)), 0.0f, 1.0f);
    c.setMove({1, 0}, false);
    seconds(0.5);
    // The signed difference handles the wrap at 360, where comparing raw angles would take 359.5
    // and 0.5 as far apart.
    EXPECT_NEAR(std::fabs(deltaAngle(c.transform().eulerAngles().y, 90.0f)), 0.0f, 1.0f);
    c.setMove({0, 0}, false);
    seconds(0.5);
    const Vec3 still = at(c);
    seconds(1.0);
    EXPECT_LT(glm::length(at(c) - still), 1e-4f);
}

TEST_F(CharacterScene, FallsUnderGravityAndLands) {
    CharacterController& c = farmer({0, 5, 0});
    seconds(0.5);
    EXPECT_FALSE(c.isGrounded());
    // Free fall for half a second: 5 - 1.23 = 3.77. Moving in steps of 1/60 s strays from this by
    // a few hundredths, well within the tolerance.
    EXPECT_NEAR(at(c).y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f);
    // A fall of 5 takes about 1.01 s, so 1.5 s in all leaves time to land and settle.
    seconds(1.0);
    EXPECT_TRUE(c.isGrounded());
    EXPECT_NEAR(at(c).y, c.skinWidth, 0.01f);
    EXPECT_NEAR(c.velocity().y, 0.0f, 1e-3f);
}

TEST_F(CharacterScene, ClimbsStepsUpToItsStepHeightOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    // The step height is 0.35.
    for (const Case k :
         {Case{0.15f, true}, Case{0.3f, true}, Case{0.34f, true}, Case{0.4f, false}, Case{0.8f, false}}) {
        SCOPED_TRACE(k.height);
        // Centred at half its height, so it stands on the ground. The heights 0.34 and 0.4 bracket
        // the limit closely.
        Object& step = box("step", {0, k.height * 0.5f, 5}, {8, k.height, 6}); // face at z = 2
        CharacterController& c = farmer({0, 0, 0});
        c.setMove({0, 1}, false);
        seconds(3.0);
        if (k.climbs) {
            EXPECT_GT(at(c).z, 3.0f);
            EXPECT_NEAR(at(c).y, k.height + c.skinWidth, 0.02f);
            EXPECT_TRUE(c.isGrounded());
        } else {
            // The capsule's front is one radius ahead of its centre, so the face at 2 stops the
            // centre at 2 - radius. The lower bound shows that it got there and did not stop
            // short.
            EXPECT_LT(at(c).z, 2.0f - c.radius + 1e-3f);
            EXPECT_GT(at(c).z, 2.0f - c.radius - 0.05f) << "walked up to the step";
            EXPECT_NEAR(at(c).y, c.skinWidth, 0.02f);
        }
        // Each case builds its own step and farmer in the same place, so both are removed and a
        // frame is run before the next.
        world.destroy(step);
        world.destroy(c.object());
        run.frames(1);
    }
}

TEST_F(CharacterScene, StopsAtAWallAndSlidesAlongIt) {
    box("wall", {0, 1.5f, 3.5f}, {20, 3, 1}); // face at z = 3
    CharacterController& c = farmer();
    c.setMove({0, 1}, false);
    seconds(3.0);
    EXPECT_NEAR(at(c).z, 3.0f - c.radius - c.skinWidth, 0.03f);
    EXPECT_NEAR(at(c).x, 0.0f, 1e-3f);
    // Pushed at 45 degrees into the wall, it slides along it at the speed's share along it.
    c.setMove({0.70710677f, 0.70710677f}, false);
    seconds(0.5);
    const Vec3 from = at(c);
    seconds(2.0);
    // The part of the motion into the wall is lost, not turned along it: what remains is the
    // walking speed times cos 45, about 0.71 of it.
    EXPECT_NEAR((at(c).x - from.x) / 2.0f, c.walkSpeed * 0.70710677f, 0.1f);
    EXPECT_LT(at(c).z, 3.0f - c.radius);
}

TEST_F(CharacterScene, ClimbsGentleSlopesAndNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    // The slope limit is 45 degrees.
    for (const Case k : {Case{10, true}, Case{25, true}, Case{40, true}, Case{50, false}, Case{60, false},
                         Case{75, false}}) {
        SCOPED_TRACE(k.degrees);
        Object& slope = ramp(k.degrees, 2.0f);
        CharacterController& c = farmer();
        c.setMove({0, 1}, false);
        seconds(4.0);
        if (k.climbs) {
            // On the ramp, well up it, and standing on it.
            EXPECT_GT(at(c).z, 5.0f);
            // The ramp's height under the farmer, for example (5 - 2) * tan 25 = 1.4. The round
            // bottom touches the slope beside its lowest point, so the feet hang a little above
            // it: with radius 0.3 at 40 degrees, 0.3 / cos 40 - 0.3 = 0.09.
            EXPECT_NEAR(at(c).y, (at(c).z - 2.0f) * std::tan(k.degrees * kDeg2Rad), 0.3f);
            EXPECT_TRUE(c.isGrounded());
        } else {
            // Pushing on for the full 4 seconds must not work it up the slope bit by bit.
            EXPECT_LT(at(c).y, 0.1f);
            EXPECT_LT(at(c).z, 2.0f + 0.3f);
        }
        world.destroy(slope);
        world.destroy(c.object());
        run.frames(1);
    }
}

TEST_F(CharacterScene, SlidesDownASteepSlopeItStandsOn) {
    ramp(60.0f, 0.0f, 6.0f);
    // At z = 3 the surface is 3 * tan 60 = 5.196 high. No move is set, so the way down to the foot
    // of the ramp comes from sliding alone.
    CharacterController& c = farmer({0, 5.2f, 3.0f}); // just above the slope
    seconds(3.0);
    EXPECT_LT(at(c).y, 0.1f);
    EXPECT_LT(at(c).z, 0.5f);
}

TEST_F(CharacterScene, ATeleportLeavesItAtRestWherePut) {
    CharacterController& c = farmer();
    c.setMove({0, 1}, true);
    seconds(1.0);
    // Without real speed before the jump, the check for run-on would prove nothing.
    ASSERT_GT(glm::length(c.velocity()), 4.0f);
    c.setMove({0, 0}, false);
    c.transform().setPosition({10, 0.02f, -10});
    seconds(0.05);
    EXPECT_LT(glm::length(c.velocity()), 0.5f) << "no run-on after the teleport";
    seconds(1.0);
    EXPECT_NEAR(at(c).x, 10.0f, 1e-3f);
    EXPECT_NEAR(at(c).z, -10.0f, 1e-3f);
    EXPECT_NEAR(at(c).y, c.skinWidth, 0.01f);
    EXPECT_LT(glm::length(c.velocity()), 1e-3f);
    // Put into a box, it gets out at once.
    box("crate", {20, 0.5f, 0}, {1, 1, 1});
    // The crate spans x from 19.5 to 20.5, so this is inside it, 0.2 from its nearer side.
    c.transform().setPosition({20.3f, 0.0f, 0.0f});
    seconds(0.5);
    // Either way out will do: beside the crate, at half its width plus the radius from its centre,
    // or on top of it at y = 1.
    const float clear = std::fabs(at(c).x - 20.0f);
    EXPECT_TRUE(clear >= 0.5f + c.radius - 0.01f || at(c).y >= 0.99f) << at(c).x << " " << at(c).y;
}

TEST_F(CharacterScene, InputFollowsTheViewAndTheActionKeyRaisesTheEvent) {
    Object& cam = world.createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setEulerAngles({20, 90, 0}); // looking along +x, a little down
    CharacterController& c = farmer();
    c.setPlayerInput(true);
    int actions = 0;
    c.onAction.add([&] { ++actions; });
    // W means forward in the view. With the camera turned 90 degrees that is +x, and z has to stay
    // at 0. The key counts as held until its release is queued.
    world.input().queueKeyDown(Key::W);
    seconds(1.0);
    world.input().queueKeyUp(Key::W);
    EXPECT_GT(at(c).x, 1.0f);
    EXPECT_NEAR(at(c).z, 0.0f, 1e-3f);
    world.input().queueKeyTap(Key::E);
    // Several frames, to show that one tap raises the event once and not once a frame.
    run.frames(3);
    EXPECT_EQ(actions, 1);
}

TEST_F(CharacterScene, TheLookAtTurnsBodyAndHeadWhileEnabled) {
    CharacterController& c = farmer();
    Object& head = world.createObject("Head", &c.object());
    head.transform().setLocalPosition({0, 1.7f, 0});
    auto& look = c.object().addComponent<LookAtTarget>();
    // At the head's own height, so the look is all but level: forward comes out as (-1, 0, 0), a
    // yaw of 270.
    look.setTarget(Vec3{-5, 1.7f, 0}); // to the left
    seconds(1.0);
    EXPECT_NEAR(std::fabs(deltaAngle(c.transform().eulerAngles().y, 270.0f)), 0.0f, 1.0f);
    EXPECT_NEAR(glm::dot(head.transform().forward(), Vec3{-1, 0, 0}), 1.0f, 1e-3f);
    // Disabled, the farmer faces its motion again.
    look.setEnabled(false);
    // Walks the opposite way from the target, so a yaw of 90 cannot be left over from the look-at.
    c.setMove({1, 0}, false);
    seconds(1.0);
    EXPECT_NEAR(std::fabs(deltaAngle(c.transform().eulerAngles().y, 90.0f)), 0.0f, 1.0f);
}

TEST_F(CharacterScene, TheOrbitCameraFollowsTurnsByDragsAndKeepsOffWalls) {
    CharacterController& c = farmer();
    Object& rig = world.createObject("Rig");
    auto& orbit = rig.addComponent<OrbitCamera>();
    // Level, so the whole distance lies in the horizontal plane and the position can be checked on
    // one axis.
    orbit.pitch = 0.0f;
    orbit.setSensitivity(1.0f);
    run.frames(2);
    const Vec3 pivot = at(c) + Vec3{0, orbit.pivotHeight, 0};
    EXPECT_NEAR(glm::length(rig.transform().position() - pivot), orbit.distance, 1e-3f);
    EXPECT_NEAR(rig.transform().position().z, -orbit.distance, 1e-3f) << "behind, looking along +z";
    // A drag of 150 pixels at full sensitivity turns it by 90 degrees.
    world.input().queuePointerDown({600, 300});
    run.frames(1);
    // Press, move and release each get a frame of their own, so the drag arrives as one move of
    // 150 pixels: 90 / 150 = 0.6 degrees a pixel.
    world.input().queuePointerMove({750, 300});
    run.frames(1);
    world.input().queuePointerUp({750, 300});
    run.frames(1);
    EXPECT_NEAR(orbit.yaw, 90.0f, 1e-3f);
    // Looking along +x now, the camera sits behind the pivot on the -x side.
    EXPECT_NEAR(rig.transform().position().x, -orbit.distance, 1e-2f);
    // Sensitivity 0 turns a tenth as much.
    orbit.setSensitivity(0.0f);
    EXPECT_NEAR(orbit.dragDegreesPerPixel(), orbit.maxDragDegreesPerPixel * 0.1f, 1e-6f);
    // A wall between the farmer and the camera pulls it in.
    box("wall", {-2, 1.5f, 0}, {0.5f, 3, 6});
    run.frames(2);
    EXPECT_LT(orbit.shownDistance(), 2.0f);
    // The wall spans x from -2.25 to -1.75, so beyond -1.75 the camera is on the farmer's side of
    // it.
    EXPECT_GT(rig.transform().position().x, -2.0f + 0.25f);
}

} // namespace
