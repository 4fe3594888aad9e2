/*
 * Builds the farmer, the vehicles, the drone and their cameras in code. Each player builder
 * creates a root in the given World, puts a body, a collider and a controller on it, hangs the
 * model below and returns the root. The four ground vehicles share one helper that turns a table
 * of figures and a finished model into a chassis box and four wheels, so the model has to be built
 * first. Parts that other components switch or turn are handed over as Refs. makePlayerTemplates
 * pairs each builder with a name; objects appear only when a builder is called with a World.
 */
#include "content/game/player_templates.h"

#include <string>

#include "content/game/drone_load.h"
#include "content/game/farmer_stride.h"
#include "content/game/game_assets.h"
#include "content/game/minimap_picture.h"
#include "content/game/models.h"
#include "content/models/model_library.h"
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
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/model.h"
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

// `at` is in the parent's frame, so the default puts the child on the parent's origin. The object
// is created in the parent's own world.
Object& child(Object& parent, std::string name, Vec3 at = Vec3(0.0f)) {
    Object& o = parent.world().createObject(std::move(name), &parent);
    o.transform().setLocalPosition(at);
    return o;
}

void minimapCamera(Object& player) {
    Object& o = child(player, "MinimapCamera");
    auto& camera = o.addComponent<engine::MinimapCamera>();
    camera.height = 60.0f;
    camera.viewRadius = 45.0f;
    o.addComponent<MinimapPicture>();
}

// The scene's sky (its Environment) behind what the camera sees.
void viewCamera(Object& rig) {
    // Both the separate rigs and the view built into the drone pass through here, so each of them
    // carries the main camera tag.
    rig.setTag(std::string(engine::Camera::kMainCameraTag));
    auto& camera = rig.addComponent<engine::Camera>();
    camera.setClearFlags(engine::CameraClearFlags::Skybox);
    camera.setFarClipPlane(900.0f);
    camera.setNearClipPlane(0.2f);
    // Every layer bit set but one: with layer 8 the mask is 0xFFFFFEFF, which leaves the minimap's
    // route line out of this view.
    camera.setCullingMask(~(1u << kMinimapOnlyLayer));
}

