#include "sim/waypoint_circuit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {
// Floored modulo into [0, length], as a looping distance.
float repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

engine::Vec3 catmullRom(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float i) {
    const float i2 = i * i;
    const float i3 = i2 * i;
    return 0.5f * (2.0f * p1 + (p2 - p0) * i + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * i2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * i3);
}
} // namespace

bool WaypointCircuit::TransformNameComparer::operator()(const engine::Transform* a,
                                                        const engine::Transform* b) const {
    return a->object().name() < b->object().name();
}

void WaypointCircuit::awake() {
    waypointList.circuit = engine::Ref<WaypointCircuit>(this);
    updatePointsList();
    if (waypointList.items.size() >= 2)
        CachePositionsAndDistances();
}

void WaypointCircuit::updatePointsList() {
    waypointList.items.clear();
    // A waypoint removed this frame still exists until the frame ends, but is no longer
    // part of the route.
    for (engine::Transform* child : transform().children())
        if (!child->object().pendingRemoval())
            waypointList.items.push_back(child);
    std::sort(waypointList.items.begin(), waypointList.items.end(), TransformNameComparer{});
}

const std::vector<engine::Transform*>& WaypointCircuit::Waypoints() {
    updatePointsList();
    return waypointList.items;
}

void WaypointCircuit::CachePositionsAndDistances() {
    updatePointsList();
    const std::vector<engine::Transform*>& w = waypointList.items;
    const int n = static_cast<int>(w.size());
    if (n < 2) {
        // Too few points for a loop: no cache, so that nothing follows points that are gone.
        points.clear();
        distances.clear();
        numPoints = 0;
        Length = 0.0f;
        return;
    }
    points.assign(static_cast<std::size_t>(n) + 1, engine::Vec3(0.0f));
    distances.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    float acc = 0.0f;
    for (int k = 0; k <= n; ++k) {
        const engine::Vec3 t1 = w[static_cast<std::size_t>(k % n)]->position();
        const engine::Vec3 t2 = w[static_cast<std::size_t>((k + 1) % n)]->position();
        points[static_cast<std::size_t>(k)] = t1;
        distances[static_cast<std::size_t>(k)] = acc;
        acc += glm::length(t1 - t2);
    }
    editorVisualisationSubsteps = std::floor(distances.back());
    numPoints = n;
    Length = distances.back();
    m_reportedNoCache = false;
}

float WaypointCircuit::getTotalLengthOfCircuit() const {
    return distances.empty() ? 0.0f : distances.back();
}

engine::Vec3 WaypointCircuit::GetRoutePosition(float dist) {
    if (numPoints < 2 || distances.size() != static_cast<std::size_t>(numPoints) + 1)
        CachePositionsAndDistances();
    if (numPoints < 2) {
        if (!m_reportedNoCache) {
            m_reportedNoCache = true;
            world().log().error("WaypointCircuit \"" + object().path() +
                                "\" needs at least two waypoints to make a route");
        }
        return waypointList.items.empty() ? transform().position() : waypointList.items.front()->position();
    }
    if (Length == 0.0f)
        Length = distances.back();
    dist = repeat(dist, Length);
    int point = 0;
    while (point < numPoints && distances[static_cast<std::size_t>(point)] < dist)
        ++point;
    Segment seg{};
    const engine::Vec3 p = evaluate(dist, point, seg);
    p0n = seg.p0n;
    p1n = seg.p1n;
    p2n = seg.p2n;
    p3n = seg.p3n;
    i = seg.i;
    P0 = points[static_cast<std::size_t>(p0n)];
    P1 = points[static_cast<std::size_t>(p1n)];
    P2 = points[static_cast<std::size_t>(p2n)];
    P3 = points[static_cast<std::size_t>(p3n)];
    return p;
}

