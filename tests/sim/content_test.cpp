/*
 * Builds the simulation's templates and scene in a quiet world and checks the layout that other
 * code relies on by position or name. The first two tests instantiate one template each; the last
 * registers the scenes, loads one by name and steps it, so the parts have to work together.
 */
#include <gtest/gtest.h>

#include "content/sim/sim_content.h"
#include "platform/physics/rigidbody.h"
#include "platform/visual/camera.h"
#include "platform/visual/mesh_renderer.h"
#include "sim/drone_movement_controller.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"
#include "sim_test_support.h"

namespace {

TEST(Content, TheDroneTemplateHasTheLayoutTheTunersExpect) {
    engine::World world(simtest::quietSettings());
    engine::Object& drone =
        simulatedDroneTemplate().instantiate(world, {0, 0.1f, 0}, droneRotationForHeading(0));
    EXPECT_TRUE(drone.compareTag("Player"));
    ASSERT_NE(drone.getComponent<engine::Rigidbody>(), nullptr);
    // The mass comes from the default design, so the template and the design cannot drift apart
    // unnoticed.
    EXPECT_FLOAT_EQ(drone.getComponent<engine::Rigidbody>()->mass(), SimDroneDesign{}.mass);
    const char* names[] = {"helixV1", "helixV2", "Body", "helixO1", "helixO2", "Target"};
    // An assertion, because the loops below index the children directly. More than six are
    // allowed, but the first six have a fixed order.
    ASSERT_GE(drone.transform().childCount(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(drone.transform().child(k).object().name(), names[k]) << k;
    // Hiding a drone switches off the mesh drawing of the children at 0, 1, 3 and 4 (the
    // rotors, whose components must keep running) and deactivates "Body".
    for (int k : {0, 1, 3, 4}) {
        const engine::Object& r = drone.transform().child(k).object();
        EXPECT_NE(r.getComponent<engine::MeshRenderer>(), nullptr) << k;
        EXPECT_NE(r.getComponent<rotor>(), nullptr) << k;
        // Thrust along the forward axis, up while the drone is level.
        EXPECT_NEAR(r.transform().forward().y, 1.0f, 1e-5f) << k;
    }
    const auto& dmc = *drone.getComponent<droneMovementController>();
    // Controller and tracker must share the child at 5, since the tracker moves the point that the
    // controller follows.
    EXPECT_EQ(dmc.target.get(), &drone.transform().child(5).object());
    EXPECT_EQ(drone.getComponent<WaypointProgressTracker>()->target.get(), dmc.target.get());
    // The two V rotors spin alike and the O rotors the other way, so that at equal power their
    // torques cancel.
    EXPECT_NE(dmc.helixV1->counterclockwise, dmc.helixO1->counterclockwise);
    EXPECT_EQ(dmc.helixV1->counterclockwise, dmc.helixV2->counterclockwise);
}

TEST(Content, TheCircuitTemplateNamesItsWaypointsAndNumbersTheNextOne) {
    engine::World world(simtest::quietSettings());
    engine::Object& o = waypointCircuitTemplate({{0, 0, 0}, {5, 0, 0}}).instantiate(world, {1, 2, 3}, {});
    WaypointCircuit& c = *o.getComponent<WaypointCircuit>();
    ASSERT_EQ(c.Waypoints().size(), 2u);
    EXPECT_EQ(c.Waypoints()[1]->object().name(), "Waypoint 001");
    // Waypoints are placed relative to the circuit: (5, 0, 0) + (1, 2, 3).
    EXPECT_EQ(c.Waypoints()[1]->position(), engine::Vec3(6, 2, 3));
    // The circuit is closed: 5 units out and 5 back.
    EXPECT_EQ(c.getTotalLengthOfCircuit(), 10.0f);
    c.addPointAtTheEndOfTheCircuit({6, 2, 8});
    EXPECT_NE(o.transform().find("Waypoint 002"), nullptr);
    EXPECT_EQ(c.numPoints, 3);
}

TEST(Content, TheSimulationSceneLoadsByName) {
    engine::World world(simtest::quietSettings());
    registerSimScenes(world);
    ASSERT_TRUE(world.scenes().loadNow(kSimulationScene));
    // 60 steps of 0.02 s are 1.2 s, enough for the controller's start delay and a visible climb.
    for (int k = 0; k < 60; ++k)
        world.step(0.02f);
    engine::Object* drone = world.findWithTag("Player");
    ASSERT_NE(drone, nullptr);
    EXPECT_NE(world.findObjectOfType<WaypointCircuit>(), nullptr);
    EXPECT_NE(engine::Camera::main(world), nullptr);
    EXPECT_TRUE(drone->getComponent<WaypointProgressTracker>()->waypoint->isCircuit());
    EXPECT_GT(drone->transform().position().y, 0.2f); // taking off
    // Problems that scripts only log would otherwise go unnoticed.
    for (const engine::LogLine& line : world.log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

} // namespace
