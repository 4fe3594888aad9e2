/*
 * Assembles the two tuning experiments: drone templates, circuits and the scenes that hold a
 * manager. A scene builder lays the ground, light and camera first, then adds its manager and
 * fills in the drone template, the circuits and the values from the setup. Nothing flies yet at
 * that point, since the managers get templates and not finished drones. Both drone templates wrap
 * the simulated drone, add a disabled tuner component and move the whole tree to the experiment
 * layer, which the ground setup has told physics to ignore against itself.
 */
#include "content/sim/tuning/tuning_content.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "sim/camera_behaviour.h"
#include "tuning/ga_manager.h"
#include "tuning/gain_vector.h"
#include "tuning/genetic_behaviour.h"
#include "tuning/twiddle_behaviour.h"
#include "tuning/twiddle_manager.h"

using engine::Object;
using engine::Vec3;
using engine::World;

namespace {

// The layer is set object by object, so the recursion is needed to reach colliders on children;
// setting the root alone would leave those on their old layer.
void setLayerOfTree(Object& o, int layer) {
    o.setLayer(layer);
    for (engine::Transform* child : o.transform().children())
        setLayerOfTree(child->object(), layer);
}

// The ground, a light and a camera; experiment drones never touch each other.
void buildExperimentGround(World& world, Vec3 lookAt) {
    // Passing the same layer twice switches off contacts within it only. The ground is not put on
    // that layer, so drones still land.
    world.service<engine::PhysicsWorld>().ignoreLayerCollision(kExperimentLayer, kExperimentLayer);

    Object& ground = world.createObject("Ground");
    // The box is 1 unit high and centred at -0.5, which puts its top face at y = 0.
    ground.transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.addComponent<engine::BoxCollider>().setSize(Vec3(2000.0f, 1.0f, 2000.0f));

    Object& sun = world.createObject("Sun");
    sun.transform().setEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
    sun.addComponent<engine::Light>();

    // The orbit camera follows an object, not a point, so an empty object stands at the point to
    // look at.
    Object& focus = world.createObject("Camera Focus");
    focus.transform().setPosition(lookAt);
    Object& camera = world.createObject("Main Camera");
    camera.setTag(std::string(engine::Camera::kMainCameraTag));
    camera.addComponent<engine::Camera>();
    cameraBehaviour& orbit = camera.addComponent<cameraBehaviour>();
    orbit.followThis = engine::Ref<Object>(focus);
    orbit.radius = 60.0f;
    orbit.angle = -engine::kPi / 2;
}

// Experiment drones are cloned without rotation, which leaves them heading along (-1, 0, 1).
// The default gains fly a circuit well when its first leg lies within about a right angle of
// that heading, and overshoot the first bend badly when it turns back (+x or -z first); so the
// circuits are laid out going +z first: each shape is turned by a quarter turn about the up
// axis, +x becoming +z.
engine::Template circuitOf(std::vector<Vec3> points) {
    // About the up axis, -90 degrees takes (x, y, z) to (-z, y, x): the corner (32, 0, 12) becomes
    // (-12, 0, 32). Lengths and bends stay as they were.
    const engine::Quat turn = engine::quatAngleAxis(-90.0f, engine::axis::up);
    for (Vec3& p : points)
        p = turn * p;
    return waypointCircuitTemplate(std::move(points));
}

} // namespace

SimDroneDesign experimentDroneDesign() {
    SimDroneDesign design;
    design.rotorAnimation = false;
    return design;
}

std::vector<float> defaultGeneAlphas() {
    std::vector<float> alphas(gainVector::count, 0.15f);
    alphas[gainVector::unused] = 0.0f;
    return alphas;
}

std::vector<float> defaultTwiddleChanges() {
    std::vector<float> changes = gainVector::defaults();
    // A step is a size, so the sign is dropped: a gain of -2 gets 0.2. A gain of 0 gets a step of
    // 0.
    for (float& c : changes)
        c = std::fabs(c) * 0.1f;
    changes[gainVector::unused] = 0.0f;
    return changes;
}

engine::Template geneticDroneTemplate(const SimDroneDesign& design, bool hidebody) {
    const engine::Template drone = simulatedDroneTemplate(design);
    // The base template is captured by value, so the returned template stays usable after this
    // function ends. Each instantiation runs the lambda again and sets up a new drone.
    return engine::Template("Genetic Drone", [drone, hidebody](World& world) -> Object& {
        Object& root = drone.instantiate(world);
        root.setName("Genetic Drone");
        geneticBehaviour& genes = root.addComponent<geneticBehaviour>();
        genes.setEnabled(false);
        genes.hidebody = hidebody;
        genes.fixedValues = true;
        genes.myVals = gainVector::defaults();
        genes.valsAlphas = defaultGeneAlphas();
        // This comes after instantiation, when the children exist; a child added later would not
        // get the layer.
        setLayerOfTree(root, kExperimentLayer);
        return root;
    });
}

