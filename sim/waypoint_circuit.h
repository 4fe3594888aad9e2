#pragma once
// A closed route through the circuit's child objects ("Waypoint 000", "Waypoint 001", ...,
// in name order), evaluated as a uniform Catmull-Rom spline over a cache of the waypoints'
// positions and the path lengths along straight segments between them.
#include <string>
#include <vector>

#include "platform/core/template.h"
#include "sim/waypoint.h"

class WaypointCircuit : public Waypoint {
public:
    /// The waypoints in route order.
    class WaypointList {
    public:
        engine::Ref<WaypointCircuit> circuit;
        std::vector<engine::Transform*> items;
    };
    /// Orders transforms by their objects' names.
    struct TransformNameComparer {
        bool operator()(const engine::Transform* a, const engine::Transform* b) const;
    };

    void awake() override;

    bool isCircuit() override { return true; }
    std::vector<engine::Vec3> pointsBetween(engine::Vec3 pt1, engine::Vec3 pt2, int nPoints) override;
    void pointsBetween(engine::Vec3 pt1, engine::Vec3 pt2, int nPoints,
                       std::vector<engine::Vec3>& out) override;
    float getNearestPointTo(engine::Vec3 position) override;
    RoutePoint GetRoutePoint(float dist) override;
    /// The spline point `dist` along the loop (wrapped into [0, Length)). The cache must
    /// hold at least two waypoints; otherwise the waypoints' position (or the origin) and an
    /// error in the log.
    engine::Vec3 GetRoutePosition(float dist) override;

    /// The loop length of the cache, 0 when there is none.
    float getTotalLengthOfCircuit() const;
    /// The child transforms in name order, rebuilt on every call.
    const std::vector<engine::Transform*>& Waypoints();
    void updatePointsList();
    /// Rebuilds the cache (and numPoints, Length) from the current waypoints; needs two.
    void CachePositionsAndDistances();
    /// Adds a copy of the marker template at `pt` as "Waypoint " + actualChildrenIndx, then
    /// rebuilds the cache.
    void addPointAtTheEndOfTheCircuit(engine::Vec3 pt);
    /// Removes the waypoint numbered minChildrenIndx (at the end of the frame; at once from the
    /// route), then rebuilds the cache. Logs an error when it is missing.
    void cleanOldestWaypoint();
    /// `number` with at least digitsNumber digits: 7 -> "007", 1234 -> "1234".
    std::string toStringOfXdigits(int number) const;
    float getLength() const { return Length; }
    void setLength(float l) { Length = l; }

    /// Cloned for each added waypoint.
    engine::Template waypointCircuitSinglePoint;
    WaypointList waypointList;
    int numPoints = 0;
    std::vector<engine::Vec3> points;
    std::vector<float> distances;
    /// Samples per loop for the nearest-point searches (about one per unit of length).
    float editorVisualisationSubsteps = 100.0f;
    int actualChildrenIndx = 2;
    int minChildrenIndx = 0;
    static constexpr int digitsNumber = 3;
    int p0n = 0;
    int p1n = 0;
    int p2n = 0;
    int p3n = 0;
    float i = 0.0f;
    engine::Vec3 P0{0.0f};
    engine::Vec3 P1{0.0f};
    engine::Vec3 P2{0.0f};
    engine::Vec3 P3{0.0f};

private:
    struct Segment {
        int p0n, p1n, p2n, p3n;
        float i;
    };
    /// The spline at `dist` (already wrapped) on the segment ending at waypoint `point`.
    engine::Vec3 evaluate(float dist, int point, Segment& segment) const;
    float nearestDistance(engine::Vec3 position);
    float Length = 0.0f;
    bool m_reportedNoCache = false;
};