engine::Vec3 WaypointCircuit::evaluate(float dist, int point, Segment& seg) const {
    // point lies in [0, numPoints] and numPoints >= 2, so each index wraps at most once: the
    // nearest-point searches evaluate hundreds of samples, and integer division is not cheap.
    const int n = numPoints;
    seg.p1n = point - 1 < 0 ? point - 1 + n : point - 1;
    const float a = distances[static_cast<std::size_t>(seg.p1n)];
    const float b = distances[static_cast<std::size_t>(point)];
    seg.i = a == b ? 0.0f : std::clamp((dist - a) / (b - a), 0.0f, 1.0f);
    seg.p0n = point - 2 < 0 ? point - 2 + n : point - 2;
    seg.p3n = point + 1 >= n ? point + 1 - n : point + 1;
    seg.p2n = point == n ? 0 : point;
    return catmullRom(points[static_cast<std::size_t>(seg.p0n)], points[static_cast<std::size_t>(seg.p1n)],
                      points[static_cast<std::size_t>(seg.p2n)], points[static_cast<std::size_t>(seg.p3n)],
                      seg.i);
}

Waypoint::RoutePoint WaypointCircuit::GetRoutePoint(float dist) {
    const engine::Vec3 p1 = GetRoutePosition(dist);
    const engine::Vec3 p2 = GetRoutePosition(dist + 0.1f);
    return {p1, engine::normalizedOrZero(p2 - p1)};
}

void WaypointCircuit::buildSamples() {
    m_samples.clear();
    m_sampleStep = 0.0f;
    m_farApart = 0.0f;
    m_hints.fill(-1);
    m_samplesFor = {Length, numPoints, distances.empty() ? 0.0f : distances.back()};
    if (Length <= 0.0f || numPoints < 2)
        return;
    const float s = Length / editorVisualisationSubsteps;
    m_sampleStep = s;
    // The samples run forwards along the loop, so the segment search carries on from the
    // last sample instead of starting again; each sample is the same as GetRoutePosition(d + 1).
    int point = 0;
    float lastDist = 0.0f;
    // d = k * s rather than a running sum: a sum stops growing once s is below the float
    // resolution of d, and the loop would never end.
    for (int k = 0;; ++k) {
        const float d = static_cast<float>(k) * s;
        if (!(d < Length))
            break;
        const float dist = repeat(d + 1.0f, Length);
        if (dist < lastDist)
            point = 0;
        lastDist = dist;
        while (point < numPoints && distances[static_cast<std::size_t>(point)] < dist)
            ++point;
        Segment seg{};
        m_samples.push_back({d, evaluate(dist, point, seg)});
    }
    // How close the loop comes to itself between samples more than kApart apart along it. A
    // point nearer than half of that to a sample k is nearer to k than to any sample more than
    // kApart from k. Loops too long for the pairs to be counted are always searched whole.
    const int n = static_cast<int>(m_samples.size());
    if (n > 2 * kWindow + 1 && n <= kMostWindowedSamples) {
        float closest = INFINITY;
        for (int a = 0; a < n; ++a)
            for (int b = a + kApart + 1; b < n; ++b) {
                if (n - (b - a) <= kApart)
                    break; // that near the other way round the loop
                closest = std::min(closest, glm::length(m_samples[static_cast<std::size_t>(a)].position -
                                                        m_samples[static_cast<std::size_t>(b)].position));
            }
        m_farApart = closest;
    }
}

