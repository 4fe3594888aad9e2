#pragma once
// A closed route through the circuit's child objects ("Waypoint 000", "Waypoint 001", ...,
// in name order), evaluated as a uniform Catmull-Rom spline over a cache of the waypoints'
// positions and the path lengths along straight segments between them.
#include <array>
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
    /// The route distance d of the nearest sample to `position` (the first of equals, walking
    /// from d = 0), each sample taken one unit ahead of its d. `hintSlot` (0 to 2) keeps the
    /// last answer of one kind of query, which the next one searches around first.
    float nearestDistance(engine::Vec3 position, int hintSlot);
    /// The samples of the nearest-point searches for the current cache.
    void buildSamples();

    struct Sample {
        float d;
        engine::Vec3 position;
    };
    struct SampleKey {
        float length = -1.0f;
        int points = 0;
        float total = 0.0f;
        friend bool operator==(const SampleKey&, const SampleKey&) = default;
    };
    /// Half the window of samples searched around the last answer.
    static constexpr int kWindow = 12;
    /// Samples this far apart along the loop or less count as near each other.
    static constexpr int kApart = 5;
    /// Loops with more samples are searched whole (their self-distance is not counted).
    static constexpr int kMostWindowedSamples = 4000;
    std::vector<Sample> m_samples;
    SampleKey m_samplesFor;
    float m_sampleStep = 0.0f;
    /// The least distance between two samples more than kApart apart along the loop.
    float m_farApart = 0.0f;
    std::array<int, 3> m_hints{-1, -1, -1};
    float Length = 0.0f;
    bool m_reportedNoCache = false;
};
