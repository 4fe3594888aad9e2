// The small parts the level holds: the drone's carried objects, the harvester's cutter and
// sounds, the camera rig's registration.
#include <gtest/gtest.h>

#include "parts_world.h"
#include "platform/kits/drone/drone_camera_script.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_animation.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_camera.h"
#include "world/parts/drone_objects.h"
#include "world/parts/harvester_audio_source.h"
#include "world/parts/player_camera_controls.h"
#include "world/parts/player_spawner_link.h"

using engine::Object;
using partstest::PartsWorld;

namespace {

// Every test gets a world of its own through PartsWorld, and gtest builds a new fixture for each.
// The tests build objects inside a BuildScope, let it close, and then read state directly or after
// a counted number of frames of 1/60 s.
struct Parts : PartsWorld, ::testing::Test {
    /// A drone with `count` carried objects, all hidden.
    DroneObjects& drone(int count) {
        // The scope lasts until the return, so it covers the adding of DroneObjects as well as the
        // filling of its list.
        engine::World::BuildScope scope(world);
        Object& d = world.createObject("Drone");
        auto& objects = d.addComponent<DroneObjects>();
        for (int i = 0; i < count; ++i) {
            Object& o = world.createObject("Carried" + std::to_string(i), &d);
            o.setActive(false);
            objects.objects.emplace_back(&o);
        }
        // The component belongs to the drone in the world, so the caller must not use this
        // reference once the drone is destroyed.
        return objects;
    }
};

// Takes the spawner's place: awake() makes it the current one, and each registration only records
// the object's path for the test to compare.
struct SpawnerSpy : PlayerSpawnerLink {
    std::vector<std::string> cameras;
    void awake() override { current = engine::Ref<PlayerSpawnerLink>(this); }
    void RegisterCurrentCamera(Object& camera) override { cameras.push_back(camera.path()); }
};

} // namespace

TEST_F(Parts, TheDroneIsTheInstanceWhileItExists) {
    DroneObjects& objects = drone(5);
    EXPECT_EQ(DroneObjects::instance.get(), &objects);
    world.destroy(objects.object());
    // The handle is read after a frame has run, so the test does not require the destruction to
    // take effect within the call.
    run.frames(1);
    EXPECT_FALSE(DroneObjects::instance) << "a removed drone leaves an empty handle, never a dangling one";

    // A world that is gone takes its drone with it as well.
    {
        PartsWorld other;
        engine::World::BuildScope scope(other.world);
        other.world.createObject("Drone").addComponent<DroneObjects>();
    }
    EXPECT_FALSE(DroneObjects::instance);
}

