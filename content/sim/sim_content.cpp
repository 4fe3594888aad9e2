/*
 * Assembles the quadcopter, its routes and a ready-to-run simulation scene out of engine
 * primitives and simulation components. Small helpers create coloured meshes, rotors and markers,
 * and the template functions combine them into objects that can be instantiated repeatedly. Within
 * a drone, the tracker and the flight controller are joined through one shared chase object, and
 * the controller is wired to the sensors and rotors directly. buildSimulationScene instantiates
 * these templates, places ground, light and camera around them, and finally gives each tracker its
 * route, which has to exist by then.
 */
#include "content/sim/sim_content.h"

#include <algorithm>
#include <memory>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/resources.h"
#include "sim/accelerometer.h"
#include "sim/barometer.h"
#include "sim/camera_behaviour.h"
#include "sim/drone_movement_controller.h"
#include "sim/gps.h"
#include "sim/gyro.h"
#include "sim/line_drawer.h"
#include "sim/magnetometer.h"
#include "sim/rotor.h"
#include "sim/single_point.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"

using engine::Object;
using engine::Vec3;
using engine::World;

namespace {

// The first caller for a path decides the material: the colour is used only when nothing is stored
// there yet, and later calls get the stored material whatever colour they pass. A material
// registered under the same path beforehand therefore takes precedence over the colours in this
// code.
std::shared_ptr<engine::Material> simMaterial(World& world, const std::string& path, engine::Color color) {
    engine::Resources& resources = world.service<engine::Resources>();
    if (!resources.has<engine::Material>(path))
        resources.addMaterial(path, engine::Material("", color));
    return engine::loadMaterial(world, path);
}

// A null parent makes a root object, as for the ground. The material goes through simMaterial, so
// objects naming the same path share one resource entry.
Object& meshObject(World& world, const std::string& name, Object* parent, engine::PrimitiveType type,
                   const std::string& material, engine::Color color) {
    Object& o = world.createObject(name, parent);
    engine::MeshRenderer& r = o.addComponent<engine::MeshRenderer>(type);
    r.setSharedMaterial(simMaterial(world, material, color));
    return o;
}

// The position is relative to the drone, whose origin is the hull's centre. The direction of spin
// is passed in because the yaw control depends on which pair turns which way; it must agree with
// the field of the controller that the rotor is assigned to.
rotor& makeRotor(World& world, Object& drone, const std::string& name, Vec3 localPosition,
                 bool counterclockwise, bool animate) {
    Object& o = meshObject(world, name, &drone, engine::PrimitiveType::Sphere, "sim/rotor_mat",
                           counterclockwise ? engine::Color{0.85f, 0.2f, 0.2f, 1}
                                            : engine::Color{0.2f, 0.4f, 0.9f, 1});
    o.transform().setLocalPosition(localPosition);
    // The rotor pushes along its forward axis: turned to point up.
    o.transform().setLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));
    // The thin 0.03 side lies along local z, the axis just turned upright, so the sphere becomes a
    // flat, level disc.
    o.transform().setLocalScale(Vec3(0.4f, 0.4f, 0.03f));
    rotor& r = o.addComponent<rotor>();
    r.counterclockwise = counterclockwise;
    r.animationActivated = animate;
    return r;
}

Object& markerObject(World& world, const std::string& name, Object* parent, const std::string& material,
                     engine::Color color, float size) {
    Object& o = meshObject(world, name, parent, engine::PrimitiveType::Sphere, material, color);
    o.transform().setLocalScale(Vec3(size));
    return o;
}

} // namespace

// Heading 0 becomes a yaw of 45 degrees and heading 90 a yaw of 135. Code that spawns a drone
// should go through here, since a plain yaw equal to the heading would leave it facing 45 degrees
// to the left.
engine::Quat droneRotationForHeading(float headingDegrees) {
    // The heading (rear rotor pair to front pair) lies 45 degrees left of the body's own z.
    return engine::quatFromEuler(0.0f, headingDegrees + 45.0f, 0.0f);
}

