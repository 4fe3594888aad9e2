// The physics world's cost: one step of a busy scene, and sensing rays through a maze. Each
// has a RawBullet twin that builds the same scene in Bullet directly, so that the wrapper's
// share reads as a ratio of two figures from one run.
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace engine;

WorldSettings benchSettings() {
    WorldSettings settings;
    settings.folders = AppFolders::under("/tmp/farm-bench");
    settings.logEcho = false;
    return settings;
}

// Pushes every body a little each step so that they keep moving, sliding and bumping.
struct Stirrer : Component {
    // Not owned: the bodies belong to objects of the world, and the benchmark fills the list while
    // it creates them.
    std::vector<Rigidbody*> bodies;
    int tick = 0;
    // Turns a horizontal force of size 8 by 0.05 radians per step, a full circle in about 126
    // steps, with each body one radian ahead of the one before. Body 3 at tick 10 has a = 3.5, a
    // force of about (-7.5, 0, -2.8). It acts 0.2 above the centre of mass, so it tips the body as
    // well as pushing it.
    void fixedUpdate() override {
        ++tick;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const float a = 0.05f * static_cast<float>(tick) + static_cast<float>(i);
            bodies[i]->addForceAtPosition(Vec3{std::cos(a), 0.0f, std::sin(a)} * 8.0f,
                                          bodies[i]->worldCenterOfMass() + Vec3{0.0f, 0.2f, 0.0f});
        }
    }
};

// 300 static boxes on a ground slab and 30 dynamic bodies among them, one physics step per frame.
void BM_StepThirtyBodiesAmongThreeHundredBoxes(benchmark::State& state) {
    World world(benchSettings());
    world.service<PhysicsWorld>();
    Object& ground = world.createObject("ground");
    ground.transform().setPosition(Vec3{0.0f, -0.5f, 0.0f});
    ground.addComponent<BoxCollider>().setSize(Vec3{200.0f, 1.0f, 200.0f});
    // Together with the ground these make the 300 static boxes. They fill 20 columns and 15 rows
    // at a spacing of 4, x from -40 to 36 and z from -30 to 26; the last row is one short.
    for (int i = 0; i < 299; ++i) {
        Object& o = world.createObject("box");
        o.transform().setPosition(Vec3{static_cast<float>(i % 20) * 4.0f - 40.0f, 0.75f,
                                       static_cast<float>(i / 20) * 4.0f - 30.0f});
        // Gives varied but repeatable yaws: box 3 gets 111 % 90 = 21 degrees. The raw twin uses
        // the same expression, so both scenes match.
        o.transform().setEulerAngles(Vec3{0.0f, static_cast<float>(i * 37 % 90), 0.0f});
        o.addComponent<BoxCollider>().setSize(Vec3{1.5f});
    }
    Stirrer& stirrer = world.createObject("stirrer").addComponent<Stirrer>();
    for (int i = 0; i < 30; ++i) {
        Object& o = world.createObject("body");
        // The offsets of -38 and -28 against the boxes' -40 and -30 start each body midway between
        // four boxes. Heights run from 0.6 to 1.0, so a body of half size 0.5 starts 0.1 to 0.5
        // above the ground.
        o.transform().setPosition(Vec3{static_cast<float>(i % 6) * 4.0f - 38.0f,
                                       0.6f + static_cast<float>(i / 6) * 0.1f,
                                       static_cast<float>(i / 6) * 4.0f - 28.0f});
        // Cubes and balls alternate, 15 of each.
        if (i % 2 == 0)
            o.addComponent<BoxCollider>().setSize(Vec3{1.0f});
        else
            o.addComponent<SphereCollider>().setRadius(0.5f);
        stirrer.bodies.push_back(&o.addComponent<Rigidbody>());
    }
    for (int i = 0; i < 100; ++i) // settle
        world.step(0.02f);
    // The timed step is that of the whole world, the stirrer's work included; the raw twin also
    // applies its forces inside the timed part.
    for (auto _ : state)
        world.step(0.02f);
    state.counters["colliders"] = world.service<PhysicsWorld>().colliderCount();
    state.counters["bodies"] = world.service<PhysicsWorld>().rigidbodyCount();
}
BENCHMARK(BM_StepThirtyBodiesAmongThreeHundredBoxes)->Unit(benchmark::kMicrosecond);

