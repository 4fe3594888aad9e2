/*
 * Puts a chase target and a look point ahead of the drone on a route and passes them to the flight
 * controller. setWaypoint chooses the route and resets the progress; update does nothing until
 * there is a route, a controller found by awake and a target. A single point is handed straight
 * over. A circuit goes through followCircuit, which adapts the look-ahead, places the target,
 * corrects progressDistance and then writes the set-points, so the order of its steps matters.
 */
#include "sim/waypoint_progress_tracker.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "sim/drone_movement_controller.h"
#include "sim/single_point.h"

void WaypointProgressTracker::awake() {
    m_controller = engine::Ref<droneMovementController>(getComponent<droneMovementController>());
}

void WaypointProgressTracker::setWaypoint(Waypoint* wpc) {
    // Refused routes return before any member changes, so the tracker goes on with its old route
    // and progress.
    if (wpc == nullptr) {
        world().log().error("WaypointProgressTracker on \"" + object().path() +
                            "\": no route given; keeping the old one");
        return;
    }
    if (!wpc->isCircuit()) {
        auto* point = dynamic_cast<singlePoint*>(wpc);
        if (point == nullptr) {
            world().log().error("WaypointProgressTracker on \"" + object().path() + "\": the route \"" +
                                wpc->object().path() +
                                "\" is neither a circuit nor a single point; keeping the old one");
            return;
        }
        point->setHome(engine::Ref<engine::Object>(&object()));
    } else {
        needToRecalculateDistanceFromCircuit = true;
    }
    waypoint = engine::Ref<Waypoint>(wpc);
    progressDistance = 0.0f;
}

engine::Vec3 WaypointProgressTracker::getRoutePosition() {
    Waypoint* w = waypoint.get();
    return w != nullptr ? w->GetRoutePosition(progressDistance) : transform().position();
}

engine::Vec3 WaypointProgressTracker::getPerpendicolarPoint(engine::Vec3 ptR1, engine::Vec3 ptR2,
                                                            engine::Vec3 point) {
    // A line along z (equal x) has no finite slope; its foot is straight across.
    if (ptR2.x == ptR1.x)
        return {ptR1.x, point.y, point.z};
    // With slope m the foot lies on both the line and its perpendicular through the point. For a
    // line from (0, 0) to (2, 2) in x and z and a point at x 2, z 0, m is 1, x = 2 / 2 = 1 and z =
    // 1.
    const float m = (ptR2.z - ptR1.z) / (ptR2.x - ptR1.x);
    const float x = (point.x + m * (point.z - ptR1.z) + m * m * ptR1.x) / (1.0f + m * m);
    const float z = ptR1.z + m * (x - ptR1.x);
    return {x, point.y, z};
}

void WaypointProgressTracker::update() {
    Waypoint* route = waypoint.get();
    droneMovementController* dmc = m_controller.get();
    engine::Object* chase = target.get();
    if (route == nullptr || dmc == nullptr || chase == nullptr) {
        // The flag limits the log to one error per gap; it is cleared once all three are present
        // again.
        if (!m_reportedMissing) {
            m_reportedMissing = true;
            world().log().error("WaypointProgressTracker on \"" + object().path() +
                                "\" needs a route, a flight controller on its object and a target");
        }
        return;
    }
    m_reportedMissing = false;
    if (!route->isCircuit()) {
        const engine::Vec3 p = route->GetRoutePosition(progressDistance);
        dmc->setRoutePos(p);
        chase->transform().setPosition(p);
        dmc->followTarget(true);
        if (auto* point = dynamic_cast<singlePoint*>(route))
            dmc->setLookingPoint(point->getLookingAtPoint());
        return;
    }
    followCircuit(*route, *dmc, *chase);
}

void WaypointProgressTracker::followCircuit(Waypoint& route, droneMovementController& dmc,
                                            engine::Object& chase) {
    const float dt = time().deltaTime();
    const engine::Vec3 drone = transform().position();
    engine::Transform& chaseT = chase.transform();

    if (actualTimer >= 0.0f) {
        actualTimer -= dt;
    } else {
        // Adding the interval to the negative remainder carries the overshoot on. The target still
        // stands where the last frame put it, so the chord is measured before it moves below.
        actualTimer += timer;
        const int n = static_cast<int>(lookAheadForTargetOffset);
        route.pointsBetween(route.GetRoutePosition(progressDistance), chaseT.position(), n, m_between);
        const engine::Vec3 chasePos = chaseT.position();
        float sum = 0.0f;
        // k + 1 is compared so that an empty list does not wrap size() - 1.
        for (std::size_t k = 0; k + 1 < m_between.size(); ++k)
            sum += glm::length(m_between[k] - getPerpendicolarPoint(drone, chasePos, m_between[k]));
        overallDistanceFromTrajectory = sum;
        // One step of 0.25 per adaptation: with the default limit of 1, a sum of 1.3 takes 5.0 to
        // 4.75.
        lookAheadForTargetOffset += sum > maxDistFromCircuit ? -0.25f : 0.25f;
        lookAheadForTargetOffset = std::clamp(lookAheadForTargetOffset, 3.0f, 12.0f);
    }

    chaseT.setPosition(route.GetRoutePosition(lookAheadForTargetOffset + progressDistance));
    // The route at the progress point, evaluated once for the steps below that read it before
    // the progress moves on.
    const Waypoint::RoutePoint rp = route.GetRoutePoint(progressDistance);
    if (rp.direction != engine::Vec3(0.0f))
        chaseT.setRotation(engine::quatLookRotation(rp.direction));

    if (glm::length(drone - rp.position) > 10.0f)
        needToRecalculateDistanceFromCircuit = true;

    const float progressBefore = progressDistance;
    if (needToRecalculateDistanceFromCircuit) {
        progressDistance = route.getNearestPointTo(drone);
        needToRecalculateDistanceFromCircuit = false;
    } else {
        // The progress moves by half the gap, so a drone 2 units past the point adds 1 and leaves
        // the rest to later frames.
        const engine::Vec3 delta = rp.position - drone;
        // The drone has passed the progress point.
        if (glm::dot(delta, rp.direction) < 0.0f)
            progressDistance += glm::length(delta) * 0.5f;
    }

    const engine::Vec3 routePosition =
        progressDistance == progressBefore ? rp.position : route.GetRoutePosition(progressDistance);
    dmc.setRoutePos(routePosition);
    const float d2 = glm::length(drone - routePosition);
    // Subtracting the drone's distance from the route draws the look point in: with 8 ahead,
    // progress 20 and 3 units off, it lies at 25.
    dmc.setLookingPoint(route.GetRoutePosition(distanceOfPointToLookAt + progressDistance - d2));
    dmc.followTarget(false);
}