// The design is copied into the lambda, so changing the caller's struct afterwards does not alter
// drones made from this template.
engine::Template simulatedDroneTemplate(const SimDroneDesign& design) {
    return engine::Template("Simulated Drone", [design](World& world) -> Object& {
        Object& drone = world.createObject("Simulated Drone");
        drone.setTag("Player");
        engine::Rigidbody& body = drone.addComponent<engine::Rigidbody>();
        body.setMass(design.mass);
        body.setDrag(design.drag);
        body.setAngularDrag(design.angularDrag);
        // The collider is set by size and takes in more than the visible hull: at the defaults it
        // reaches 0.6 from the centre along each body axis, past the arm ends at 0.5.
        drone.addComponent<engine::BoxCollider>().setSize(design.bodySize);

        // Rotors on the body's axes: V1 front-right and V2 rear-left on z, O1 front-left and
        // O2 rear-right on x. The V pair spins counterclockwise seen from above and the O pair
        // clockwise: each turns the body against its own spin, so that the yaw loop's mixing
        // (V pair up for a clockwise turn) turns the heading towards its set-point.
        const float l = design.armLength;
        // Half the hull's height plus a gap: 0.1 + 0.03 = 0.13 at the defaults, which lifts the
        // discs just clear of the hull's top at 0.1.
        const float y = design.bodySize.y * 0.5f + 0.03f;
        rotor& v1 = makeRotor(world, drone, "helixV1", Vec3(0, y, l), true, design.rotorAnimation);
        rotor& v2 = makeRotor(world, drone, "helixV2", Vec3(0, y, -l), true, design.rotorAnimation);

        const engine::Color grey{0.25f, 0.25f, 0.28f, 1};
        // An unscaled parent for the meshes, so that the scale of one part does not distort the
        // others. It is created between the two rotor pairs on purpose: creation order gives the
        // child order that the header promises.
        Object& hullRoot = world.createObject("Body", &drone);
        Object& hull =
            meshObject(world, "Hull", &hullRoot, engine::PrimitiveType::Cube, "sim/drone_body_mat", grey);
        // The visible hull is 0.4 of the collider's width and depth, 0.48 by 0.48 at the defaults,
        // leaving room for the arms to show.
        hull.transform().setLocalScale(
            Vec3(design.bodySize.x * 0.4f, design.bodySize.y, design.bodySize.z * 0.4f));
        Object& armV =
            meshObject(world, "Arm V", &hullRoot, engine::PrimitiveType::Cube, "sim/drone_body_mat", grey);
        // Twice the arm length spans the whole distance between the two opposite rotors.
        armV.transform().setLocalScale(Vec3(0.08f, 0.06f, 2.0f * l));
        Object& armO =
            meshObject(world, "Arm O", &hullRoot, engine::PrimitiveType::Cube, "sim/drone_body_mat", grey);
        armO.transform().setLocalScale(Vec3(2.0f * l, 0.06f, 0.08f));
        // Marks the heading, halfway between the front rotors.
        Object& nose =
            markerObject(world, "Nose", &hullRoot, "sim/target_mat", engine::Color{1, 0.8f, 0.1f, 1}, 0.12f);
        // Midpoint of O1 at (-l, 0) and V1 at (0, l). With an arm of 0.5 that is (-0.25, 0, 0.25),
        // which the 45 degree yaw of heading 0 turns to face +z.
        nose.transform().setLocalPosition(Vec3(-0.5f * l, 0.0f, 0.5f * l));

        // Both O rotors spin against the V pair. With all four turning the same way, their
        // reactions on the body would add up instead of cancelling in level flight.
        rotor& o1 = makeRotor(world, drone, "helixO1", Vec3(-l, y, 0), false, design.rotorAnimation);
        rotor& o2 = makeRotor(world, drone, "helixO2", Vec3(l, y, 0), false, design.rotorAnimation);

        Object& chase =
            markerObject(world, "Target", &drone, "sim/target_mat", engine::Color{1, 0.8f, 0.1f, 1}, 0.25f);

        GPS& gps = drone.addComponent<GPS>();
        Accelerometer& acc = drone.addComponent<Accelerometer>();
        Barometer& bar = drone.addComponent<Barometer>();
        Gyro& gyro = drone.addComponent<Gyro>();
        Magnetometer& mag = drone.addComponent<Magnetometer>();
        // Each reference is set by hand here, so a new sensor or rotor has to be both added to the
        // drone and assigned to the controller.
        droneMovementController& dmc = drone.addComponent<droneMovementController>();
        dmc.gps = engine::Ref<GPS>(gps);
        dmc.acc = engine::Ref<Accelerometer>(acc);
        dmc.bar = engine::Ref<Barometer>(bar);
        dmc.gyro = engine::Ref<Gyro>(gyro);
        dmc.mag = engine::Ref<Magnetometer>(mag);
        dmc.helixV1 = engine::Ref<rotor>(v1);
        dmc.helixV2 = engine::Ref<rotor>(v2);
        dmc.helixO1 = engine::Ref<rotor>(o1);
        dmc.helixO2 = engine::Ref<rotor>(o2);
        dmc.target = engine::Ref<Object>(chase);

        engine::LineRenderer& lines = drone.addComponent<engine::LineRenderer>();
        lines.setStartWidth(0.03f);
        lines.setEndWidth(0.03f);
        lines.setSharedMaterial(simMaterial(world, "sim/debug_line_mat", engine::Color{0.1f, 1, 0.3f, 1}));
        drone.addComponent<lineDrawer>();

        WaypointProgressTracker& tracker = drone.addComponent<WaypointProgressTracker>();
        // This must be the same object as dmc.target. With two different ones, the tracker would
        // move a point that the controller does not follow. The tracker leaves the template
        // without a route; buildSimulationScene sets one with setWaypoint.
        tracker.target = engine::Ref<Object>(chase);
        return drone;
    });
}