// Bullet on its own: a discrete dynamics world with the default configuration and a dynamic
// tree broadphase, as the wrapper makes it.
struct RawBullet {
    // Declaration order matters here: the dispatcher takes the configuration, and the dynamics
    // world takes all four members above it, so each must be constructed before it is used and
    // destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    // Declared before objects and so destroyed after them, because collision objects hold plain
    // pointers to their shapes.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Owns static objects and rigid bodies alike; the dynamics world only refers to them.
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    RawBullet() {
        dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // With this off, Bullet's refresh of bounding boxes skips objects that are not active.
        dynamics.setForceUpdateAllAabbs(false);
    }
    // Takes everything out of the dynamics world before the members are destroyed, since that
    // world would otherwise be left pointing at freed objects. upcast gives null for a plain
    // collision object, which selects the matching removal call.
    ~RawBullet() {
        for (auto& o : objects)
            if (auto* body = btRigidBody::upcast(o.get()))
                dynamics.removeRigidBody(body);
            else
                dynamics.removeCollisionObject(o.get());
    }
    // The shape is not owned by the new object, so it must come from keep() or otherwise outlive
    // it.
    void addStatic(btCollisionShape* shape, const btTransform& pose) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        o->setFriction(0.6f);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // The mask is every group except static, so static boxes never form pairs with each other,
        // only with moving bodies.
        dynamics.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
    // Creates a dynamic body owned by objects. There is no motion state (the nullptr), so the
    // starting position comes from m_startWorldTransform, and the inertia must be worked out from
    // the shape before the construction info is filled in.
    btRigidBody& addBody(btCollisionShape* shape, const btVector3& position, btScalar mass) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        info.m_startWorldTransform.setOrigin(position);
        auto body = std::make_unique<btRigidBody>(info);
        body->setDamping(0.0f, 0.05f);
        // Keeps the body from ever falling asleep, so resting bodies go on being simulated and the
        // cost of a step does not drop as the scene settles.
        body->forceActivationState(DISABLE_DEACTIVATION);
        // Taken before the unique_ptr is moved from. The body itself stays where it is on the
        // heap, so the reference remains valid as objects grows.
        btRigidBody& out = *body;
        dynamics.addRigidBody(body.get());
        objects.push_back(std::move(body));
        return out;
    }
    // Takes ownership and hands back a pointer that stays valid when the vector reallocates,
    // because only the unique_ptrs move.
    btCollisionShape* keep(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }
};

// A pose turned about the vertical axis, with degrees converted to the radians that btQuaternion
// expects: 90 becomes about 1.571.
btTransform rawPose(float x, float y, float z, float yawDegrees = 0.0f) {
    btQuaternion q(btVector3(0.0f, 1.0f, 0.0f), yawDegrees * 3.14159265f / 180.0f);
    return btTransform(q, btVector3(x, y, z));
}

