/*
 * Keeps the life, leash and score of one experiment drone and installs its gains and circuit.
 * startOperations sets the first route point, updateOperations then moves it on once per frame,
 * and hasToBeKilled judges the drone against the point stored last. The drone holds its circuit
 * copy by reference, and both are removed together.
 */
#include "tuning/optimization_behaviour.h"

#include <glm/geometric.hpp>

#include "platform/visual/renderer.h"
#include "sim/drone_movement_controller.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"
#include "tuning/gain_vector.h"
#include "tuning/optimization_manager.h"

void OptimizationManager::activeDrone(OptimizationBehaviour& opt) {
    opt.setEnabled(true);
}

void OptimizationBehaviour::setID() {
    id = idNr;
    ++idNr;
}

void OptimizationBehaviour::hideBody(bool b) {
    if (!b)
        return;
    if (engine::Transform* body = transform().find("Body"))
        body->object().setActive(false);
    // Only the renderers are switched off here; unlike the body, these child objects stay active.
    for (int index : {1, 0, 4, 3}) {
        if (index >= transform().childCount())
            continue;
        for (engine::Renderer* r : transform().child(index).object().getComponents<engine::Renderer>())
            r->setEnabled(false);
    }
}

void OptimizationBehaviour::setFather(OptimizationManager* om) {
    father = engine::Ref<OptimizationManager>(om);
}

bool OptimizationBehaviour::hasToBeKilled() const {
    const engine::Vec3 p = transform().position();
    return glm::distance(p, routePosition) > maxDistance || p.y < 1.0f;
}

bool OptimizationBehaviour::findDrone() {
    // The lookup is repeated only while a reference is empty, so calling this every frame is cheap
    // once both are found.
    if (!dmc)
        dmc = engine::Ref<droneMovementController>(getComponent<droneMovementController>());
    if (!wpt)
        wpt = engine::Ref<WaypointProgressTracker>(getComponent<WaypointProgressTracker>());
    if (dmc && wpt)
        return true;
    if (!m_reportedMissing) {
        m_reportedMissing = true;
        world().log().error("The experiment drone \"" + object().path() +
                            "\" needs a droneMovementController and a WaypointProgressTracker on its object");
    }
    return false;
}

engine::Vec3 OptimizationBehaviour::currentRoutePosition() {
    WaypointProgressTracker* tracker = wpt.get();
    // Falling back on the drone's own position makes its distance from the route zero.
    return tracker != nullptr ? tracker->getRoutePosition() : transform().position();
}

void OptimizationBehaviour::startOperations(float lt, bool hidebody, engine::Vec3 routePos) {
    setID();
    hideBody(hidebody);
    lifeTime = lt;
    findDrone();
    // Gives the first update a starting point; otherwise the distance from the world origin to the
    // route would count as progress.
    routePosition = routePos;
    lastroutePosition = routePos;
}

void OptimizationBehaviour::updateOperations(engine::Vec3 routePos) {
    age += time().deltaTime();
    // The old point must be saved before it is overwritten, or every move would measure zero. If
    // the point moves 0.5 while the drone is 2 away from it, distanceMade grows by 0.5 and the
    // accumulated distance by 2.
    lastroutePosition = routePosition;
    routePosition = routePos;
    distanceMade += glm::distance(lastroutePosition, routePosition);
    accumulatedDistanceFromRoutePosition += glm::distance(transform().position(), routePosition);
}

void OptimizationBehaviour::writeKeysOnDMC(std::span<const float> myVals,
                                           const engine::Template& waypointCircuit) {
    if (!findDrone())
        return;
    std::string error;
    std::optional<gainVector::Controllers> installed;
    // A refusal returns before the circuit is touched, and `installed` is filled only on success,
    // which makes the dereference below valid.
    if (!gainVector::install(*dmc, myVals, &error, &installed)) {
        world().log().error("The experiment drone \"" + object().path() + "\" gets no gains: " + error);
        return;
    }
    const gainVector::Controllers& c = *installed;
    yPID = c.y;
    zPID = c.z;
    xPID = c.x;
    yawPID = c.yaw;
    rollPID = c.roll;
    pitchPID = c.pitch;

    // At this point the new gains are already in the controller; only the circuit stays as it was.
    if (waypointCircuit.empty()) {
        world().log().error("The experiment drone \"" + object().path() + "\" has no circuit to fly");
        return;
    }
    // Repeated calls replace the circuit, so the previous copy goes first and the drone never
    // loses track of one.
    if (engine::Object* old = spawnedWaypoint.get())
        world().destroy(*old);
    engine::Object& circuit = waypointCircuit.instantiate(
        world(), transform().position() + engine::Vec3(2.0f, 6.0f, 2.0f), engine::quatIdentity());
    spawnedWaypoint = engine::Ref<engine::Object>(circuit);
    wpt->setWaypoint(circuit.getComponent<WaypointCircuit>());
}

void OptimizationBehaviour::removeDrone() {
    // The circuit was instantiated as an object of its own, so it is destroyed explicitly, while
    // the drone still holds the reference to it.
    if (engine::Object* circuit = spawnedWaypoint.get())
        world().destroy(*circuit);
    world().destroy(object());
}