engine::Template twiddleDroneTemplate(const SimDroneDesign& design, bool hidebody) {
    const engine::Template drone = simulatedDroneTemplate(design);
    return engine::Template("Twiddle Drone", [drone, hidebody](World& world) -> Object& {
        Object& root = drone.instantiate(world);
        root.setName("Twiddle Drone");
        // Unlike the genetic drone, this one gets no gains here: the manager holds the values and
        // their steps.
        twiddleBehaviour& behaviour = root.addComponent<twiddleBehaviour>();
        behaviour.setEnabled(false);
        behaviour.hidebody = hidebody;
        setLayerOfTree(root, kExperimentLayer);
        return root;
    });
}

engine::Template geneticCircuitTemplate() {
    return circuitOf(squareCircuitPoints(30.0f));
}

std::vector<engine::Template> twiddleCircuitTemplates() {
    // The points are written with the first leg leading towards +x, and circuitOf turns them. In
    // the last shape the second point (18, 0, -4) becomes (4, 0, 18).
    return {
        circuitOf(squareCircuitPoints(20.0f)),
        circuitOf({Vec3(0, 0, 0), Vec3(32, 0, 0), Vec3(32, 0, 12), Vec3(0, 0, 12)}),
        circuitOf({Vec3(0, 0, 0), Vec3(26, 0, 0), Vec3(13, 0, 22)}),
        circuitOf({Vec3(0, 0, 0), Vec3(18, 0, -4), Vec3(26, 0, 10), Vec3(12, 0, 8), Vec3(4, 0, 20)}),
    };
}

GeneticExperiment buildGeneticExperimentScene(World& world, const GeneticExperimentSetup& setup) {
    World::BuildScope scope(world);
    buildExperimentGround(world, setup.gridOrigin + Vec3(10.0f, 6.0f, -12.0f));

    Object& managerObject = world.createObject("Genetic Algorithm");
    GAmanager& manager = managerObject.addComponent<GAmanager>();
    manager.originalIndividual = geneticDroneTemplate(experimentDroneDesign(), setup.hideBodies);
    manager.waypointCircuit = geneticCircuitTemplate();
    manager.nextPosition = setup.gridOrigin;
    manager.autoSave = setup.autoSave;
    manager.folder = setup.folder;
    manager.readFile = setup.readFile;
    manager.PathFileToRead = setup.PathFileToRead;
    return {engine::Ref<Object>(managerObject), engine::Ref<GAmanager>(manager)};
}

TwiddleExperiment buildTwiddleExperimentScene(World& world, const TwiddleExperimentSetup& setup) {
    World::BuildScope scope(world);
    buildExperimentGround(world, setup.origin + Vec3(10.0f, 6.0f, 100.0f));

    Object& managerObject = world.createObject("Twiddle");
    // The origin is handed over as the manager object's position, whereas the genetic manager gets
    // its own in nextPosition.
    managerObject.transform().setPosition(setup.origin);
    twiddleManager& manager = managerObject.addComponent<twiddleManager>();
    manager.originalIndividual = twiddleDroneTemplate(experimentDroneDesign(), setup.hideBodies);
    manager.experiments = twiddleCircuitTemplates();
    // A list that is not empty replaces the defaults as a whole and is not merged with them, so it
    // should hold a value for each gain in gainVector's order.
    manager.myVals = setup.gains.empty() ? gainVector::defaults() : setup.gains;
    manager.potencialChanges = setup.changes.empty() ? defaultTwiddleChanges() : setup.changes;
    manager.startingTime = setup.startingTime;
    manager.step = setup.step;
    manager.maxExpTime = setup.maxExpTime;
    manager.autoSave = setup.autoSave;
    manager.folder = setup.folder;
    manager.readFile = setup.readFile;
    manager.PathFileToRead = setup.PathFileToRead;
    return {engine::Ref<Object>(managerObject), engine::Ref<twiddleManager>(manager)};
}

void registerTuningScenes(World& world) {
    // The lambdas pass only the world, so the default setup argument applies, and the returned
    // references are dropped.
    world.scenes().registerScene(kGeneticExperimentScene, [](World& w) { buildGeneticExperimentScene(w); });
    world.scenes().registerScene(kTwiddleExperimentScene, [](World& w) { buildTwiddleExperimentScene(w); });
}
