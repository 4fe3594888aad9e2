// The field world's cost: the physics step with a field of trigger plants and a moving cutter,
// a harvest frame with everything a harvest level runs, a drone pressed against a wall throwing
// sparks every step, and one drawing of the ground path across a map.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/game/game_content.h"
#include "content/game/map_layout.h"
#include "content/game/map_world.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/visual/light.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/mesh_renderer.h"
#include "state/game_constants.h"
#include "world/crop_collection.h"
#include "world/crop_to_collect.h"
#include "world/drone_collision.h"
#include "world/harvester_cutter.h"
#include "world/parts/navmesh_path_draw.h"
#include "world/task_controller.h"
#include "world/task_to_do.h"
#include "world/track_manager.h"
#include "world/trigger_action.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

WorldSettings benchSettings() {
    WorldSettings settings;
    settings.folders = AppFolders::under("/tmp/farm-bench");
    settings.logEcho = false;
    return settings;
}

Object& box(World& world, Object* parent, const char* name, Vec3 at, Vec3 size, bool trigger) {
    Object& o = world.createObject(name, parent);
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setIsTrigger(trigger);
    return o;
}

// `fields` fields of `perField` capsule-trigger plants in rows of 30 (0.8 m apart, rows 1.1 m
// apart), fields 12 m apart along z.
std::vector<CropCollection*> plantFields(World& world, int fields, int perField, bool counted) {
    std::vector<CropCollection*> out;
    for (int f = 0; f < fields; ++f) {
        Object& field = world.createObject("Field");
        field.transform().setPosition(Vec3(0.0f, 0.0f, 12.0f * static_cast<float>(f)));
        CropCollection* crops = counted ? &field.addComponent<CropCollection>() : nullptr;
        Object* row = nullptr;
        for (int i = 0; i < perField; ++i) {
            if (i % 30 == 0) {
                row = &world.createObject("Row", &field);
                row->transform().setLocalPosition(Vec3(0.0f, 0.0f, 1.1f * static_cast<float>(i / 30)));
            }
            Object& crop = world.createObject("Crop", row);
            crop.setTag("Crops");
            crop.transform().setLocalPosition(Vec3(0.8f * static_cast<float>(i % 30) - 12.0f, 0.0f, 0.0f));
            auto& capsule = crop.addComponent<CapsuleCollider>();
            capsule.setIsTrigger(true);
            capsule.setRadius(0.35f);
            capsule.setHeight(1.4f);
            capsule.setCenter(Vec3(0.0f, 0.7f, 0.0f));
            if (crops != nullptr)
                crop.addComponent<CropToCollect>().cropCollection = Ref<CropCollection>(crops);
        }
        out.push_back(crops);
    }
    return out;
}

// A harvester-like kinematic body with a 5 m trigger cutter at its front, swept back and forth
// along the rows between `fromX` and `toX`, a field after another. At each end of a pass the
// plants it cut grow again (their field counts each plant once), ahead of the cutter's way
// back, so that there is always something to cut, as in front of a harvester.
struct Sweeper : Component {
    std::vector<Object*> cut;
    float t = 0.0f;
    float speed = 1.4f; // 5 km/h
    float fromX = -12.0f;
    float toX = 12.0f;
    float lanes = 1.0f;
    bool forwards = true;
    void fixedUpdate() override {
        t += Component::time().deltaTime();
        const float span = toX - fromX;
        const float along = std::fmod(t * speed, 2.0f * span);
        const bool ahead = along < span;
        const float x = ahead ? fromX + along : toX - (along - span);
        const float lane = std::floor(std::fmod(t * speed / (2.0f * span), lanes));
        Transform& self = transform();
        if (ahead != forwards) {
            forwards = ahead;
            for (Object* o : cut)
                o->setActive(true);
            cut.clear();
        }
        self.setRotation(quatAngleAxis(forwards ? 90.0f : -90.0f, axis::up));
        getComponent<Rigidbody>()->movePosition(Vec3(x, 0.0f, 12.0f * lane + 2.0f));
    }
};

struct CutRecorder : Component {
    Sweeper* sweeper = nullptr;
    void onTriggerEnter(Collider& other) override {
        if (other.object().compareTag("Crops"))
            sweeper->cut.push_back(&other.object());
    }
};

// The harvester's body as the level's template has it: the chassis over the plants' tops
// behind the cutter, which reaches down to the ground.
// Without `chassis`, the cutter alone on its body.
Object& harvester(World& world, float lanes, bool withChassis = true) {
    Object& h = world.createObject("Harvester");
    auto& body = h.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    if (withChassis) {
        auto& chassis = h.addComponent<BoxCollider>();
        chassis.setSize(Vec3(2.6f, 2.0f, 5.0f));
        chassis.setCenter(Vec3(0.0f, 1.9f, -0.4f));
    }
    Object& cutter = box(world, &h, "Cutter", Vec3(0.0f), Vec3(5.0f, 1.4f, 1.2f), true);
    cutter.transform().setLocalPosition(Vec3(0.0f, 1.0f, 3.6f));
    auto& sweeper = h.addComponent<Sweeper>();
    sweeper.lanes = lanes;
    cutter.getComponent<BoxCollider>()->setTriggerPerCollider(true);
    cutter.addComponent<CutRecorder>().sweeper = &sweeper;
    return h;
}

