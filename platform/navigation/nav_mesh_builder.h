#pragma once
// Internal: gathering the scene's triangles and building a tiled Detour mesh from them.
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/navigation_world.h"

namespace engine {
class World;
}

namespace engine::detail {

/// World-space triangles: the walkable ground and the obstacles cut out of it.
struct NavGeometry {
    std::vector<float> vertices; // x, y, z
    std::vector<int> triangles;  // three vertex indices each
    std::vector<bool> walkable;  // per triangle: from a walkable collider
    bool hasWalkable = false;
};

/// Every enabled, non-trigger collider of the active objects: walkable ones, and obstacles
/// (those not moving with a rigidbody).
void collectGeometry(World& world, NavGeometry& out);

struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    int polygons = 0;
};

/// The mesh, or null with `error` set when nothing walkable remains or Recast fails.
std::unique_ptr<NavMeshData> buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                                          std::string& error);

} // namespace engine::detail
