/*
 * Gives a drone a target point and a waypoint circuit of its own and chooses which of them its
 * progress tracker steers toward. awake() finds the tracker on the drone, instantiates both
 * templates and starts with the single point; the other methods then work through the three
 * references stored there, so they have no effect before it has run. Each use checks its reference
 * first, so a drone lacking one of these parts logs an error at start and later calls skip the
 * missing part.
 */
#include "maze/ia.h"

#include "platform/core/world.h"
#include "sim/single_point.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"

using engine::Vec3;

void IA::awake() {
    myWpPrTrk = getComponent<WaypointProgressTracker>();
    if (!myWpPrTrk)
        world().log().error("IA: no WaypointProgressTracker on the drone \"" + object().name() +
                            "\"; the drone cannot be steered");
    // Both objects start wpHeight above the drone: at height 2 with the default 3, they appear at
    // height 5.
    const Vec3 at = transform().position() + wpHeight * engine::axis::up;
    if (!baseWaypointCircuit.empty()) {
        engine::Object& circuit = baseWaypointCircuit.instantiate(world(), at, engine::quatIdentity());
        usedWaypoint = circuit.getComponent<WaypointCircuit>();
        // The template brings its own waypoints, so the count starts from the circuit's children;
        // starting at 0 would let it outgrow maxDotsQty.
        actualDotsQty = circuit.transform().childCount();
    }
    if (!usedWaypoint)
        world().log().error("IA: the circuit template of \"" + object().name() +
                            "\" gives no WaypointCircuit");
    if (!singlePointObject.empty()) {
        engine::Object& point = singlePointObject.instantiate(world(), at, engine::quatIdentity());
        usedSinglePoint = point.getComponent<singlePoint>();
    }
    if (!usedSinglePoint)
        world().log().error("IA: the point template of \"" + object().name() + "\" gives no singlePoint");
    if (myWpPrTrk && usedSinglePoint)
        myWpPrTrk->setWaypoint(usedSinglePoint.get());
}

WaypointCircuit* IA::getUsedWaypoint() const {
    return usedWaypoint.get();
}
singlePoint* IA::getUsedSinglePoint() const {
    return usedSinglePoint.get();
}
WaypointProgressTracker* IA::getTracker() const {
    return myWpPrTrk.get();
}

Vec3 IA::getSinglePointPosition() const {
    // With no point, the drone's own position stands in, so callers still get a usable place to
    // move from.
    if (singlePoint* p = usedSinglePoint.get())
        return p->transform().position();
    return transform().position();
}

void IA::setSinglePointPosition(Vec3 v) {
    if (singlePoint* p = usedSinglePoint.get())
        p->setReferencePoint(v);
}

void IA::moveSinglePoint(Vec3 v) {
    if (singlePoint* p = usedSinglePoint.get())
        p->moveSinglePoint(v);
}

void IA::lockSinglePoint() {
    if (singlePoint* p = usedSinglePoint.get())
        p->moveBackToHomeDuringIdle = false;
}

void IA::unlockSinglePoint() {
    if (singlePoint* p = usedSinglePoint.get())
        p->moveBackToHomeDuringIdle = true;
}

void IA::setSinglePointcommandResponsive(bool b) {
    if (singlePoint* p = usedSinglePoint.get())
        p->acceptCommands = b;
}

void IA::setDistanceOfPointToLookAt(float f) {
    if (singlePoint* p = usedSinglePoint.get())
        p->distance = f;
}

void IA::switchToSinglePoint() {
    singlePoint* p = usedSinglePoint.get();
    if (WaypointProgressTracker* t = myWpPrTrk.get(); t != nullptr && p != nullptr)
        t->setWaypoint(p);
    if (p != nullptr)
        p->acceptCommands = true;
}

void IA::switchToCircuit() {
    if (WaypointProgressTracker* t = myWpPrTrk.get(); t != nullptr && usedWaypoint)
        t->setWaypoint(usedWaypoint.get());
    if (singlePoint* p = usedSinglePoint.get())
        p->acceptCommands = false;
}

void IA::setNrOfPointsInCircuit(int pts) {
    // Stores the limit without trimming: addPointToCircuit drops at most one point per call, so a
    // circuit of 15 given a limit of 10 stays at 15.
    maxDotsQty = pts;
}

void IA::addPointToCircuit(Vec3 p) {
    WaypointCircuit* circuit = usedWaypoint.get();
    if (circuit == nullptr)
        return;
    circuit->addPointAtTheEndOfTheCircuit(p);
    ++actualDotsQty;
    // With two template waypoints and a limit of 15, thirteen calls fill the circuit; the
    // fourteenth makes 16, drops the oldest and returns to 15.
    if (actualDotsQty > maxDotsQty) {
        circuit->cleanOldestWaypoint();
        --actualDotsQty;
    }
    needToRecalculateDistanceFromCircuit();
}

void IA::needToRecalculateDistanceFromCircuit() {
    if (WaypointProgressTracker* t = myWpPrTrk.get())
        t->hasToRecalculateDistance();
}

float IA::getDistanceFromRoutePoint() const {
    if (WaypointProgressTracker* t = myWpPrTrk.get())
        return glm::distance(transform().position(), t->getRoutePosition());
    // Zero passes mazeExplorer's "less than 5" test, so a missing tracker does not hold its point
    // back.
    return 0.0f;
}
