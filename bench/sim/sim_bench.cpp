// Drone-steps per second: one physics step of one simulated drone with its sensors, flight
// controller, rotors and route tracker (one frame per step, as the headless tools run).
// Targets: 300,000 per second on one core for 30 drones on circuits, and a circuit step within
// 1.15x of a hovering one. Figures and how they were taken: bench/README.md.
#include <vector>

#include <benchmark/benchmark.h>

#include "content/sim/sim_content.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "sim/single_point.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"

namespace {

engine::WorldSettings benchSettings() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/nonexistent-bench-root");
    s.logEcho = false;
    return s;
}

// `drones` drones in a row on one ground, each holding its own point or flying its own circuit,
// flown for 15 seconds first so that they have climbed and are on their routes.
void droneSteps(benchmark::State& state, bool circuits) {
    const int drones = static_cast<int>(state.range(0));
    engine::World world(benchSettings());
    {
        engine::World::BuildScope scope(world);
        engine::Object& ground = world.createObject("Ground");
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<engine::BoxCollider>().setSize({2000.0f, 1.0f, 2000.0f});
    }
    const engine::Template drone = simulatedDroneTemplate();
    const engine::Template circuit = waypointCircuitTemplate(squareCircuitPoints(30.0f));
    const engine::Template point = singlePointTemplate();
    for (int k = 0; k < drones; ++k) {
        const engine::Vec3 at(static_cast<float>(k) * 40.0f, 0.1f, 0.0f);
        engine::Object& d = drone.instantiate(world, at, droneRotationForHeading(0.0f));
        auto* tracker = d.getComponent<WaypointProgressTracker>();
        if (circuits) {
            engine::Object& c =
                circuit.instantiate(world, at + engine::Vec3(0, 10, 0), engine::quatIdentity());
            tracker->setWaypoint(c.getComponent<WaypointCircuit>());
        } else {
            engine::Object& p = point.instantiate(world, at + engine::Vec3(0, 10, 0), engine::quatIdentity());
            tracker->setWaypoint(p.getComponent<singlePoint>());
        }
    }
    for (int k = 0; k < 750; ++k)
        world.step(0.02f);
    for (auto _ : state)
        world.step(0.02f);
    state.SetItemsProcessed(state.iterations() * drones);
    state.counters["drone_steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * drones), benchmark::Counter::kIsRate);
}

void BM_DroneStepsHoldingAPoint(benchmark::State& state) {
    droneSteps(state, false);
}
void BM_DroneStepsOnACircuit(benchmark::State& state) {
    droneSteps(state, true);
}

} // namespace

BENCHMARK(BM_DroneStepsHoldingAPoint)->Arg(1)->Arg(30);
BENCHMARK(BM_DroneStepsOnACircuit)->Arg(1)->Arg(30);