// The scene above, the same stirring, Bullet's own gravity and damping.
void BM_StepThirtyBodiesAmongThreeHundredBoxesRawBullet(benchmark::State& state) {
    RawBullet raw;
    // btBoxShape takes half extents, so the wrapper's 200 by 1 by 200 slab is written as 100, 0.5,
    // 100; the other boxes are halved likewise.
    raw.addStatic(raw.keep(std::make_unique<btBoxShape>(btVector3(100.0f, 0.5f, 100.0f))),
                  rawPose(0.0f, -0.5f, 0.0f));
    for (int i = 0; i < 299; ++i) {
        btCollisionShape* shape = raw.keep(std::make_unique<btBoxShape>(btVector3(0.75f, 0.75f, 0.75f)));
        raw.addStatic(shape,
                      rawPose(static_cast<float>(i % 20) * 4.0f - 40.0f, 0.75f,
                              static_cast<float>(i / 20) * 4.0f - 30.0f, static_cast<float>(i * 37 % 90)));
    }
    // The 30 bodies share these two shapes, whereas every static box above has a shape of its own.
    btCollisionShape* cube = raw.keep(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btCollisionShape* ball = raw.keep(std::make_unique<btSphereShape>(0.5f));
    std::vector<btRigidBody*> bodies;
    for (int i = 0; i < 30; ++i)
        bodies.push_back(&raw.addBody(i % 2 == 0 ? cube : ball,
                                      btVector3(static_cast<float>(i % 6) * 4.0f - 38.0f,
                                                0.6f + static_cast<float>(i / 6) * 0.1f,
                                                static_cast<float>(i / 6) * 4.0f - 28.0f),
                                      1.0f));
    int tick = 0;
    // Mirrors Stirrer::fixedUpdate followed by one physics step. applyForce takes its point
    // relative to the centre of mass, so the 0.2 offset is passed alone, without the body's
    // position.
    auto step = [&] {
        ++tick;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const float a = 0.05f * static_cast<float>(tick) + static_cast<float>(i);
            bodies[i]->applyForce(btVector3(std::cos(a), 0.0f, std::sin(a)) * 8.0f,
                                  btVector3(0.0f, 0.2f, 0.0f));
        }
        // With 0 substeps allowed, Bullet advances by exactly the given 0.02 s in one step instead
        // of dividing time into its own fixed ticks. Forces are cleared at the end of the step, so
        // they have to be applied again each time.
        raw.dynamics.stepSimulation(0.02f, 0);
    };
    for (int i = 0; i < 100; ++i)
        step();
    for (auto _ : state)
        step();
    state.counters["colliders"] = static_cast<double>(raw.objects.size());
}
BENCHMARK(BM_StepThirtyBodiesAmongThreeHundredBoxesRawBullet)->Unit(benchmark::kMicrosecond);

// A 10 by 10 grid of 4-unit cells: 40 outer wall segments and 60 inner ones. Calls
// wall(x, z, alongX) for each segment's centre; a segment is 4 units long, 3 high, 0.3 thick.
template <class Wall>
void forEachMazeWall(Wall&& wall) {
    // Each turn places one segment on each of the four sides, centred at 2, 6, up to 38.
    for (int i = 0; i < 10; ++i) {
        const float c = static_cast<float>(i) * 4.0f + 2.0f;
        wall(c, 0.0f, true);
        wall(c, 40.0f, true);
        wall(0.0f, c, false);
        wall(40.0f, c, false);
    }
    for (int i = 0; i < 60; ++i) {
        // 37 and 81 share no factor, so the 60 values of cell are all different and no segment is
        // placed twice. For i = 3, cell is 111 % 81 = 30, giving x = 16 and z = 14; as i is odd
        // the two are swapped, and the wall runs along x, centred at (14, 16).
        const int cell = (i * 37) % 81;
        const float x = static_cast<float>(cell % 9 + 1) * 4.0f;
        const float z = static_cast<float>(cell / 9) * 4.0f + 2.0f;
        if (i % 2 == 0)
            wall(x, z, false);
        else
            wall(z, x, true);
    }
}

// The maze's 100 walls as box colliders.
int buildMaze(World& world) {
    int made = 0;
    // Centred at y = 1.5 with height 3, a wall stands on y = 0; alongX decides which horizontal
    // axis gets the 4-unit length.
    auto wall = [&](float x, float z, bool alongX) {
        Object& o = world.createObject("wall");
        o.transform().setPosition(Vec3{x, 1.5f, z});
        o.addComponent<BoxCollider>().setSize(alongX ? Vec3{4.0f, 3.0f, 0.3f} : Vec3{0.3f, 3.0f, 4.0f});
        ++made;
    };
    forEachMazeWall(wall);
    return made;
}

