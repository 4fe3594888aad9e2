/*
 * Keeps one navigation mesh for a world and answers path and nearest-point queries on it. A build
 * runs at once or is left pending, and a pending one is run by the next query or frame update,
 * whichever comes first. Building checks the settings, gathers the colliders' triangles and
 * replaces the mesh. The settings kept from that build also decide how far off the mesh the ends
 * of a path may lie.
 */
#include "platform/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <DetourCommon.h>

#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace engine {

namespace {

// A route with more polygons than this is cut short by Detour, so its last polygon is not the
// end's and calculatePath returns false.
constexpr int kMaxPathPolygons = 4096;
constexpr int kMaxCorners = 1024;

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why the settings cannot make a mesh, or empty.
std::string settingsFault(const NavMeshSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    auto notNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    if (!positive(s.cellSize) || !positive(s.cellHeight))
        return "the cell size and height must be positive";
    if (!notNegative(s.agentRadius) || !positive(s.agentHeight) || !notNegative(s.agentClimb))
        return "the agent's height must be positive and its radius and climb not negative";
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope <= 90.0f))
        return "the agent's maximum slope must be 0 to 90 degrees";
    if (s.cellSize < 0.01f || s.cellHeight < 0.01f)
        return "cells below 0.01 units make too many voxels";
    return {};
}

} // namespace

NavigationWorld::NavigationWorld(World& world) : Service(world) {}

NavigationWorld::~NavigationWorld() = default;

bool NavigationWorld::build(const NavMeshSettings& settings) {
    // Cleared before the check, so a request with bad settings is reported once and not again on
    // every frame.
    m_pending = false;
    if (const std::string fault = settingsFault(settings); !fault.empty()) {
        world().log().error("Navigation mesh not built: " + fault + "; the previous mesh stays");
        return false;
    }
    // Stored only after the check: a refused call leaves both the old mesh and the settings it was
    // built with.
    m_settings = settings;
    detail::NavGeometry geometry;
    detail::collectGeometry(world(), geometry);
    std::string error;
    // The old mesh is released here even when the result is null, so a failed build leaves no
    // mesh.
    m_mesh = detail::buildNavMesh(geometry, settings, error);
    if (!m_mesh) {
        world().log().error("Navigation mesh not built: " + error);
        return false;
    }
    return true;
}

void NavigationWorld::requestBuild(const NavMeshSettings& settings) {
    // A later request replaces an earlier one that has not run yet; only the last settings are
    // built.
    m_requested = settings;
    m_pending = true;
}

void NavigationWorld::clear() {
    // Without this, a request still waiting would bring the mesh back at the next query or frame
    // update.
    m_pending = false;
    m_mesh.reset();
}

bool NavigationWorld::hasNavMesh() const {
    return m_mesh != nullptr;
}

int NavigationWorld::polygonCount() const {
    return m_mesh ? m_mesh->polygons : 0;
}

void NavigationWorld::frameUpdate() {
    buildPending();
}

bool NavigationWorld::buildPending() {
    if (m_pending)
        build(m_requested);
    // Tells whether a mesh exists, not whether the build worked: after refused settings the
    // previous mesh still serves queries.
    return m_mesh != nullptr;
}

bool NavigationWorld::calculatePath(Vec3 start, Vec3 end, std::vector<Vec3>& corners) {
    corners.clear();
    if (!finite(start) || !finite(end)) {
        world().log().error("Path query refused: its start or end is not a finite point");
        return false;
    }
    if (!buildPending())
        return false;
    dtNavMeshQuery& query = *m_mesh->query;
    // The reach below is measured from the point to each side. With the default settings it is
    // max(1.0, 0.6) = 1.0 sideways and max(2.0, 2.0) = 2.0 up and down.
    dtQueryFilter filter; // every area, every polygon flagged walkable
    // Points may lie a little off the surface (a ground object's centre, a marker above it).
    const float reach[3] = {std::max(2.0f * m_settings.agentRadius, 2.0f * m_settings.cellSize),
                            std::max(m_settings.agentHeight, 2.0f),
                            std::max(2.0f * m_settings.agentRadius, 2.0f * m_settings.cellSize)};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float startPoint[3];
    float endPoint[3];
    const float from[3] = {start.x, start.y, start.z};
    const float to[3] = {end.x, end.y, end.z};
    // A successful search can still find nothing: the reference then stays 0.
    if (dtStatusFailed(query.findNearestPoly(from, reach, &filter, &startRef, startPoint)) || startRef == 0)
        return false;
    if (dtStatusFailed(query.findNearestPoly(to, reach, &filter, &endRef, endPoint)) || endRef == 0)
        return false;
    std::vector<dtPolyRef> polygons(kMaxPathPolygons);
    int count = 0;
    const dtStatus status = query.findPath(startRef, endRef, startPoint, endPoint, &filter, polygons.data(),
                                           &count, kMaxPathPolygons);
    // Detour answers an unreachable end with the way to the polygon nearest it.
    if (dtStatusFailed(status) || (status & DT_PARTIAL_RESULT) != 0 || count == 0 ||
        polygons[count - 1] != endRef)
        return false;
    std::vector<float> straight(kMaxCorners * 3);
    int cornerCount = 0;
    // Pulls the polygon chain tight into its turning points; the two null arguments decline the
    // optional per-corner flags and polygon references.
    if (dtStatusFailed(query.findStraightPath(startPoint, endPoint, polygons.data(), count, straight.data(),
                                              nullptr, nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return true;
}

bool NavigationWorld::samplePosition(Vec3 point, float maxDistance, Vec3& onMesh) {
    if (!finite(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f || !buildPending())
        return false;
    dtQueryFilter filter;
    const float reach[3] = {maxDistance, maxDistance, maxDistance};
    const float at[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m_mesh->query->findNearestPoly(at, reach, &filter, &ref, nearest)) || ref == 0)
        return false;
    const Vec3 found{nearest[0], nearest[1], nearest[2]};
    // The search covers a box, whose corners lie about 1.73 times maxDistance away, so a hit there
    // must still pass the true distance. onMesh is written only on success.
    if (glm::length(found - point) > maxDistance)
        return false;
    onMesh = found;
    return true;
}

} // namespace engine
