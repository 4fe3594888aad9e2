// The simulated quadcopter really flies: from rest on the ground, with the default gains and
// noisy sensors, it climbs, holds a point and flies laps of a circuit.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "content/sim/sim_content.h"
#include "sim/drone_movement_controller.h"
#include "sim/flight_loss.h"
#include "sim/single_point.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"
#include "sim_test_support.h"

using engine::Vec3;

namespace {

struct Step {
    double time;
    Vec3 position;
    Vec3 route;
    std::array<float, 4> commands;
    /// The larger of |idealPitch| and |idealRoll|.
    float tiltSetPoint;
};

// Flies the simulation scene for `seconds`, one frame per physics step of `step` seconds.
void fly(const SimulationSceneSetup& setup, std::int32_t seed, double seconds,
         const std::function<void(const Step&)>& each, float* progressMade = nullptr, float step = 0.02f) {
    engine::WorldSettings s = simtest::quietSettings();
    s.randomSeed = seed;
    s.fixedDeltaTime = step;
    engine::World world(s);
    const SimulationScene scene = buildSimulationScene(world, setup);
    float firstProgress = 0.0f;
    const int steps = static_cast<int>(seconds / step + 0.5);
    for (int k = 0; k < steps; ++k) {
        world.step(step);
        ASSERT_TRUE(scene.drone);
        if (k == 0)
            firstProgress = scene.tracker->progressDistance;
        const droneMovementController& c = *scene.controller;
        each({world.time().fixedTime(),
              scene.drone->transform().position(),
              c.getRoutePos(),
              {c.pV1, c.pV2, c.pO1, c.pO2},
              std::max(std::abs(c.idealPitch), std::abs(c.idealRoll))});
    }
    if (progressMade != nullptr)
        *progressMade = scene.tracker->progressDistance - firstProgress;
}

TEST(Flight, ClimbsToTheDefaultHeightAndHoldsAPoint) {
    SimulationSceneSetup setup;
    setup.route = SimRoute::Point;
    setup.height = 10.0f; // the controller's default target height
    double largest = 0.0;
    double heightAt15 = 0.0;
    fly(setup, 1, 30.0, [&](const Step& s) {
        if (s.time < 15.0)
            return;
        if (heightAt15 == 0.0)
            heightAt15 = s.position.y;
        largest = std::max<double>(largest, glm::length(s.position - Vec3(0, 10, 0)));
        ASSERT_EQ(s.route, Vec3(0, 10, 0));
    });
    EXPECT_LE(largest, 0.5) << "largest distance from the point after 15 s";
    EXPECT_NEAR(heightAt15, 10.0, 0.5);
}

// The loops add their outputs to the rotor commands once per step, scaled to the step's
// length (up to 0.02 s), so the drone holds its point at any step from 0.005 to 0.05 s.
TEST(Flight, HoldsAPointAtEveryPhysicsStep) {
    SimulationSceneSetup setup;
    setup.route = SimRoute::Point;
    for (const float step : {0.005f, 0.01f, 0.015f, 0.025f, 0.04f, 0.05f}) {
        double largest = 0.0;
        fly(
            setup, 1, 25.0,
            [&](const Step& s) {
                if (s.time >= 15.0)
                    largest = std::max<double>(largest, glm::length(s.position - Vec3(0, 10, 0)));
            },
            nullptr, step);
        EXPECT_LE(largest, 0.5) << "largest distance from the point after 15 s at a step of " << step << " s";
    }
}

TEST(Flight, FliesLapsOfASquareCircuit) {
    SimulationSceneSetup setup;
    setup.route = SimRoute::Circuit;
    setup.side = 30.0f;
    setup.height = 10.0f;
    bool airborne = false;
    double lowest = 1e9;
    double farthest = 0.0;
    float progress = 0.0f;
    fly(
        setup, 2, 120.0,
        [&](const Step& s) {
            if (s.position.y > 1.0f)
                airborne = true;
            if (airborne)
                lowest = std::min<double>(lowest, s.position.y);
            if (s.time >= 15.0)
                farthest = std::max<double>(farthest, glm::length(s.position - s.route));
        },
        &progress);
    EXPECT_TRUE(airborne);
    EXPECT_GE(lowest, 1.0) << "lowest height once airborne";
    EXPECT_LE(farthest, 10.0) << "largest distance from the route point after 15 s";
    EXPECT_GE(progress, 120.0f) << "at least one lap of the 120-unit circuit";
}

// Where the drone once lost its attitude control with all four rotors at full power: the
// tight side-10 square at 0.02 s, and the longer physics steps. And where it once fell out of
// the sky at a corner of the side-10 square at 0.005 s, when the gyro took its rates over one
// step and their noise grew with the square of the step's shortness (lost near 21.5 s).
TEST(Flight, KeepsTheSquaresAcrossSidesAndSteps) {
    struct Case {
        float side;
        float step;
        std::int32_t seed;
        double seconds;
    };
    const Case cases[] = {{10, 0.02f, 9, 180.0}, {10, 0.02f, 3, 180.0},  {15, 0.04f, 1, 180.0},
                          {60, 0.01f, 2, 180.0}, {10, 0.005f, 54, 25.0}, {10, 0.005f, 58, 25.0}};
    for (const Case& c : cases) {
        SimulationSceneSetup setup;
        setup.side = c.side;
        FlightLoss loss;
        fly(
            setup, c.seed, c.seconds,
            [&](const Step& s) { loss.add(s.time, s.position, s.route, s.commands); }, nullptr, c.step);
        EXPECT_FALSE(loss.lost()) << "side " << c.side << ", step " << c.step << ", seed " << c.seed
                                  << ": lost at " << loss.lostAt() << " s, " << loss.describe();
    }
}

// Far below its height (climbing from the ground, or sinking) the drone does not tilt to fly
// on: its thrust goes to the height first.
TEST(Flight, ClimbsLevelBeforeItFliesOn) {
    SimulationSceneSetup setup;
    setup.side = 60.0f;
    double largestTiltWhileLow = 0.0;
    fly(setup, 0, 12.0, [&](const Step& s) {
        if (s.position.y > 0.5f && s.position.y < 7.0f)
            largestTiltWhileLow = std::max<double>(largestTiltWhileLow, s.tiltSetPoint);
    });
    EXPECT_LE(largestTiltWhileLow, 0.04 + 1e-6);
    EXPECT_GT(largestTiltWhileLow, 0.0);
}

TEST(Flight, TheSameSeedFliesTheSameTrajectory) {
    auto hashOf = [](std::int32_t seed) {
        std::uint64_t h = 1469598103934665603ull;
        SimulationSceneSetup setup;
        fly(setup, seed, 10.0, [&](const Step& s) {
            for (float v : {s.position.x, s.position.y, s.position.z}) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        });
        return h;
    };
    EXPECT_EQ(hashOf(3), hashOf(3));
    EXPECT_NE(hashOf(3), hashOf(4)); // the noise comes from the seeded generator
}

} // namespace