float WaypointCircuit::nearestDistance(engine::Vec3 position, int hintSlot) {
    if (Length <= 0.0f || numPoints < 2)
        return 0.0f;
    const SampleKey key{Length, numPoints, distances.back()};
    if (!(key == m_samplesFor))
        buildSamples();
    const int n = static_cast<int>(m_samples.size());
    if (n == 0)
        return 0.0f;
    auto distanceTo = [&](int k) {
        return glm::length(position - m_samples[static_cast<std::size_t>(k)].position);
    };
    // The first of the nearest samples, as a walk from d = 0 finds it.
    int best = -1;
    float bestDistance = INFINITY;
    auto consider = [&](int k) {
        const float m = distanceTo(k);
        if (m < bestDistance || (m == bestDistance && k < best)) {
            bestDistance = m;
            best = k;
        }
    };
    int& hint = m_hints[static_cast<std::size_t>(hintSlot)];
    if (hint >= 0 && hint < n && m_farApart > 0.0f) {
        // Near the last answer first. The window's best k holds for the whole loop when it lies
        // far enough inside the window that every sample outside is more than kApart from k,
        // and the point is closer to k than half the loop's distance from itself that far.
        int bestOffset = 0;
        for (int j = -kWindow; j <= kWindow; ++j) {
            const int k = ((hint + j) % n + n) % n;
            const int before = best;
            consider(k);
            if (best != before)
                bestOffset = j;
        }
        if (std::abs(bestOffset) < kWindow - kApart && bestDistance < 0.5f * m_farApart) {
            hint = best;
            return m_samples[static_cast<std::size_t>(best)].d;
        }
        best = -1;
        bestDistance = INFINITY;
    }
    // The drone has strayed (or there is no answer to start from): the whole loop.
    for (int k = 0; k < n; ++k) {
        const float m = distanceTo(k);
        if (m < bestDistance) {
            bestDistance = m;
            best = k;
        }
    }
    hint = best;
    return m_samples[static_cast<std::size_t>(best)].d;
}

float WaypointCircuit::getNearestPointTo(engine::Vec3 position) {
    Length = getTotalLengthOfCircuit();
    return nearestDistance(position, 2);
}

std::vector<engine::Vec3> WaypointCircuit::pointsBetween(engine::Vec3 pt1, engine::Vec3 pt2, int nPoints) {
    std::vector<engine::Vec3> out;
    pointsBetween(pt1, pt2, nPoints, out);
    return out;
}

void WaypointCircuit::pointsBetween(engine::Vec3 pt1, engine::Vec3 pt2, int nPoints,
                                    std::vector<engine::Vec3>& out) {
    out.clear();
    if (nPoints <= 0)
        return;
    Length = getTotalLengthOfCircuit();
    const float b1 = nearestDistance(pt1, 0);
    const float b2 = nearestDistance(pt2, 1);
    // Always forwards along the loop.
    const float end = b2 > b1 ? b2 : b2 + Length;
    const float step = (end - b1) / static_cast<float>(nPoints);
    for (int k = 1; k <= nPoints + 2; ++k)
        out.push_back(GetRoutePosition(std::fmod(b1 + static_cast<float>(k) * step, Length)));
}

void WaypointCircuit::addPointAtTheEndOfTheCircuit(engine::Vec3 pt) {
    engine::Object* marker = nullptr;
    if (waypointCircuitSinglePoint.empty()) {
        world().log().error("WaypointCircuit \"" + object().path() +
                            "\" has no waypoint marker template; adding a bare waypoint");
        marker = &world().createObject();
        marker->transform().setPosition(pt);
    } else {
        marker = &waypointCircuitSinglePoint.instantiate(world(), pt, engine::quatIdentity());
    }
    marker->setName("Waypoint " + toStringOfXdigits(actualChildrenIndx));
    ++actualChildrenIndx;
    marker->transform().setParent(&transform(), true);
    CachePositionsAndDistances();
}

void WaypointCircuit::cleanOldestWaypoint() {
    const std::string name = "Waypoint " + toStringOfXdigits(minChildrenIndx);
    engine::Transform* found = nullptr;
    for (engine::Transform* child : transform().children())
        if (!child->object().pendingRemoval() && child->object().name() == name) {
            found = child;
            break;
        }
    // The count moves on even when the waypoint is gone, so that the window keeps sliding.
    ++minChildrenIndx;
    if (found == nullptr) {
        world().log().error("WaypointCircuit \"" + object().path() + "\" has no waypoint \"" + name +
                            "\" to remove");
        return;
    }
    world().destroy(found->object());
    CachePositionsAndDistances();
}

std::string WaypointCircuit::toStringOfXdigits(int number) const {
    std::string out;
    for (int k = digitsNumber - 1; k >= 0; --k) {
        int p = 1;
        for (int j = 0; j < k; ++j)
            p *= 10;
        const int digit = number / p;
        out += std::to_string(digit);
        number -= digit * p;
    }
    return out;
}