// `index` counts from 0 while the name counts from 1, so index 0 gives "Farmer (1)", the same name
// its template gets. The model takes the index unchanged.
Object& farmer(World& world, int index) {
    Object& root = world.createObject("Farmer (" + std::to_string(index + 1) + ")");
    root.setTag(kPlayerTag);
    auto& body = root.addComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so the physics step neither pushes the farmer nor lets him
    // fall; his movement has to come from code.
    body.setIsKinematic(true);
    body.setUseGravity(false);
    auto& controller = root.addComponent<engine::CharacterController>();
    auto& capsule = root.addComponent<engine::CapsuleCollider>();
    // The size is copied from the controller once, so a later change to the controller's radius or
    // height has to be repeated here. A centre at half the height stands the capsule on the root's
    // origin: a height of 1.8 puts it at 0.9.
    capsule.setRadius(controller.radius);
    capsule.setHeight(controller.height);
    capsule.setCenter(Vec3(0.0f, controller.height * 0.5f, 0.0f));
    Object& model = model::farmer(root, index);
    auto& look = root.addComponent<engine::LookAtTarget>();
    look.head = engine::Ref<Object>(engine::findModelPart(model, "Head"));
    root.addComponent<FarmerStride>();
    // Enabled by the conversations and task zones that turn the farmer.
    look.setEnabled(false);

    auto& tools = root.addComponent<TaskObjects>();
    // A fixed place in the root's frame, to the right, near hand height and a little forward. It
    // hangs on the root and not on a part of the model, so it does not follow an arm that moves.
    Object& hand = child(root, "Tools", Vec3(0.3f, 0.95f, 0.25f));
    // Each tool gets a child of its own so that it can be shown separately. The child is hidden
    // once its shape is built, and the returned Ref is how TaskObjects reaches it.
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

// A vehicle's physical make-up: mass, engine and wheels (the wheels where its model has them,
// the right-hand ones given; x, y, z in its own frame).
struct VehicleSpec {
    // The defaults stand in for whatever a table below leaves out; frontDriven is the one the
    // harvester, pickup and loader rely on.
    float mass = 1000.0f;
    float topSpeed = 30.0f; // km/h
    float motorForce = 6000.0f;
    float brakeForce = 9000.0f;
    // The height equals the wheel's radius here and in each table below, which puts the bottom of
    // the wheel at y = 0, level with the root. Change the two together.
    Vec3 frontWheel{0.8f, 0.4f, 1.5f};
    float frontRadius = 0.4f;
    Vec3 rearWheel{0.8f, 0.4f, -1.5f};
    float rearRadius = 0.4f;
    bool frontDriven = true; // the rear wheels are always driven
};

// The only one driven by its rear wheels alone. Its small front wheels set the underside of the
// chassis box: 0.46 + 0.15 = 0.61.
constexpr VehicleSpec kTractor{.mass = 2600.0f,
                               .topSpeed = kTractorTopSpeed,
                               .motorForce = 9000.0f,
                               .brakeForce = 14000.0f,
                               .frontWheel = {0.82f, 0.46f, 1.35f},
                               .frontRadius = 0.46f,
                               .rearWheel = {0.92f, 0.8f, -0.75f},
                               .rearRadius = 0.8f,
                               .frontDriven = false};
// The harvester's model steers at the rear; its body steers at the front, as the driving
// controls and their steering expect.
constexpr VehicleSpec kHarvester{.mass = 7000.0f,
                                 .topSpeed = kHarvesterTopSpeed,
                                 .motorForce = 26000.0f,
                                 .brakeForce = 38000.0f,
                                 .frontWheel = {1.3f, 0.82f, 1.0f},
                                 .frontRadius = 0.82f,
                                 .rearWheel = {1.15f, 0.5f, -2.5f},
                                 .rearRadius = 0.5f};
// Motor force over mass is about 3.9 here, against 3.3 to 3.7 for the other three, so raising a
// mass alone makes a vehicle slower to pull away.
constexpr VehicleSpec kPickup{.mass = 1800.0f,
                              .topSpeed = kPickupTopSpeed,
                              .motorForce = 7000.0f,
                              .brakeForce = 11000.0f,
                              .frontWheel = {0.82f, 0.4f, 1.5f},
                              .frontRadius = 0.4f,
                              .rearWheel = {0.82f, 0.4f, -1.5f},
                              .rearRadius = 0.4f};
// Four equal wheels, all driven. Their high hubs lift the underside of the chassis box to 0.72 +
// 0.15 = 0.87.
constexpr VehicleSpec kLoader{.mass = 4200.0f,
                              .topSpeed = kLoaderTopSpeed,
                              .motorForce = 14000.0f,
                              .brakeForce = 22000.0f,
                              .frontWheel = {0.95f, 0.72f, 1.0f},
                              .frontRadius = 0.72f,
                              .rearWheel = {0.95f, 0.72f, -1.3f},
                              .rearRadius = 0.72f};

// The box round a model's body, from `floor` up (below it the wheels' rays carry the body).
engine::Bounds bodyBox(const Object& model, float floor) {
    // The fallback is a cube of side 1 resting on `floor`: for a floor of 0.61 it spans 0.61 to
    // 1.61 in height. Bounds takes a centre and half sizes.
    engine::Bounds box{Vec3(0.0f, floor + 0.5f, 0.0f), Vec3(0.5f)};
    // Only the mesh on the model object itself is measured, not its child parts. The result is in
    // the model's frame and callers use it in the root's, which holds while the model sits unmoved
    // and unscaled on the root.
    const auto* renderer = model.getComponent<engine::MeshRenderer>();
    if (renderer == nullptr)
        return box;
    const engine::Mesh& mesh = *renderer->mesh();
    Vec3 low = mesh.boundsMin;
    const Vec3 high = mesh.boundsMax;
    // Only the underside is raised; the top and sides stay. A mesh from 0.3 to 2.5 with a floor of
    // 0.61 gives a box from 0.61 to 2.5, centred at 1.555.
    low.y = std::max(low.y, floor);
    // A mesh lying wholly below `floor` would leave a box with no height or a negative one, so it
    // takes the fallback too.
    if (high.y <= low.y)
        return box;
    return engine::Bounds{(low + high) * 0.5f, (high - low) * 0.5f};
}

// Makes `root` a drivable vehicle from its finished model and its table. The controller is
// returned for callers with more to set, such as the pickup's hitch.
engine::CarController& vehicle(Object& root, Object& model, const VehicleSpec& build) {
    root.setTag(kPlayerTag);
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setMass(build.mass);
    body.setAngularDrag(0.5f);
    // The lower pair of hubs decides the clearance: the harvester's rear hubs at 0.5 give a floor
    // of 0.65, though its front ones are at 0.82.
    const engine::Bounds box = bodyBox(model, std::min(build.frontWheel.y, build.rearWheel.y) + 0.15f);
    auto& chassis = root.addComponent<engine::BoxCollider>();
    chassis.setSize(box.size());
    chassis.setCenter(box.center);
    auto& car = root.addComponent<engine::CarController>();
    car.maxSpeed = build.topSpeed;
    car.motorForce = build.motorForce;
    car.brakeForce = build.brakeForce;
    // One row per wheel: the model part that shows it, the sign that mirrors the right-hand
    // position, and the axle it belongs to.
    struct Corner {
        const char* part;
        float side;
        bool front;
    };
    for (const Corner& c : {Corner{"WheelFL", -1.0f, true}, Corner{"WheelFR", 1.0f, true},
                            Corner{"WheelRL", -1.0f, false}, Corner{"WheelRR", 1.0f, false}}) {
        // The tables give the right-hand wheel and `side` flips x for the left: the tractor's
        // WheelFL lands at (-0.82, 0.46, 1.35) and its WheelRR at (0.92, 0.8, -0.75).
        const Vec3 right = c.front ? build.frontWheel : build.rearWheel;
        // The front pair steers and the rear pair takes the handbrake. Rear wheels are driven
        // whatever the table says, front ones only with frontDriven, so the tractor drives two
        // wheels and the others four.
        car.addWheel(engine::CarWheel{.visual = engine::Ref<Object>(engine::findModelPart(model, c.part)),
                                      .position = Vec3(right.x * c.side, right.y, right.z),
                                      .radius = c.front ? build.frontRadius : build.rearRadius,
                                      .steered = c.front,
                                      .driven = !c.front || build.frontDriven,
                                      .handbrake = !c.front});
    }
    return car;
}

Object& tractor(World& world) {
    Object& root = world.createObject("Tractor");
    vehicle(root, model::tractor(root), kTractor);
    minimapCamera(root);
    return root;
}

Object& harvester(World& world) {
    Object& root = world.createObject("Harvester");
    Object& look = model::harvester(root);
    vehicle(root, look, kHarvester);
    // The collider the fields know the harvester by (it limits the harvester's speed in them).
    Object& thresher = child(root, "HarvesterBody", Vec3(0.0f, 2.6f, -1.0f));
    // The root keeps the "Player" tag, so code looking for the harvester's tag meets this child
    // and not the root. Its box spans 1.9 to 3.3 in height and -2.2 to 0.2 in z.
    thresher.setTag(kHarvesterTag);
    thresher.addComponent<engine::BoxCollider>().setSize(Vec3(2.2f, 1.4f, 2.4f));

    // The cutter is the reel across the front: a trigger volume round it, live only while
    // switched on, turning with it. A capsule along its axle is the same however it turns.
    Object* reel = engine::findModelPart(look, "Reel");
    // A model without a reel gets an empty child where the reel would be, so the trigger, the
    // tween and the field controller still have an object to work on.
    Object& cutter = reel != nullptr ? *reel : child(look, "Reel", Vec3(0.0f, 1.2f, 3.4f));
    auto& blade = cutter.addComponent<engine::CapsuleCollider>();
    blade.setIsTrigger(true);
    // Lays the capsule along x, the same axis the tween below turns it about.
    blade.setDirection(0);
    blade.setRadius(0.9f);
    blade.setHeight(5.0f);
    auto& turning = cutter.addComponent<engine::TweenAnimation>();
    // A full turn in 0.8 s is 450 degrees a second. Linear easing keeps that speed even where one
    // loop meets the next, and the reel stays still until something plays the tween.
    turning.setSettings(engine::TweenAnimationSettings{.kind = engine::TweenAnimationKind::LocalRotate,
                                                       .end = Vec3(360.0f, 0.0f, 0.0f),
                                                       .duration = 0.8f,
                                                       .ease = engine::Ease::Linear,
                                                       .loops = -1,
                                                       .rotateMode = engine::RotateMode::LocalAxisAdd,
                                                       .autoPlay = false});
    auto& field = root.addComponent<CropFieldController>();
    field.harvesterCutter = engine::Ref<Object>(cutter);

    // The name comes from HarvesterAudioSource itself, so the child and the component that uses it
    // cannot disagree about it.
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
    Object& root = world.createObject("Pickup");
    Object& look = model::pickup(root);
    auto& car = vehicle(root, look, kPickup);
    // A floor of 0 because only the rear end of the body matters here; this box is not used as a
    // collider.
    const engine::Bounds box = bodyBox(look, 0.0f);
    // Just behind the body: a rear end at z = -2.4 puts the hitch at -2.6.
    car.hitchPoint = Vec3(0.0f, 0.65f, box.min().z - 0.2f);

    // Hitched when it starts; until then it stands where the hitches meet.
    Object& trailerObject = child(root, "Trailer");
    Object& trailerLook = model::trailer(trailerObject);
    auto& trailer = trailerObject.addComponent<engine::Trailer>();
    // In the trailer's own frame, ahead of its axle and at the same 0.65 height as the pickup's
    // hitch, so the trailer stands level with the pickup.
    trailer.hitchPoint = Vec3(0.0f, 0.65f, 3.3f);
    trailer.wheelRadius = 0.45f;
    trailer.leftWheel = Vec3(-1.2f, 0.45f, 0.0f);
    trailer.rightWheel = Vec3(1.2f, 0.45f, 0.0f);
    // Needs both hitch points set first. With the pickup's at z = -2.6 the trailer stands at -5.9,
    // and its own hitch, 3.3 further forward, falls on -2.6 again.
    trailerObject.transform().setLocalPosition(car.hitchPoint - trailer.hitchPoint);
    auto& body = trailerObject.addComponent<engine::Rigidbody>();
    body.setMass(500.0f);
    // The wheel radius of 0.45 plus the same 0.15 clearance the vehicles get.
    const engine::Bounds bed = bodyBox(trailerLook, 0.6f);
    auto& bedBox = trailerObject.addComponent<engine::BoxCollider>();
    bedBox.setSize(bed.size());
    bedBox.setCenter(bed.center);
    Object* load = engine::findModelPart(trailerLook, "Load");
    if (load == nullptr) // the library's trailer always has one; the level still needs its load
        load = &child(trailerLook, "Load");
    load->setActive(false);
    trailer.CropObject = engine::Ref<Object>(load);
    minimapCamera(root);
    return root;
}

Object& loader(World& world) {
    Object& root = world.createObject("Loader");
    // The model is built as the argument, so it exists before vehicle() measures it and looks up
    // its wheels.
    vehicle(root, model::loader(root), kLoader);
    minimapCamera(root);
    return root;
}

Object& drone(World& world) {
    Object& root = world.createObject("Drone");
    root.setTag(kPlayerTag);
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setMass(1.5f);
    // Four times the vehicles' angular drag, so a spin dies away sooner.
    body.setAngularDrag(2.0f);
    auto& frame = root.addComponent<engine::BoxCollider>();
    frame.setSize(Vec3(1.4f, 0.3f, 1.4f));
    root.addComponent<engine::DroneMovement>();
    model::drone(root);

    // What task zones and the level show under the drone, by index: 1 the load of the zone at
    // hand (a seed sack, a sapling or a melon, as the level's work says), 3 the sprayer while
    // the controls are off for spraying, 4 the trailer's seed crate; 0 and 2 a seed sack and a
    // melon of their own.
    auto& carried = root.addComponent<DroneObjects>();
    Object& loads = child(root, "Loads");
    // Each pass adds exactly one entry to `objects`, so an entry's place in the list is its load
    // number. A new load has to keep that order.
    for (int i = 0; i < 5; ++i) {
        Object& load = child(loads, "Load " + std::to_string(i));
        switch (i) {
        case 1: {
            auto& zoneLoad = load.addComponent<DroneLoad>();
            model::droneLoad(child(load, std::string(DroneLoad::kSeed)), 0);
            // A young fruit tree in its root ball, hanging under the frame.
            Object& sapling = child(load, std::string(DroneLoad::kSapling), Vec3(0.0f, -1.0f, 0.0f));
            // Without that model in the library the sapling child is still there under its name,
            // only empty.
            if (const engine::Model* tree = world.service<models::ModelLibrary>().find("Fruit Tree 0"))
                engine::instantiateModel(world, *tree, &sapling);
            model::droneLoad(child(load, std::string(DroneLoad::kMelon)), 2);
            // Called once all three children exist; it sets what this load shows until a zone asks
            // for another task.
            zoneLoad.Show(TaskType::Seeding);
            break;
        }
        case 3:
            // Load numbers and model numbers part ways here: load 3 joins droneLoad's sprayer (1)
            // and its warning light (3).
            model::droneLoad(child(load, "Sprayer"), 1);
            model::droneLoad(child(load, "Light"), 3);
            break;
        default:
            // Loads 0, 2 and 4 use their own number as the model number: seed sack, melon and seed
            // crate.
            model::droneLoad(load, i);
            break;
        }
        load.setActive(false);
        carried.objects.push_back(engine::Ref<Object>(load));
    }

    // The drone's own view: it has no rig of its own.
    Object& view = child(root, "DroneCamera", Vec3(0.0f, 2.0f, -6.0f));
    viewCamera(view);
    view.addComponent<DroneCamera>();
    minimapCamera(root);
    return root;
}

} // namespace

