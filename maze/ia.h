#pragma once
// The drone-side steering interface: gives a simulated drone its own movable target point and
// its own waypoint circuit, and lets code drive them.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

class WaypointCircuit;
class singlePoint;
class WaypointProgressTracker;

class IA : public engine::Component {
public:
    /// Template whose root carries a WaypointCircuit (with its first two waypoints).
    engine::Template baseWaypointCircuit;
    /// Template whose root carries a singlePoint.
    engine::Template singlePointObject;

    engine::Vec3 getSinglePointPosition() const;
    /// Puts the target point at `v` at once.
    void setSinglePointPosition(engine::Vec3 v);
    /// Moves the target point by `v`, scaled by the point's own step and the frame time.
    void moveSinglePoint(engine::Vec3 v);
    void lockSinglePoint();
    void unlockSinglePoint();
    void setSinglePointcommandResponsive(bool b);
    void setDistanceOfPointToLookAt(float f);
    void switchToSinglePoint();
    void switchToCircuit();
    void setNrOfPointsInCircuit(int pts);
    /// Appends `p` to the circuit, dropping the oldest point beyond `maxDotsQty`.
    void addPointToCircuit(engine::Vec3 p);
    void needToRecalculateDistanceFromCircuit();
    /// Distance from the drone to the position the tracker currently steers toward.
    float getDistanceFromRoutePoint() const;
    bool hasDoneAllTheCircuit() const { return false; }

    int getActualDotsQty() const { return actualDotsQty; }
    int getMaxDotsQty() const { return maxDotsQty; }
    WaypointCircuit* getUsedWaypoint() const;
    singlePoint* getUsedSinglePoint() const;
    WaypointProgressTracker* getTracker() const;

    void awake() override;

private:
    engine::Ref<WaypointCircuit> usedWaypoint;
    engine::Ref<singlePoint> usedSinglePoint;
    engine::Ref<WaypointProgressTracker> myWpPrTrk;
    float wpHeight = 3.0f;
    std::int32_t actualDotsQty = 0;
    std::int32_t maxDotsQty = 15;
    [[maybe_unused]] float pointMovingStep = 0.1f; // not read: the point has its own step
};
