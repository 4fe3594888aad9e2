#pragma once
// Scenery that never moves drawn in few calls: the meshes below a root merged into one mesh
// per material, layer and patch of ground.
#include <cstddef>

namespace engine {

class Object;

struct StaticBatching {
    /// Renderers merged into batches.
    std::size_t merged = 0;
    /// Batches made.
    std::size_t batches = 0;
};

/// Merges the meshes of the active, enabled mesh renderers below `root` (root's own
/// included) that share a material, a layer and whether they cast shadows, and whose centres
/// lie in the same square of `cellSize` world units on the ground, into one mesh each, drawn by
/// new objects "Static Batch <n>" under `root` (which carry the batch along if root moves).
/// Where members have a far look (MeshRenderer::setFarMesh), the batch has one too, made of
/// theirs (and the others' meshes), from the largest of their distances.
/// The merged renderers are disabled: moving, hiding or recolouring one of those objects later
/// no longer shows. Keep objects that game code moves or hides out from under `root`.
/// A cell size that is not above 0 puts everything in one cell.
StaticBatching combineStaticMeshes(Object& root, float cellSize = 48.0f);

} // namespace engine