// The first corner is not repeated at the end, so the list holds one entry per waypoint.
std::vector<Vec3> squareCircuitPoints(float side) {
    return {Vec3(0, 0, 0), Vec3(side, 0, 0), Vec3(side, 0, side), Vec3(0, 0, side)};
}

// The points are copied into the template and applied as local positions, so the whole circuit
// moves with the place and rotation at which it is instantiated.
engine::Template waypointCircuitTemplate(std::vector<Vec3> localPoints) {
    return engine::Template("Waypoint Circuit", [localPoints](World& world) -> Object& {
        Object& root = world.createObject("Waypoint Circuit");
        WaypointCircuit& circuit = root.addComponent<WaypointCircuit>();
        // The inner lambda captures nothing, so the marker template can be stored in the circuit
        // and used long after this function has returned.
        engine::Template marker("Waypoint", [](World& w) -> Object& {
            return markerObject(w, "Waypoint", nullptr, "sim/waypoint_mat",
                                engine::Color{0.9f, 0.9f, 0.2f, 1}, 0.3f);
        });
        for (std::size_t k = 0; k < localPoints.size(); ++k) {
            Object& wp = marker.instantiate(world, &root);
            // The suffix comes from the circuit's own number formatter, which keeps these names in
            // the circuit's pattern: k = 1 gives "Waypoint 001".
            wp.setName("Waypoint " + circuit.toStringOfXdigits(static_cast<int>(k)));
            wp.transform().setLocalPosition(localPoints[k]);
        }
        circuit.waypointCircuitSinglePoint = marker;
        // Set to the number of waypoints, one past the last index: with children 000 and 001 it is
        // 2. It has to change along with the loop above if waypoints are created differently.
        circuit.actualChildrenIndx = static_cast<int>(localPoints.size());
        return root;
    });
}

engine::Template singlePointTemplate() {
    return engine::Template("Single Point", [](World& world) -> Object& {
        Object& root = markerObject(world, "Single Point", nullptr, "sim/target_mat",
                                    engine::Color{1, 0.8f, 0.1f, 1}, 0.4f);
        singlePoint& point = root.addComponent<singlePoint>();
        // The view marker is a child of the scaled root, so its size of 0.5 is multiplied by the
        // root's 0.4 and comes out as 0.2.
        Object& view = markerObject(world, "View Point", &root, "sim/waypoint_mat",
                                    engine::Color{0.9f, 0.9f, 0.2f, 1}, 0.5f);
        point.viewPoint = engine::Ref<Object>(view);
        return root;
    });
}

