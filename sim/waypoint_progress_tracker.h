#pragma once
// Follows a route for the drone on its object and writes the flight controller's set-points
// once per frame. On a circuit it keeps a progress distance along the spline, puts the chase
// target a look-ahead further on (shortened where the straight line to the target would cut a
// curve, lengthened where it would not), and sets the look point ahead; on a single point it
// hands the point over.
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "sim/waypoint.h"

class droneMovementController;

class WaypointProgressTracker : public engine::Component {
public:
    void awake() override;
    void update() override;

    /// Follows `wpc` from progress 0: a circuit searches its nearest point on the next frame;
    /// a single point takes the drone as its home. Anything else is refused (error in the log).
    void setWaypoint(Waypoint* wpc);
    /// The progress is searched afresh on the next frame.
    void hasToRecalculateDistance() { needToRecalculateDistanceFromCircuit = true; }
    /// The route position at the current progress.
    engine::Vec3 getRoutePosition();
    /// Foot of the perpendicular from `point` onto the ground-plane line through ptR1 and ptR2,
    /// at point's height.
    static engine::Vec3 getPerpendicolarPoint(engine::Vec3 ptR1, engine::Vec3 ptR2, engine::Vec3 point);

    engine::Ref<Waypoint> waypoint;
    /// Route distance from the progress point to the chase target, adapted within [3, 12].
    float lookAheadForTargetOffset = 5.0f;
    /// Allowed summed deviation of the chord from the route.
    float maxDistFromCircuit = 1.0f;
    float overallDistanceFromTrajectory = 0.0f;
    /// Route distance from the progress point to the look point.
    float distanceOfPointToLookAt = 8.0f;
    /// The chase target (the controller's target).
    engine::Ref<engine::Object> target;
    float progressDistance = 0.0f;
    /// Seconds between two look-ahead adaptations.
    float timer = 0.1f;
    /// Countdown to the next adaptation, seconds.
    float actualTimer = 1.0f;
    bool needToRecalculateDistanceFromCircuit = false;
    bool drawGizoms = true;

private:
    void followCircuit(Waypoint& route, droneMovementController& dmc, engine::Object& chase);
    engine::Ref<droneMovementController> m_controller;
    std::vector<engine::Vec3> m_between;
    bool m_reportedMissing = false;
};
