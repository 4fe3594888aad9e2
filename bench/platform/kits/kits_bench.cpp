// The gameplay kits' share of a level frame: one headless 60 Hz frame of each kind of player
// moving (the farmer, a tractor with its trailer, the drone) with its camera, its HUD controls
// and a minimap whose route to a far destination is redrawn as the player goes, in a field of
// 116 buildings with a navigation mesh.
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/orbit_camera.h"
#include "platform/kits/drone/drone_camera_script.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/touch/joystick.h"
#include "platform/kits/vehicle/chase_camera.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/camera.h"

namespace {

using namespace engine;

// The step given to each world.step below, in the setup as in the timed loops, so an iteration is
// one 60 Hz frame. Each benchmark builds a Level of its own, adds a player, and hands it to
// follow, which ties the minimap and route to it. The farmer, tractor and drone then settle before
// timing starts, while the route benchmark moves a bare object by hand.
constexpr float kFrame = 1.0f / 60.0f;

WorldSettings benchSettings() {
    WorldSettings settings;
    settings.folders = AppFolders::under("/tmp/farm-bench");
    settings.logEcho = false;
    return settings;
}

// The size goes to the collider and not to the transform, and no Rigidbody is added, so the box
// stays where it is put. The centre is the middle of the box: the ground at y -0.5 with height 1
// has its top at y 0.
Object& staticBox(World& world, Vec3 centre, Vec3 size, float yaw = 0.0f) {
    Object& o = world.createObject("Box");
    o.transform().setPosition(centre);
    o.transform().setEulerAngles({0, yaw, 0});
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

// A 400-unit field with rows of buildings and fences, a navigation mesh over it, a HUD canvas
// with a minimap and route, and checkpoints shown on the minimap.
struct Level {
    // The world must stay the first member: the canvas is created in it by the next initialiser,
    // and members are initialised in the order they are declared.
    World world{benchSettings()};
    Object& canvas = createCanvas(world);
    MinimapRenderer* minimap = nullptr;
    MinimapRoute* route = nullptr;
    Object* destination = nullptr;

    Level() {
        Object& ground = staticBox(world, {0, -0.5f, 0}, {400, 1, 400});
        // Only the ground is marked walkable; the buildings are left unmarked.
        ground.getComponent<BoxCollider>()->setNavigationWalkable(true);
        // 120 places in 10 rows of 12, 30 units apart: i = 0 stands at (-165, -135) and i = 119 at
        // (165, 135). The integer division gives the row.
        for (int i = 0; i < 120; ++i) {
            const float x = static_cast<float>(i % 12) * 30.0f - 165.0f;
            const float z = static_cast<float>(i / 12) * 30.0f - 135.0f;
            // Only x and z of -15 and 15 fall within 40 units, so four places are skipped and 116
            // buildings remain.
            if (std::fabs(x) < 40.0f && std::fabs(z) < 40.0f)
                continue; // the open middle where the players move
            // Centred at y 2 with height 4, the buildings stand on the ground. The yaw is a fixed
            // spread from 0 to 89 degrees (i = 5 gives 145 % 90 = 55), so the field is the same on
            // every run.
            staticBox(world, {x, 2.0f, z}, {6, 4, 8}, static_cast<float>(i * 29 % 90));
        }
        // Built after the ground and buildings are placed, and before follow asks for the first
        // route.
        world.service<NavigationWorld>().build({});
        Object& map = createUiObject(canvas, "Minimap",
                                     RectSpec{.anchorMin = {1, 1},
                                              .anchorMax = {1, 1},
                                              .anchoredPosition = {-110, -110},
                                              .sizeDelta = {200, 200}});
        minimap = &map.addComponent<MinimapRenderer>();
        route = &world.createObject("Route").addComponent<MinimapRoute>();
        // The checkpoints stand in a line at z 150, beyond the last row of buildings at 135, with
        // x from -70 to 70. Each pass overwrites the destination, which ends as the last one, at
        // (70, 0, 150), so a route from the middle has to pass several rows.
        for (int i = 0; i < 8; ++i) {
            Object& checkpoint = world.createObject("Checkpoint");
            checkpoint.transform().setPosition({static_cast<float>(i) * 20.0f - 70.0f, 0, 150});
            minimap->addHighlightedItem(checkpoint.addComponent<MinimapItem>());
            destination = &checkpoint;
        }
    }

    // The player's minimap camera and the route from it to the last checkpoint.
    void follow(Object& player) {
        // The camera's object is a child of the player, so it is carried along as the player
        // moves.
        MinimapCamera& mc = world.createObject("MinimapCamera", &player).addComponent<MinimapCamera>();
        minimap->setCamera(&mc);
        route->setStart(&player);
        route->setDestination(destination);
        // The first calculation happens here, before the benchmarks read their starting count, so
        // it isn't counted as a redraw.
        route->calculateAndShow();
    }

    // Two simulated seconds, run outside the timed loop, so that start-up work and the first
    // contact with the ground stay out of the figures.
    void settle() {
        for (int i = 0; i < 120; ++i)
            world.step(kFrame);
    }
};

// The calculations made since `before`, shared over the timed frames: 30 of them in 600 iterations
// give 0.05. The lower bound of 1 keeps the division defined when there were no iterations.
double redrawsPerFrame(const benchmark::State& state, const MinimapRoute& route, int before) {
    return static_cast<double>(route.calculations() - before) /
           static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_FarmerFrame(benchmark::State& state) {
    Level level;
    World& world = level.world;
    createJoystick(level.canvas, "Joystick",
                   RectSpec{.anchorMin = {0, 0},
                            .anchorMax = {0, 0},
                            .anchoredPosition = {150, 150},
                            .sizeDelta = {200, 200}},
                   JoystickRole::Move);
    Object& farmer = world.createObject("Farmer");
    farmer.addComponent<Rigidbody>().setIsKinematic(true);
    auto& capsule = farmer.addComponent<CapsuleCollider>();
    // A centre at 0.9 with a height of 1.8 puts the capsule's foot at the object's origin, level
    // with the ground's top.
    capsule.setCenter({0, 0.9f, 0});
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    auto& controller = farmer.addComponent<CharacterController>();
    // The moves come from the timed loop through setMove, not from the player's controls.
    controller.setPlayerInput(false);
    Object& rig = world.createObject("Rig");
    rig.setTag("MainCamera");
    rig.addComponent<Camera>();
    rig.addComponent<OrbitCamera>().target = Ref<Object>(&farmer);
    level.follow(farmer);
    level.settle();
    int frame = 0;
    const int before = level.route->calculations();
    for (auto _ : state) {
        // Running round a circle, so the route is redrawn as it goes.
        const float a = 0.01f * static_cast<float>(frame++);
        // The direction turns by 0.01 radians a frame, so a full circle takes about 628 frames, or
        // 10.5 seconds.
        controller.setMove({std::cos(a), std::sin(a)}, true);
        world.step(kFrame);
    }
    state.counters["route redraws/frame"] = redrawsPerFrame(state, *level.route, before);
}
BENCHMARK(BM_FarmerFrame)->Unit(benchmark::kMicrosecond);

void BM_TractorWithTrailerFrame(benchmark::State& state) {
    Level level;
    World& world = level.world;
    VehicleButtons& buttons = createVehicleControls(level.canvas);
    Object& o = world.createObject("Tractor");
    o.addComponent<Rigidbody>().setMass(1500.0f);
    auto& hull = o.addComponent<BoxCollider>();
    hull.setCenter({0, 1.0f, 0});
    hull.setSize({1.8f, 0.9f, 4.0f});
    auto& car = o.addComponent<CarController>();
    car.setPlayerInput(false);
    // Two wheels in front and two behind: those at z 1.4 steer and those at z -1.4 drive.
    for (Vec3 p : {Vec3{-0.85f, 0.45f, 1.4f}, Vec3{0.85f, 0.45f, 1.4f}, Vec3{-0.85f, 0.45f, -1.4f},
                   Vec3{0.85f, 0.45f, -1.4f}}) {
        Object& wheel = world.createObject("Wheel", &o);
        wheel.transform().setLocalPosition(p);
        car.addWheel({.visual = Ref<Object>(&wheel), .position = p, .steered = p.z > 0, .driven = p.z < 0});
    }
    // The controls were created before the car existed, so they are joined to it only now.
    buttons.setCar(&car);
    Object& t = world.createObject("Trailer", &o);
    // The hull ends at z -2.0 and the bed, 3 units long, begins at -4.7 + 1.5 = -3.2, which leaves
    // 1.2 units between the two colliders.
    t.transform().setLocalPosition({0, 0, -4.7f});
    t.addComponent<Rigidbody>().setMass(600.0f);
    auto& bed = t.addComponent<BoxCollider>();
    bed.setCenter({0, 1.0f, 0});
    bed.setSize({2.0f, 0.8f, 3.0f});
    t.addComponent<Trailer>();
    Object& rig = world.createObject("Rig");
    rig.setTag("MainCamera");
    rig.addComponent<Camera>();
    rig.addComponent<ChaseCamera>().setTarget(&car);
    level.follow(o);
    level.settle();
    // Set once, after settling, and left alone from here on, so the warm-up and the timed frames
    // run with the same throttle and steering.
    car.setInputs({.throttle = 0.6f, .steer = 0.35f});
    for (int i = 0; i < 300; ++i) // up to speed, turning round
        world.step(kFrame);
    // Read after the five seconds of warm-up, so the redraws made while gathering speed don't
    // count.
    const int before = level.route->calculations();
    for (auto _ : state)
        world.step(kFrame);
    // The speed at the last timed frame, not an average; it shows whether the tractor was really
    // moving.
    state.counters["km/h"] = car.speedKmh();
    state.counters["route redraws/frame"] = redrawsPerFrame(state, *level.route, before);
}
BENCHMARK(BM_TractorWithTrailerFrame)->Unit(benchmark::kMicrosecond);

// The game's DroneCamera runs the camera script: set up once, view and zoom every physics step.
struct DroneCameraRunner : Component {
    // Empty until start() runs, because the script is made from the object this component sits on.
    // The other two methods check for that.
    std::unique_ptr<DroneCameraScript> script;
    void start() override {
        script = std::make_unique<DroneCameraScript>(object());
        script->setUp();
    }
    void fixedUpdate() override {
        if (script) {
            script->viewStep();
            script->zoomStep();
        }
    }
    void update() override {
        if (script)
            script->pickDrone();
    }
};

void BM_DroneFrame(benchmark::State& state) {
    Level level;
    World& world = level.world;
    for (JoystickRole role : {JoystickRole::Move, JoystickRole::Lift})
        createJoystick(level.canvas, role == JoystickRole::Move ? "Move" : "Lift",
                       RectSpec{.anchorMin = {0, 0},
                                .anchorMax = {0, 0},
                                .anchoredPosition = {role == JoystickRole::Move ? 1100.0f : 150.0f, 150},
                                .sizeDelta = {200, 200}},
                       role);
    Object& drone = world.createObject("Drone");
    // Starts at a height of 8, above the buildings' tops at 4.
    drone.transform().setPosition({0, 8, 0});
    drone.addComponent<Rigidbody>().setMass(2.0f);
    drone.addComponent<BoxCollider>().setSize({0.8f, 0.2f, 0.8f});
    auto& movement = drone.addComponent<DroneMovement>();
    movement.setPlayerInput(false);
    Object& cam = world.createObject("DroneCamera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.addComponent<DroneCameraRunner>();
    level.follow(drone);
    level.settle();
    // The sticks are set only after settling and keep these values through the timed loop.
    movement.setSticks({0.25f, 0.0f}, {0.0f, 1.0f}); // a wide circle at height
    const int before = level.route->calculations();
    for (auto _ : state)
        world.step(kFrame);
    state.counters["route redraws/frame"] = redrawsPerFrame(state, *level.route, before);
}
BENCHMARK(BM_DroneFrame)->Unit(benchmark::kMicrosecond);

// The route alone, recalculated on every frame (the worst case: a start that always moved).
void BM_RouteAcrossTheField(benchmark::State& state) {
    Level level;
    Object& player = level.world.createObject("Player");
    level.follow(player);
    // With no distance to cover first, each move of the player calls for a new route; the loop
    // below moves it about 0.3 units a frame.
    level.route->redrawDistance = 0.0f;
    int frame = 0;
    for (auto _ : state) {
        const float a = 0.01f * static_cast<float>(frame++);
        // The circle's radius of 30 stays inside the open middle: the nearest buildings are
        // centred 45 units out along x or z and reach at most 5 units inward.
        player.transform().setPosition({30.0f * std::cos(a), 0, 30.0f * std::sin(a)});
        level.world.step(kFrame);
    }
    // Describes the last route only, not an average over the run.
    state.counters["corners"] = static_cast<double>(level.route->corners().size());
}
BENCHMARK(BM_RouteAcrossTheField)->Unit(benchmark::kMicrosecond);

} // namespace