// The explorer's sensing: fans of 315 horizontal rays of 50 units from points inside the maze.
void BM_RaycastsInAWalledMaze(benchmark::State& state) {
    World world(benchSettings());
    PhysicsWorld& physics = world.service<PhysicsWorld>();
    const int walls = buildMaze(world);
    world.step(0.02f);
    std::vector<Vec3> directions;
    // Steps of 0.02 radians over a full circle; the directions are computed once, outside the
    // timing.
    for (float a = 0.0f; a < 6.2831855f; a += 0.02f)
        directions.push_back(Vec3{std::cos(a), 0.0f, std::sin(a)});
    std::int64_t rays = 0;
    int hits = 0;
    int spot = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // Walks through 100 cells and then repeats: spot 23 gives x = 3 * 4 + 1.3 = 13.3 and z = 2
        // * 4 + 2.7 = 10.7. Walls lie on multiples of 4 and reach 0.15 to each side, so no origin
        // falls inside one.
        const Vec3 origin{static_cast<float>(spot % 10) * 4.0f + 1.3f, 1.5f,
                          static_cast<float>(spot / 10 % 10) * 4.0f + 2.7f};
        ++spot;
        for (const Vec3& d : directions)
            hits += physics.raycast(origin, d, hit, 50.0f) ? 1 : 0;
        rays += static_cast<std::int64_t>(directions.size());
    }
    // One iteration is a whole fan, so this adds a rate per single ray beside the time per fan.
    state.SetItemsProcessed(rays);
    state.counters["walls"] = walls;
    state.counters["rays/fan"] = static_cast<double>(directions.size());
    state.counters["hit share"] = rays > 0 ? static_cast<double>(hits) / static_cast<double>(rays) : 0.0;
}
BENCHMARK(BM_RaycastsInAWalledMaze)->Unit(benchmark::kMicrosecond);

// The same fans through the same maze, with Bullet's closest-hit ray test.
void BM_RaycastsInAWalledMazeRawBullet(benchmark::State& state) {
    RawBullet raw;
    int walls = 0;
    auto wall = [&](float x, float z, bool alongX) {
        btCollisionShape* shape = raw.keep(std::make_unique<btBoxShape>(
            alongX ? btVector3(2.0f, 1.5f, 0.15f) : btVector3(0.15f, 1.5f, 2.0f)));
        raw.addStatic(shape, rawPose(x, 1.5f, z));
        ++walls;
    };
    forEachMazeWall(wall);
    // No simulation step runs in this benchmark, so the bounding boxes that the ray test searches
    // are refreshed by hand before the first ray.
    raw.dynamics.updateAabbs();
    std::vector<btVector3> directions;
    for (float a = 0.0f; a < 6.2831855f; a += 0.02f)
        directions.push_back(btVector3(std::cos(a), 0.0f, std::sin(a)));
    std::int64_t rays = 0;
    int hits = 0;
    int spot = 0;
    for (auto _ : state) {
        const btVector3 origin(static_cast<float>(spot % 10) * 4.0f + 1.3f, 1.5f,
                               static_cast<float>(spot / 10 % 10) * 4.0f + 2.7f);
        ++spot;
        for (const btVector3& d : directions) {
            // Bullet wants an end point rather than a direction and a length; d is a unit vector,
            // so the ray is 50 units long.
            const btVector3 to = origin + d * 50.0f;
            // Made anew for each ray because it remembers the closest hit so far; a reused one
            // would cut the next ray short at the previous distance.
            btCollisionWorld::ClosestRayResultCallback result(origin, to);
            raw.dynamics.rayTest(origin, to, result);
            hits += result.hasHit() ? 1 : 0;
        }
        rays += static_cast<std::int64_t>(directions.size());
    }
    state.SetItemsProcessed(rays);
    state.counters["walls"] = walls;
    state.counters["hit share"] = rays > 0 ? static_cast<double>(hits) / static_cast<double>(rays) : 0.0;
}
BENCHMARK(BM_RaycastsInAWalledMazeRawBullet)->Unit(benchmark::kMicrosecond);

} // namespace