// One physics step with 750 trigger plants in five fields and the cutter moving through them
// (argument 1: with the harvester's chassis behind it, over the plants it has cut), as a frame
// of the world that holds nothing else.
void BM_PhysicsStepOf750TriggerCropsAndAMovingCutter(benchmark::State& state) {
    World world(benchSettings());
    PhysicsWorld& physics = world.service<PhysicsWorld>();
    box(world, nullptr, "Ground", Vec3(0.0f, -0.5f, 20.0f), Vec3(80.0f, 1.0f, 80.0f), false);
    plantFields(world, 5, 150, false);
    harvester(world, 5.0f, state.range(0) != 0);
    HeadlessRunner run(world, 0.02f);
    run.frames(50);
    // A frame of one physics step: the sweeper moves the cutter in it.
    for (auto _ : state)
        world.step(0.02f);
    state.counters["colliders"] = physics.colliderCount();
}
BENCHMARK(BM_PhysicsStepOf750TriggerCropsAndAMovingCutter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A harvest level's field world in one 60 Hz frame: six 150-plant fields that count, the
// cutter sweeping them, a ground path redrawn ten times a second across a map-sized mesh, a
// 10-gate track and 20 task zones (no HUD: the rules that reach it skip it).
struct HarvestScene {
    World world{benchSettings()};
    HeadlessRunner run{world, kFrame};

    HarvestScene() {
        box(world, nullptr, "Ground", Vec3(0.0f, -0.5f, 20.0f), Vec3(200.0f, 1.0f, 200.0f), false)
            .getComponent<BoxCollider>()
            ->setNavigationWalkable(true);
        for (int i = 0; i < 40; ++i)
            box(world, nullptr, "Building",
                Vec3(static_cast<float>(i % 8) * 22.0f - 77.0f, 2.0f,
                     90.0f - 6.0f * static_cast<float>(i / 8)),
                Vec3(6.0f, 4.0f, 3.0f), false);
        world.service<NavigationWorld>().build(content::levelNavMeshSettings());
        plantFields(world, 6, 150, true);
        Object& h = harvester(world, 6.0f);
        // Over less than half of each row: no field is ever full, the frame stays the same.
        h.getComponent<Sweeper>()->toX = -1.0f;
        h.getComponent<Sweeper>()->cut.reserve(64);
        h.findChild("Cutter")->addComponent<HarvesterCutter>();

        Object& path = world.createObject("PathLine");
        path.addComponent<LineRenderer>();
        auto& draw = path.addComponent<NavmeshPathDraw>();
        Object& target = world.createObject("Target");
        target.transform().setPosition(Vec3(70.0f, 0.0f, -70.0f));
        draw.destination = Ref<Object>(target);
        path.transform().setParent(&h.transform(), false);

        Object& trackObject = world.createObject("Track");
        auto& track = trackObject.addComponent<TrackManager>();
        for (int g = 0; g < 10; ++g) {
            Object& gate = world.createObject("Gate", &trackObject);
            const float a = static_cast<float>(g) * 0.628f;
            gate.transform().setPosition(Vec3(std::sin(a) * 60.0f, 0.0f, std::cos(a) * 60.0f - 60.0f));
            box(world, &gate, "Detector", gate.transform().position(), Vec3(10.0f, 5.0f, 2.0f), true)
                .addComponent<TriggerAction>()
                .OnTriggerEnterAction.addCall(track, "TrackManager.PassedThroughThisPoint");
            world.createObject("NeonPipes", &gate).addComponent<MeshRenderer>();
            Object& lights = world.createObject("lights", &gate);
            world.createObject("Light", &lights).addComponent<Light>();
        }

        Object& setObject = world.createObject("Tasks");
        auto& set = setObject.addComponent<TaskController>();
        for (int z = 0; z < 20; ++z) {
            Object& zone = box(world, &setObject, "Zone",
                               Vec3(static_cast<float>(z % 5) * 8.0f - 80.0f, 0.0f,
                                    static_cast<float>(z / 5) * 8.0f - 60.0f),
                               Vec3(4.0f, 3.0f, 4.0f), true);
            auto& todo = zone.addComponent<TaskToDo>();
            todo.taskController = Ref<TaskController>(set);
            todo.actionTry = 2;
            world.createObject("Patches", &zone);
            world.createObject("Work", &zone);
            set.Task.emplace_back(&zone);
        }
        run.frames(60);
    }
};

void BM_HarvestFrame(benchmark::State& state) {
    HarvestScene scene;
    for (auto _ : state)
        scene.world.step(kFrame);
}
BENCHMARK(BM_HarvestFrame)->Unit(benchmark::kMicrosecond);

// The drone's sticks hold it pressed against a wall: a contact, and sparks, every step.
void BM_DroneAgainstAWall(benchmark::State& state) {
    World world(benchSettings());
    box(world, nullptr, "Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(60.0f, 1.0f, 60.0f), false);
    box(world, nullptr, "Wall", Vec3(3.0f, 3.0f, 0.0f), Vec3(1.0f, 6.0f, 10.0f), false);
    Object& drone = world.createObject("Drone");
    drone.transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
    drone.transform().setRotation(quatAngleAxis(90.0f, axis::up));
    drone.addComponent<Rigidbody>().setMass(1.5f);
    drone.addComponent<BoxCollider>().setSize(Vec3(1.4f, 0.3f, 1.4f));
    auto& movement = drone.addComponent<DroneMovement>();
    movement.setPlayerInput(false);
    movement.setSticks(Vec2(0.0f), Vec2(0.0f, 1.0f));
    drone.addComponent<DroneCollision>().sparks = Template("Sparks", [](World& w) -> Object& {
        Object& s = w.createObject("Sparks");
        w.createObject("Flash", &s);
        return s;
    });
    HeadlessRunner run(world, kFrame);
    run.frames(120);
    for (auto _ : state)
        world.step(kFrame);
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_DroneAgainstAWall)->Unit(benchmark::kMicrosecond);

// One drawing of the ground path over Green Valley's navigation mesh, from its south-west to its
// north-east corner.
void BM_PathDrawAcrossAMap(benchmark::State& state) {
    World world(benchSettings());
    const content::MapLayoutFile& file = content::mapLayoutFiles().front();
    const content::MapLayoutRead read = content::readMapLayout(file.text, file.name);
    {
        World::BuildScope scope(world);
        content::buildMapWorld(world, *read.layout);
    }
    world.service<NavigationWorld>().build(content::levelNavMeshSettings());
    Object& path = world.createObject("PathLine");
    path.transform().setPosition(Vec3(-80.0f, 0.0f, -80.0f));
    path.addComponent<LineRenderer>();
    auto& draw = path.addComponent<NavmeshPathDraw>();
    draw.recalculatePath = false;
    Object& target = world.createObject("Target");
    target.transform().setPosition(Vec3(80.0f, 0.0f, 80.0f));
    draw.destination = Ref<Object>(target);
    HeadlessRunner(world, kFrame).frames(2);
    for (auto _ : state)
        draw.Draw();
    state.counters["corners"] = static_cast<double>(draw.Path().size());
}
BENCHMARK(BM_PathDrawAcrossAMap)->Unit(benchmark::kMicrosecond);

// Green Valley's harvest level as the game plays it (its scene, HUD, spawner, kits and field
// world): the harvester with its cutter on drives up the lane at 5 km/h, put back at the lane's
// start halfway so that the field is never full.
void BM_HarvestLevelFrame(benchmark::State& state) {
    World world(benchSettings());
    registerGameScenes(world);
    GameConstants::currentlySelectedMap = 0;
    GameConstants::currentlySelectedLevel = 3;
    world.scenes().loadNow("GreenValley");
    HeadlessRunner run(world, kFrame);
    run.frames(3);
    HudMenuManager& hud = *HudMenuManager::instance;
    hud.StartLevel();
    run.frames(3);
    Object& harvester = *hud.playerSpanwer->currentPlayer;
    Object* entry = world.find("Level (4)/World/Stage 1/Field/Entry");
    Object* pass = world.find("Level (4)/World/Stage 1/Field/Pass");
    if (entry == nullptr || pass == nullptr) {
        state.SkipWithError("the level has no field to cut");
        return;
    }
    auto& car = *harvester.getComponent<CarController>();
    const Vec3 start = entry->transform().position();
    const Vec3 half = (start + pass->transform().position()) * 0.5f;
    const Quat up = quatLookRotation(pass->transform().position() - start);
    car.setPlayerInput(false);
    car.placeOnGround(start, up);
    run.frames(30);
    // The cutter button, as the player presses it: the engine starts, the hint goes.
    hud.gameplayMenu->On_ClickHarvester();
    car.setInputs({.throttle = 1.0f});
    for (auto _ : state) {
        world.step(kFrame);
        if (glm::dot(harvester.transform().position() - half, pass->transform().position() - start) > 0.0f) {
            state.PauseTiming();
            car.placeOnGround(start, up);
            car.startEngine();
            car.setInputs({.throttle = 1.0f});
            state.ResumeTiming();
        }
    }
    state.counters["km/h"] = car.speedKmh();
    state.counters["cut %"] = static_cast<double>(
        world.find("Level (4)/World/Stage 1/Field")->getComponent<CropCollection>()->cropPercentage);
}
BENCHMARK(BM_HarvestLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