SimulationScene buildSimulationScene(World& world, const SimulationSceneSetup& setup) {
    SimulationScene scene;
    // Lives until the function returns, so the scope covers the creation of every object as well
    // as the setting of the routes.
    World::BuildScope scope(world);

    Object& ground = meshObject(world, "Ground", nullptr, engine::PrimitiveType::Cube, "sim/ground_mat",
                                engine::Color{0.35f, 0.5f, 0.3f, 1});
    // Under every drone of the row, 200 units beyond the first and the last.
    const float row = 40.0f * static_cast<float>(std::max(setup.drones, 1) - 1);
    // Three drones give a row of 80 and a ground 480 wide, centred 40 beyond the first drone; it
    // runs from 200 before the first to 200 after the last. The maximum with 1 keeps the row from
    // going negative when the count is zero or less.
    ground.transform().setLocalScale(Vec3(400.0f + row, 1.0f, 400.0f));
    // A cube one unit high centred at -0.5 has its top face at height 0, the level the drones are
    // placed on. The y of droneGround is the world's z.
    ground.transform().setPosition(Vec3(setup.droneGround.x + row * 0.5f, -0.5f, setup.droneGround.y));
    ground.addComponent<engine::BoxCollider>();

    Object& sun = world.createObject("Sun");
    sun.transform().setEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
    sun.addComponent<engine::Light>();

    const Vec3 groundPoint(setup.droneGround.x, 0.0f, setup.droneGround.y);
    // Raised by half the hull's height, so the collider's underside starts level with the ground
    // rather than inside it.
    Object& drone = simulatedDroneTemplate(setup.drone)
                        .instantiate(world, groundPoint + Vec3(0.0f, setup.drone.bodySize.y * 0.5f, 0.0f),
                                     droneRotationForHeading(setup.droneHeading));
    scene.drone = engine::Ref<Object>(drone);
    scene.controller = engine::Ref<droneMovementController>(drone.getComponent<droneMovementController>());
    scene.tracker = engine::Ref<WaypointProgressTracker>(drone.getComponent<WaypointProgressTracker>());

    // For the first drone both the circuit and the single point are built, whichever route is
    // chosen, so scene.circuit and scene.point are both filled; the setup's route decides only
    // what the tracker follows.
    Object& circuit =
        waypointCircuitTemplate(squareCircuitPoints(setup.side))
            .instantiate(world, groundPoint + Vec3(0.0f, setup.height, 0.0f), engine::quatIdentity());
    scene.circuit = engine::Ref<WaypointCircuit>(circuit.getComponent<WaypointCircuit>());
    Object& point = singlePointTemplate().instantiate(world, groundPoint + Vec3(0.0f, setup.height, 0.0f),
                                                      engine::quatIdentity());
    scene.point = engine::Ref<singlePoint>(point.getComponent<singlePoint>());

    Object& camera = world.createObject("Main Camera");
    camera.setTag(std::string(engine::Camera::kMainCameraTag));
    camera.addComponent<engine::Camera>();
    cameraBehaviour& orbit = camera.addComponent<cameraBehaviour>();
    orbit.followThis = engine::Ref<Object>(drone);
    orbit.radius = 25.0f;
    orbit.angle = -engine::kPi / 2;
    scene.camera = engine::Ref<Object>(camera);

    // The dereference relies on simulatedDroneTemplate having added a tracker; the same holds for
    // the further drones below.
    WaypointProgressTracker& tracker = *scene.tracker;
    if (setup.route == SimRoute::Circuit)
        tracker.setWaypoint(scene.circuit.get());
    else
        tracker.setWaypoint(scene.point.get());
    scene.drones.push_back(scene.drone);

    // Starts at 1 because the first drone already stands at the ground point; a count of 1 or less
    // adds nothing. Unlike the first, these drones get only the route they use, and they are
    // reachable through scene.drones alone.
    for (int k = 1; k < setup.drones; ++k) {
        const Vec3 at = groundPoint + Vec3(40.0f * static_cast<float>(k), 0.0f, 0.0f);
        Object& more = simulatedDroneTemplate(setup.drone)
                           .instantiate(world, at + Vec3(0.0f, setup.drone.bodySize.y * 0.5f, 0.0f),
                                        droneRotationForHeading(setup.droneHeading));
        // The numbering counts the unnumbered first drone, so k = 1 is named "Simulated Drone 2".
        more.setName("Simulated Drone " + std::to_string(k + 1));
        WaypointProgressTracker& t = *more.getComponent<WaypointProgressTracker>();
        if (setup.route == SimRoute::Circuit) {
            // A default circuit is 30 wide and the drones stand 40 apart, which leaves 10 units
            // between neighbouring circuits; a side above 40 would make them overlap.
            Object& c = waypointCircuitTemplate(squareCircuitPoints(setup.side))
                            .instantiate(world, at + Vec3(0.0f, setup.height, 0.0f), engine::quatIdentity());
            t.setWaypoint(c.getComponent<WaypointCircuit>());
        } else {
            Object& p = singlePointTemplate().instantiate(world, at + Vec3(0.0f, setup.height, 0.0f),
                                                          engine::quatIdentity());
            t.setWaypoint(p.getComponent<singlePoint>());
        }
        scene.drones.emplace_back(more);
    }
    return scene;
}

void registerSimScenes(World& world) {
    // The references returned by the builder are dropped here; code that needs them calls
    // buildSimulationScene itself.
    world.scenes().registerScene(kSimulationScene, [](World& w) { buildSimulationScene(w); });
}
