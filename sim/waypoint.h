#pragma once
// A route for the drone to follow: a closed spline circuit or one movable point.
#include <vector>

#include "platform/core/world.h"

class Waypoint : public engine::Component {
public:
    /// A point of the route with the direction of travel there (unit length, or zero).
    struct RoutePoint {
        engine::Vec3 position{0.0f};
        engine::Vec3 direction{0.0f};
    };

    virtual bool isCircuit() = 0;
    /// nPoints + 2 route positions from pt1's route point forwards to a little beyond pt2's.
    virtual std::vector<engine::Vec3> pointsBetween(engine::Vec3 pt1, engine::Vec3 pt2, int nPoints) = 0;
    /// As above into `out` (reusing its storage).
    virtual void pointsBetween(engine::Vec3 pt1, engine::Vec3 pt2, int nPoints,
                               std::vector<engine::Vec3>& out) = 0;
    /// The route distance whose point is nearest to `position`.
    virtual float getNearestPointTo(engine::Vec3 position) = 0;
    virtual RoutePoint GetRoutePoint(float dist) = 0;
    virtual engine::Vec3 GetRoutePosition(float dist) = 0;
};