float spawnHeight(bool drone) {
    return drone ? 1.5f : 0.0f;
}

PlayerTemplates makePlayerTemplates(int farmers) {
    PlayerTemplates t;
    t.farmerCamera = engine::Template("FarmerCamera", [](World& world) -> Object& {
        Object& rig = world.createObject("FarmerCamera");
        viewCamera(rig);
        rig.addComponent<engine::OrbitCamera>();
        rig.addComponent<PlayerCameraControls>();
        return rig;
    });
    t.vehicleCamera = engine::Template("VehicleCamera", [](World& world) -> Object& {
        Object& rig = world.createObject("VehicleCamera");
        viewCamera(rig);
        // Far and high enough to see past the biggest of them (the harvester) and the pickup's
        // trailer.
        auto& chase = rig.addComponent<engine::ChaseCamera>();
        chase.distance = 11.0f;
        chase.height = 5.0f;
        chase.lookHeight = 2.0f;
        rig.addComponent<PlayerCameraControls>();
        return rig;
    });
    t.droneCamera = engine::Template("DroneCamera", [](World& world) -> Object& {
        Object& rig = world.createObject("DroneCamera");
        viewCamera(rig);
        rig.addComponent<DroneCamera>();
        return rig;
    });
    // `i` is captured by value, so each template keeps its own farmer after the loop ends. A count
    // of 0 leaves the list empty.
    for (int i = 0; i < farmers; ++i)
        t.farmers.emplace_back("Farmer (" + std::to_string(i + 1) + ")",
                               [i](World& world) -> Object& { return farmer(world, i); });
    // These are the builders above, not the model functions of the same names, which make only the
    // look.
    t.tractor = engine::Template("Tractor", tractor);
    t.harvestor = engine::Template("Harvester", harvester);
    t.pickupTruck = engine::Template("Pickup", pickup);
    t.loader = engine::Template("Loader", loader);
    t.drone = engine::Template("Drone", drone);
    return t;
}

} // namespace content