TEST_F(Parts, CarriedObjectsShowByIndexAndABadIndexIsSkipped) {
    DroneObjects& objects = drone(5);
    objects.BucketOn(1);
    // Index 4 is the last valid one of five, and showing it must leave object 1 shown.
    objects.BucketOn(4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(objects.Get(i)->activeSelf(), i == 1 || i == 4) << i;

    // One index below the range, the first one past its end and one far beyond. The log is cleared
    // each round, so an earlier message cannot satisfy a later check.
    for (int bad : {-1, 5, 40}) {
        world.log().clearLines();
        objects.BucketOn(bad);
        EXPECT_TRUE(logged("DroneObjects on \"Drone\" has no object " + std::to_string(bad) + " (it has 5)"))
            << bad;
    }
    // BucketOff takes no index: one call has to hide both objects shown above.
    objects.BucketOff();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(objects.Get(i)->activeSelf()) << i;
}

TEST_F(Parts, TheCutterIsLiveExactlyWhileSwitchedOn) {
    CropFieldController* controller = nullptr;
    engine::TweenAnimation* turning = nullptr;
    {
        engine::World::BuildScope scope(world);
        Object& harvester = world.createObject("Harvester");
        Object& cutter = world.createObject("Cutter", &harvester);
        cutter.addComponent<engine::BoxCollider>().setIsTrigger(true);
        turning = &cutter.addComponent<engine::TweenAnimation>();
        // A relative turn of 360° about x in one second. With autoPlay off, only the controller's
        // switch can start it, which the isPlaying() checks rely on.
        turning->setSettings({.kind = engine::TweenAnimationKind::LocalRotate,
                              .end = {360.0f, 0.0f, 0.0f},
                              .duration = 1.0f,
                              .loops = -1,
                              .relative = true,
                              .autoPlay = false});
        controller = &harvester.addComponent<CropFieldController>();
        controller->harvesterCutter = engine::Ref<Object>(&cutter);
    }
    run.frames(1);
    EXPECT_FALSE(controller->CutterLive()) << "switched off until the HUD's button says otherwise";
    EXPECT_FALSE(turning->isPlaying());

    controller->HarvesterCutterOn(true);
    EXPECT_TRUE(controller->CutterLive());
    EXPECT_TRUE(turning->isPlaying());
    run.frames(3);
    // Taken before switching off. The three frames that follow are 0.05 s, time enough for a tween
    // that still ran to change the rotation.
    const engine::Quat turned = turning->transform().localRotation();
    controller->HarvesterCutterOn(false);
    EXPECT_FALSE(controller->CutterLive());
    EXPECT_FALSE(turning->isPlaying());
    run.frames(3);
    EXPECT_EQ(turning->transform().localRotation(), turned) << "paused where it was";
    controller->HarvesterCutterOn(true);
    EXPECT_TRUE(turning->isPlaying());

    // This empties only the controller's handle; the cutter itself stays in the world. The call
    // must then report the missing cutter instead of using an empty handle.
    controller->harvesterCutter.reset();
    controller->HarvesterCutterOn(true);
    EXPECT_TRUE(logged("CropFieldController on \"Harvester\" has no cutter to switch"));
}

TEST_F(Parts, TheHarvesterFindsItsSoundsByName) {
    engine::World::BuildScope scope(world);
    Object& harvester = world.createObject("Harvester");
    Object& sounds = world.createObject("All Audio Sources", &harvester);
    // A second child under another name, so that taking just any child would not do.
    world.createObject("Engine Sound", &harvester);
    auto& audio = harvester.addComponent<HarvesterAudioSource>();
    // The search is called directly and no frame runs, so the result comes from this call and not
    // from an update.
    audio.FindAudioSource();
    EXPECT_EQ(audio.allAudioSource.get(), &sounds);

    Object& tractor = world.createObject("Tractor");
    auto& none = tractor.addComponent<HarvesterAudioSource>();
    none.FindAudioSource();
    EXPECT_FALSE(none.allAudioSource);
    EXPECT_TRUE(logged("HarvesterAudioSource on \"Tractor\" has no child \"All Audio Sources\""));
}

TEST_F(Parts, ACameraRigRegistersWithTheSpawnerWhenCreated) {
    {
        engine::World::BuildScope scope(world);
        Object& rig = world.createObject("Lonely Rig");
        rig.addComponent<PlayerCameraControls>();
    }
    // No frame has run since the scope closed, so the rig must have looked for a spawner as part
    // of being created.
    EXPECT_TRUE(logged("PlayerCameraControls on \"Lonely Rig\" found no player spawner"));

    // The spy has to exist before the next rig is built, because a rig looks for the current
    // spawner on creation.
    auto& spawner = world.createObject("Spawner").addComponent<SpawnerSpy>();
    {
        engine::World::BuildScope scope(world);
        Object& rig = world.createObject("Rig");
        world.createObject("Camera", &rig);
        rig.addComponent<PlayerCameraControls>();
    }
    // The rig registers itself, not its "Camera" child, and "Lonely Rig" is not registered late
    // when a spawner turns up.
    EXPECT_EQ(spawner.cameras, (std::vector<std::string>{"Rig"}));
}

TEST_F(Parts, TheDroneCameraFollowsTheDroneItPicks) {
    Object* drone = nullptr;
    Object* camera = nullptr;
    {
        engine::World::BuildScope scope(world);
        drone = &world.createObject("Drone");
        drone->transform().setPosition({0.0f, 5.0f, 0.0f});
        drone->addComponent<engine::Rigidbody>();
        drone->addComponent<engine::SphereCollider>();
        drone->addComponent<engine::DroneMovement>();
        camera = &world.createObject("DroneView");
        // About 84 units from the drone, so the distance check below can tell a camera that moved
        // into place from one that stayed.
        camera->transform().setPosition({50.0f, 50.0f, 50.0f});
        camera->addComponent<DroneCamera>();
    }
    run.frames(1);
    DroneCamera& view = *camera->getComponent<DroneCamera>();
    // Nothing above hands the drone to the camera, so this shows that the camera found it by
    // itself.
    ASSERT_EQ(view.Script().drone(), drone->getComponent<engine::DroneMovement>());
    const float zoom = view.Script().zoom();
    EXPECT_LT(glm::length(camera->transform().position() - drone->transform().position()), 2.0f * zoom)
        << "behind the drone at its zoom, not where it was made";

    // The view follows the drone as it moves, step by step.
    drone->getComponent<engine::DroneMovement>()->setPlayerInput(false);
    // Player input is turned off first, so the drone is driven by these stick values alone. The
    // second stick's y of 1 sends it towards positive z.
    drone->getComponent<engine::DroneMovement>()->setSticks({0.0f, 0.0f}, {0.0f, 1.0f});
    // 120 frames are 2 s, in which the drone has to get from z 0 to beyond z 5.
    run.frames(120);
    EXPECT_GT(drone->transform().position().z, 5.0f);
    EXPECT_LT(glm::length(camera->transform().position() - drone->transform().position()), 2.0f * zoom);
    // The flight is towards positive z, so being behind the drone means having the smaller z.
    EXPECT_LT(camera->transform().position().z, drone->transform().position().z) << "behind it";
}
