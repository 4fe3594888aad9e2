#include "content/game/player_templates.h"

#include <string>

#include "content/game/game_assets.h"
#include "content/game/models.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/kits/character/orbit_camera.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/chase_camera.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_animation.h"
#include "platform/visual/camera.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_camera.h"
#include "world/parts/drone_objects.h"
#include "world/parts/harvester_audio_source.h"
#include "world/parts/player_camera_controls.h"
#include "world/parts/task_objects.h"

using engine::Object;
using engine::Vec3;
using engine::World;

namespace content {

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kHarvesterTag = "Harvester";

Object& child(Object& parent, std::string name, Vec3 at = Vec3(0.0f)) {
    Object& o = parent.world().createObject(std::move(name), &parent);
    o.transform().setLocalPosition(at);
    return o;
}

void minimapCamera(Object& player) {
    auto& camera = child(player, "MinimapCamera").addComponent<engine::MinimapCamera>();
    camera.height = 60.0f;
    camera.viewRadius = 45.0f;
}

void viewCamera(Object& rig, engine::Color sky) {
    rig.setTag(std::string(engine::Camera::kMainCameraTag));
    auto& camera = rig.addComponent<engine::Camera>();
    camera.setClearFlags(engine::CameraClearFlags::SolidColor);
    camera.setBackgroundColor(sky);
    camera.setFarClipPlane(900.0f);
    camera.setNearClipPlane(0.2f);
}

Object& farmer(World& world, int index) {
    Object& root = world.createObject("Farmer (" + std::to_string(index + 1) + ")");
    root.setTag(kPlayerTag);
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    auto& controller = root.addComponent<engine::CharacterController>();
    auto& capsule = root.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(controller.radius);
    capsule.setHeight(controller.height);
    capsule.setCenter(Vec3(0.0f, controller.height * 0.5f, 0.0f));
    Object& model = child(root, "Model");
    model::farmer(model, index);
    auto& look = root.addComponent<engine::LookAtTarget>();
    look.head = engine::Ref<Object>(model.findChild("Head"));
    // Enabled by the conversations and task zones that turn the farmer.
    look.setEnabled(false);

    auto& tools = root.addComponent<TaskObjects>();
    Object& hand = child(root, "Tools", Vec3(0.3f, 0.95f, 0.25f));
    auto tool = [&](const char* name, void (*build)(Object&)) {
        Object& t = child(hand, name);
        build(t);
        t.setActive(false);
        return engine::Ref<Object>(t);
    };
    tools.seedBucket = tool("SeedBucket", model::seedBucket);
    tools.wateringCan = tool("WateringCan", model::wateringCan);
    tools.sharpAxe = tool("Axe", model::axe);
    tools.watermelon = tool("Melon", model::melon);
    minimapCamera(root);
    return root;
}

// A vehicle's physical make-up: its body's box, mass, engine and wheels (x, y, z in its own
// frame; front first, left first).
struct VehicleSpec {
    const char* name;
    float mass;
    float topSpeed;
    float motorForce;
    float brakeForce;
    Vec3 chassisCentre;
    Vec3 chassisSize;
    float frontRadius;
    float rearRadius;
    float track;      // wheel centres apart across
    float frontAxle;  // z of the front wheels
    float rearAxle;   // z of the rear wheels
    bool frontDriven; // rear wheels are always driven
    float wheelWidth;
};

constexpr VehicleSpec kTractor{"Tractor",
                               2600.0f,
                               kTractorTopSpeed,
                               9000.0f,
                               14000.0f,
                               {0.0f, 1.3f, 0.0f},
                               {1.6f, 1.2f, 3.6f},
                               0.5f,
                               0.8f,
                               1.7f,
                               1.35f,
                               -0.7f,
                               false,
                               0.45f};
constexpr VehicleSpec kHarvester{"Harvester",
                                 7000.0f,
                                 kHarvesterTopSpeed,
                                 26000.0f,
                                 38000.0f,
                                 {0.0f, 1.9f, -0.4f},
                                 {2.6f, 2.0f, 5.0f},
                                 0.9f,
                                 0.6f,
                                 2.6f,
                                 1.6f,
                                 -2.3f,
                                 true,
                                 0.7f};
constexpr VehicleSpec kPickup{"Pickup",
                              1800.0f,
                              kPickupTopSpeed,
                              7000.0f,
                              11000.0f,
                              {0.0f, 1.1f, 0.0f},
                              {1.9f, 0.9f, 4.6f},
                              0.45f,
                              0.45f,
                              1.7f,
                              1.5f,
                              -1.5f,
                              true,
                              0.35f};
constexpr VehicleSpec kLoader{"Loader",
                              4200.0f,
                              kLoaderTopSpeed,
                              14000.0f,
                              22000.0f,
                              {0.0f, 1.3f, -0.3f},
                              {1.8f, 1.2f, 3.2f},
                              0.7f,
                              0.7f,
                              2.0f,
                              1.2f,
                              -1.3f,
                              true,
                              0.55f};

engine::CarController& vehicle(Object& root, const VehicleSpec& spec) {
    root.setTag(kPlayerTag);
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setMass(spec.mass);
    body.setAngularDrag(0.5f);
    auto& chassis = root.addComponent<engine::BoxCollider>();
    chassis.setSize(spec.chassisSize);
    chassis.setCenter(spec.chassisCentre);
    auto& car = root.addComponent<engine::CarController>();
    car.maxSpeed = spec.topSpeed;
    car.motorForce = spec.motorForce;
    car.brakeForce = spec.brakeForce;
    struct Corner {
        const char* name;
        float x;
        bool front;
    };
    const Corner corners[] = {{"Wheel FL", -1.0f, true},
                              {"Wheel FR", 1.0f, true},
                              {"Wheel RL", -1.0f, false},
                              {"Wheel RR", 1.0f, false}};
    for (const Corner& c : corners) {
        const float radius = c.front ? spec.frontRadius : spec.rearRadius;
        const Vec3 at(c.x * spec.track * 0.5f, radius, c.front ? spec.frontAxle : spec.rearAxle);
        Object& visual = model::wheel(root, c.name, at, radius, spec.wheelWidth);
        car.addWheel(engine::CarWheel{.visual = engine::Ref<Object>(visual),
                                      .position = at,
                                      .radius = radius,
                                      .steered = c.front,
                                      .driven = !c.front || spec.frontDriven,
                                      .handbrake = !c.front});
    }
    return car;
}

Object& tractor(World& world) {
    Object& root = world.createObject(kTractor.name);
    vehicle(root, kTractor);
    model::tractor(child(root, "Model"));
    minimapCamera(root);
    return root;
}

Object& harvester(World& world) {
    Object& root = world.createObject(kHarvester.name);
    vehicle(root, kHarvester);
    model::harvester(child(root, "Model"));
    // The collider the fields know the harvester by (it limits the harvester's speed in them).
    Object& thresher = child(root, "HarvesterBody", Vec3(0.0f, 3.2f, -2.2f));
    thresher.setTag(kHarvesterTag);
    thresher.addComponent<engine::BoxCollider>().setSize(Vec3(2.2f, 1.2f, 2.0f));

    // The cutter across the front: a trigger volume, live only while switched on, with its reel
    // turning.
    Object& cutter = child(root, "Cutter", Vec3(0.0f, 1.0f, 3.6f));
    auto& blade = cutter.addComponent<engine::BoxCollider>();
    blade.setIsTrigger(true);
    blade.setSize(Vec3(5.0f, 1.4f, 1.2f));
    model::cutterReel(cutter, 4.8f);
    auto& turning = cutter.addComponent<engine::TweenAnimation>();
    turning.setSettings(engine::TweenAnimationSettings{.kind = engine::TweenAnimationKind::LocalRotate,
                                                       .end = Vec3(360.0f, 0.0f, 0.0f),
                                                       .duration = 0.8f,
                                                       .ease = engine::Ease::Linear,
                                                       .loops = -1,
                                                       .rotateMode = engine::RotateMode::LocalAxisAdd,
                                                       .autoPlay = false});
    auto& field = root.addComponent<CropFieldController>();
    field.harvesterCutter = engine::Ref<Object>(cutter);

    Object& sounds = child(root, std::string(HarvesterAudioSource::kChildName));
    auto& engineSound = sounds.addComponent<engine::AudioSource>();
    engineSound.setClip(world.service<engine::AudioClips>().find(clip::kEngine));
    engineSound.setLoop(true);
    engineSound.setVolume(0.5f);
    engineSound.setPlayOnAwake(true);
    root.addComponent<HarvesterAudioSource>();
    minimapCamera(root);
    return root;
}

Object& pickup(World& world) {
    Object& root = world.createObject(kPickup.name);
    auto& car = vehicle(root, kPickup);
    car.hitchPoint = Vec3(0.0f, 0.6f, -2.4f);
    model::pickup(child(root, "Model"));

    // Hitched when it starts; until then it stands where the hitches meet.
    auto& trailer = child(root, "Trailer");
    auto& spec = trailer.addComponent<engine::Trailer>();
    spec.hitchPoint = Vec3(0.0f, 0.6f, 2.4f);
    spec.wheelRadius = 0.45f;
    spec.leftWheel = Vec3(-1.05f, 0.45f, -0.3f);
    spec.rightWheel = Vec3(1.05f, 0.45f, -0.3f);
    trailer.transform().setLocalPosition(car.hitchPoint - spec.hitchPoint);
    auto& body = trailer.addComponent<engine::Rigidbody>();
    body.setMass(500.0f);
    auto& bed = trailer.addComponent<engine::BoxCollider>();
    bed.setSize(Vec3(2.0f, 0.6f, 3.2f));
    bed.setCenter(Vec3(0.0f, 1.0f, 0.0f));
    model::trailer(child(trailer, "Model"));
    for (const auto& [name, side] :
         {std::pair{"Wheel L", spec.leftWheel}, std::pair{"Wheel R", spec.rightWheel}})
        model::wheel(trailer, name, side, spec.wheelRadius, 0.3f);
    Object& load = child(trailer, "Load");
    model::trailerLoad(load);
    load.setActive(false);
    spec.CropObject = engine::Ref<Object>(load);
    minimapCamera(root);
    return root;
}

Object& loader(World& world) {
    Object& root = world.createObject(kLoader.name);
    vehicle(root, kLoader);
    model::loader(child(root, "Model"));
    minimapCamera(root);
    return root;
}

Object& drone(World& world, engine::Color sky) {
    Object& root = world.createObject("Drone");
    root.setTag(kPlayerTag);
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setMass(1.5f);
    body.setAngularDrag(2.0f);
    auto& frame = root.addComponent<engine::BoxCollider>();
    frame.setSize(Vec3(1.4f, 0.3f, 1.4f));
    root.addComponent<engine::DroneMovement>();
    model::drone(child(root, "Model"));

    auto& carried = root.addComponent<DroneObjects>();
    Object& loads = child(root, "Loads");
    for (int i = 0; i < 5; ++i) {
        Object& load = child(loads, "Load " + std::to_string(i));
        model::droneLoad(load, i);
        load.setActive(false);
        carried.objects.push_back(engine::Ref<Object>(load));
    }

    // The drone's own view: it has no rig of its own.
    Object& view = child(root, "DroneCamera", Vec3(0.0f, 2.0f, -6.0f));
    viewCamera(view, sky);
    view.addComponent<DroneCamera>();
    minimapCamera(root);
    return root;
}

} // namespace

