// dronesim fly: one drone of the simulation scene, headless, on a square circuit or holding a
// point, as fast as the machine allows; a CSV trajectory and a summary of the flight.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "content/sim/sim_content.h"
#include "platform/core/world.h"
#include "sim/drone_movement_controller.h"
#include "sim/flight_summary.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"

namespace {

struct FlyOptions {
    double seconds = 120.0;
    std::string route = "square";
    float side = 30.0f;
    float height = 10.0f;
    std::int32_t seed = 0;
    std::string out;
    float step = 0.02f;
    double settle = 15.0;
    bool quiet = false;
};

void writeRow(std::ostream& out, double time, engine::Vec3 p, engine::Vec3 r, engine::Vec3 t,
              const droneMovementController& dmc) {
    const float values[] = {static_cast<float>(time),
                            p.x,
                            p.y,
                            p.z,
                            r.x,
                            r.y,
                            r.z,
                            t.x,
                            t.y,
                            t.z,
                            dmc.helixV1->getPower(),
                            dmc.helixV2->getPower(),
                            dmc.helixO1->getPower(),
                            dmc.helixO2->getPower()};
    bool first = true;
    for (float v : values) {
        if (!first)
            out << ',';
        first = false;
        out << engine::formatFloat(v);
    }
    out << '\n';
}

int runFly(const FlyOptions& options) {
    std::ofstream csv;
    if (!options.out.empty()) {
        csv.open(options.out, std::ios::binary | std::ios::trunc);
        if (!csv) {
            std::fprintf(stderr, "dronesim fly: cannot write \"%s\"\n", options.out.c_str());
            return 1;
        }
        csv << "time,x,y,z,route_x,route_y,route_z,target_x,target_y,target_z,power_v1,power_v2,power_o1,"
               "power_o2\n";
    }

    engine::WorldSettings settings;
    settings.fixedDeltaTime = options.step;
    settings.randomSeed = options.seed;
    settings.logEcho = !options.quiet;
    engine::World world(settings);

    SimulationSceneSetup setup;
    setup.route = options.route == "point" ? SimRoute::Point : SimRoute::Circuit;
    setup.side = options.side;
    setup.height = options.height;
    const SimulationScene scene = buildSimulationScene(world, setup);

    FlightSummary summary(options.settle);
    const auto steps = static_cast<std::int64_t>(std::llround(options.seconds / options.step));
    const auto started = std::chrono::steady_clock::now();
    auto lastReport = started;
    bool reported = false;
    float firstProgress = 0.0f;
    for (std::int64_t k = 0; k < steps; ++k) {
        // One frame per physics step: the trajectory has a row per step.
        world.step(options.step);
        engine::Object* drone = scene.drone.get();
        droneMovementController* dmc = scene.controller.get();
        if (drone == nullptr || dmc == nullptr) {
            std::fprintf(stderr, "dronesim fly: the drone is gone after %lld steps\n",
                         static_cast<long long>(k));
            return 1;
        }
        const double t = world.time().fixedTime();
        const engine::Vec3 p = drone->transform().position();
        const engine::Vec3 r = dmc->getRoutePos();
        summary.add(t, p, r);
        if (k == 0)
            firstProgress = scene.tracker->progressDistance;
        if (csv.is_open())
            writeRow(csv, t, p, r, dmc->target->transform().position(), *dmc);

        const auto now = std::chrono::steady_clock::now();
        if (!options.quiet && now - started > std::chrono::seconds(1) &&
            now - lastReport > std::chrono::milliseconds(250)) {
            lastReport = now;
            reported = true;
            std::fprintf(stderr, "\r%5.1f%%  %.1f of %.1f simulated seconds", 100.0 * (k + 1) / steps, t,
                         options.seconds);
            std::fflush(stderr);
        }
    }
    if (reported)
        std::fprintf(stderr, "\n");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (csv.is_open()) {
        csv.flush();
        if (!csv) {
            std::fprintf(stderr, "dronesim fly: writing \"%s\" failed\n", options.out.c_str());
            return 1;
        }
    }

    const double simulated = static_cast<double>(steps) * options.step;
    if (setup.route == SimRoute::Point)
        std::printf(
            "Held a point at height %g for %g s (%lld steps of %g s, seed %d) in %.2f s of real time\n",
            options.height, simulated, static_cast<long long>(steps), options.step, options.seed, wall);
    else
        std::printf(
            "Flew a square circuit of side %g at height %g for %g s (%lld steps of %g s, seed %d) in %.2f s "
            "of real time\n",
            options.side, options.height, simulated, static_cast<long long>(steps), options.step,
            options.seed, wall);
    if (summary.settledSamples() == 0) {
        std::printf("The flight ended before %g s: no figures\n", options.settle);
        return 0;
    }
    std::printf("After %g s: distance to the route point mean %.3f, largest %.3f\n", options.settle,
                summary.meanDistance(), summary.largestDistance());
    std::printf("After %g s: height error mean %.3f, largest %.3f; lowest height %.3f\n", options.settle,
                summary.meanHeightError(), summary.largestHeightError(), summary.lowestHeight());
    if (setup.route == SimRoute::Circuit) {
        const float length = scene.circuit->getTotalLengthOfCircuit();
        const double laps = length > 0.0f ? (scene.tracker->progressDistance - firstProgress) / length : 0.0;
        std::printf("Laps: %.2f (circuit length %g)\n", laps, length);
    }
    return 0;
}

} // namespace

void addFlyCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<FlyOptions>();
    CLI::App* fly = app.add_subcommand("fly", "Fly the simulation scene headless and write its trajectory");
    fly->add_option("--seconds", options->seconds, "Simulated seconds to fly")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    fly->add_option("--route", options->route, "square: fly laps of a square circuit; point: hold a point")
        ->check(CLI::IsMember({"square", "point"}))
        ->capture_default_str();
    fly->add_option("--side", options->side, "Side of the square circuit, world units")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    fly->add_option("--height", options->height, "Height of the circuit or the point, world units")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    fly->add_option("--seed", options->seed, "Seed of the shared random generator (sensor noise)")
        ->capture_default_str();
    fly->add_option("--out", options->out, "CSV trajectory to write, one row per physics step");
    fly->add_option("--step", options->step, "Physics step, seconds (the default gains expect 0.02)")
        ->check(CLI::Range(0.001f, 0.1f))
        ->capture_default_str();
    fly->add_option("--settle", options->settle, "Seconds left out of the summary while the drone settles")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    fly->add_flag("--quiet", options->quiet, "No log lines and no progress");
    fly->callback([options, &exitCode] { exitCode = runFly(*options); });
}
