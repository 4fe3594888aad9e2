#pragma once
// The navigation mesh of one world and its path queries.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace engine {

/// How the mesh is built: the agent it is made for and the resolution of the voxels it is
/// sampled with (world units, degrees). Scene settings.
struct NavMeshSettings {
    float agentRadius = 0.5f;    ///< clearance kept from walls and edges
    float agentHeight = 2.0f;    ///< headroom needed
    float agentClimb = 0.4f;     ///< highest step walked up
    float agentMaxSlope = 45.0f; ///< steepest walkable ground, degrees (0 to 90)
    float cellSize = 0.3f;       ///< voxel width
    float cellHeight = 0.2f;     ///< voxel height
};

namespace detail {
struct NavMeshData;
}

/// Reach it with world.service<NavigationWorld>(). The mesh covers the colliders marked
/// walkable (Collider::setNavigationWalkable) on active objects; every other enabled collider
/// that is neither a trigger nor part of a rigidbody is an obstacle cut out of it.
class NavigationWorld : public Service {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;

    /// Builds the mesh now. False with an error in the log when a setting is out of range (the
    /// previous mesh stays) or when there is nothing walkable (then there is no mesh).
    bool build(const NavMeshSettings& settings);
    /// Asks for a build with these settings at the next query or at the end of this frame's
    /// updates, once the scene being loaded has all its colliders.
    void requestBuild(const NavMeshSettings& settings);
    void clear();
    bool hasNavMesh() const;
    const NavMeshSettings& settings() const { return m_settings; }
    /// Polygons of the mesh, for diagnostics.
    int polygonCount() const;

    /// A path over the mesh from the point nearest `start` to the point nearest `end` (each
    /// within the agent's reach of the mesh): its corners, both ends included. False with no
    /// corners when either point is off the mesh or the end cannot be reached (a path that
    /// only comes close to the end is not a path).
    bool calculatePath(Vec3 start, Vec3 end, std::vector<Vec3>& corners);
    /// The point of the mesh nearest `point` within `maxDistance` (world units).
    bool samplePosition(Vec3 point, float maxDistance, Vec3& onMesh);

    void frameUpdate() override;

private:
    bool buildPending();
    NavMeshSettings m_settings;
    NavMeshSettings m_requested;
    bool m_pending = false;
    std::unique_ptr<detail::NavMeshData> m_mesh;
};

} // namespace engine