float spawnHeight(bool drone) {
    return drone ? 1.5f : 0.0f;
}

PlayerTemplates makePlayerTemplates(int farmers, engine::Color sky) {
    PlayerTemplates t;
    t.farmerCamera = engine::Template("FarmerCamera", [sky](World& world) -> Object& {
        Object& rig = world.createObject("FarmerCamera");
        viewCamera(rig, sky);
        rig.addComponent<engine::OrbitCamera>();
        rig.addComponent<PlayerCameraControls>();
        return rig;
    });
    t.vehicleCamera = engine::Template("VehicleCamera", [sky](World& world) -> Object& {
        Object& rig = world.createObject("VehicleCamera");
        viewCamera(rig, sky);
        rig.addComponent<engine::ChaseCamera>();
        rig.addComponent<PlayerCameraControls>();
        return rig;
    });
    t.droneCamera = engine::Template("DroneCamera", [sky](World& world) -> Object& {
        Object& rig = world.createObject("DroneCamera");
        viewCamera(rig, sky);
        rig.addComponent<DroneCamera>();
        return rig;
    });
    for (int i = 0; i < farmers; ++i)
        t.farmers.emplace_back("Farmer (" + std::to_string(i + 1) + ")",
                               [i](World& world) -> Object& { return farmer(world, i); });
    t.tractor = engine::Template("Tractor", tractor);
    t.harvestor = engine::Template("Harvester", harvester);
    t.pickupTruck = engine::Template("Pickup", pickup);
    t.loader = engine::Template("Loader", loader);
    t.drone = engine::Template("Drone", [sky](World& world) -> Object& { return drone(world, sky); });
    return t;
}

} // namespace content
