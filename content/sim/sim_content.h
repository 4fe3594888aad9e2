#pragma once
// The simulation's authored content: the quadcopter template, the circuit and target-point
// templates, and the simulation scene (ground, a drone, a circuit, a target point, a light
// and a viewing camera).
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace engine {
class World;
class Object;
} // namespace engine
class WaypointCircuit;
class singlePoint;
class droneMovementController;
class WaypointProgressTracker;

/// The drone's build. The default gains were tuned at a 0.02 s physics step and fly it at steps of
/// 0.005 to 0.05 s (the loops' additions to the rotor commands are scaled to the step), but not
/// undamped (drag 0). Its thrust is barely more than its weight (hovering takes
/// 89% of full power), which is why the controller climbs before it tilts.
struct SimDroneDesign {
    float mass = 1.1f;        ///< kilograms
    float drag = 0.4f;        ///< per second
    float angularDrag = 2.0f; ///< per second
    /// Distance of each rotor from the centre, world units (rotors on the body's x and z axes).
    float armLength = 0.5f;
    /// The hull's collider, world units; its bottom rests on the ground.
    engine::Vec3 bodySize{1.2f, 0.2f, 1.2f};
    /// Rotors visibly spin.
    bool rotorAnimation = true;
};

/// "Simulated Drone": a body tagged "Player" with a rigid body and a box collider, the five
/// sensors, the flight controller, a line drawer with its line renderer and the route tracker;
/// its children are, in order, the rotors helixV1 and helixV2, "Body" (the hull's meshes), the
/// rotors helixO1 and helixO2, and "Target", the chase point that the tracker places and the
/// controller chases. Its origin is the hull's centre; a drone spawned with rotation
/// quatFromEuler(0, 45, 0) faces +z (heading 0).
engine::Template simulatedDroneTemplate(const SimDroneDesign& setup = {});

/// "Waypoint Circuit": a WaypointCircuit whose children "Waypoint 000", "Waypoint 001", ... stand
/// at `localPoints` (at least two); added waypoints are copies of a small marker.
engine::Template waypointCircuitTemplate(std::vector<engine::Vec3> localPoints);
/// The corners of a square of side `side` in the ground plane, starting at the origin and
/// going +x first, then +z: four waypoints.
std::vector<engine::Vec3> squareCircuitPoints(float side);

/// "Single Point": a singlePoint with its view marker "View Point".
engine::Template singlePointTemplate();

/// The rotation that makes a drone of this template face `headingDegrees` clockwise from +z.
engine::Quat droneRotationForHeading(float headingDegrees);

enum class SimRoute { Circuit, Point };

struct SimulationSceneSetup {
    SimRoute route = SimRoute::Circuit;
    /// Side of the square circuit, world units.
    float side = 30.0f;
    /// Height of the circuit and of the target point, world units.
    float height = 10.0f;
    /// Where the drone stands on the ground; the circuit's first waypoint and the target
    /// point are above it.
    engine::Vec2 droneGround{0.0f, 0.0f};
    /// Clockwise from +z, degrees.
    float droneHeading = 0.0f;
    SimDroneDesign drone;
    /// Drones in the scene: each further one stands 40 units along +x from the one before,
    /// with a route of its own.
    int drones = 1;
};

/// What the simulation scene holds.
struct SimulationScene {
    engine::Ref<engine::Object> drone;
    engine::Ref<droneMovementController> controller;
    engine::Ref<WaypointProgressTracker> tracker;
    engine::Ref<WaypointCircuit> circuit;
    engine::Ref<singlePoint> point;
    engine::Ref<engine::Object> camera;
    /// Every drone, the first being `drone`.
    std::vector<engine::Ref<engine::Object>> drones;
};

/// Builds the scene into `world` (adding to what is there) and sets the drone's tracker on the
/// chosen route.
SimulationScene buildSimulationScene(engine::World& world, const SimulationSceneSetup& setup = {});

/// Registers the simulation scene under kSimulationScene with the default setup.
void registerSimScenes(engine::World& world);
inline const std::string kSimulationScene = "DroneSimulation";
