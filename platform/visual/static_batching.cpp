/*
 * Merges scenery under a root to save draw calls. It gathers the eligible renderers, sorts them
 * into groups that can share one draw, then builds one mesh and one new child object per group and
 * switches the originals off. Gathering finishes before any batch is created, so a run never picks
 * up its own output.
 */
#include "platform/visual/static_batching.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/world.h"
#include "platform/visual/mesh_builder.h"
#include "platform/visual/mesh_renderer.h"

namespace engine {

namespace {

// Materials compare by address, so two equal but separate materials end up in separate batches.
struct BatchKey {
    const Material* material;
    int layer;
    bool castShadows;
    long cellX;
    long cellZ;
    friend bool operator<(const BatchKey& a, const BatchKey& b) {
        return std::tie(a.material, a.layer, a.castShadows, a.cellX, a.cellZ) <
               std::tie(b.material, b.layer, b.castShadows, b.cellX, b.cellZ);
    }
};

// An inactive object cuts off its whole subtree, while a disabled renderer leaves out only itself.
void collect(Object& o, std::vector<MeshRenderer*>& out) {
    if (!o.activeSelf())
        return;
    for (MeshRenderer* r : o.getComponents<MeshRenderer>())
        if (r->enabled() && !r->mesh()->indices.empty())
            out.push_back(r);
    for (Transform* child : o.transform().children())
        collect(child->object(), out);
}

} // namespace

StaticBatching combineStaticMeshes(Object& root, float cellSize) {
    std::vector<MeshRenderer*> renderers;
    collect(root, renderers);
    // Batches hang below the root, so vertices go from member space to world space and then into
    // the root's frame.
    const Mat4 toRoot = glm::inverse(root.transform().localToWorldMatrix());
    struct Group {
        std::shared_ptr<Material> material;
        int layer = 0;
        bool castShadows = true;
        std::vector<MeshRenderer*> members;
    };
    std::map<BatchKey, Group> groups;
    const bool cells = std::isfinite(cellSize) && cellSize > 0.0f;
    for (MeshRenderer* r : renderers) {
        // This is the object's position, not the middle of its mesh, so a large mesh may reach
        // into neighbouring cells.
        const Vec3 centre = r->transform().position();
        // Rounding down keeps cells equal in size across zero: with 48 units, x = 10 falls in cell
        // 0 and x = -10 in cell -1, where truncation would put both in 0.
        const long cx = cells ? static_cast<long>(std::floor(centre.x / cellSize)) : 0;
        const long cz = cells ? static_cast<long>(std::floor(centre.z / cellSize)) : 0;
        const BatchKey key{r->sharedMaterial().get(), r->object().layer(), r->castShadows(), cx, cz};
        Group& g = groups[key];
        g.material = r->sharedMaterial();
        g.layer = r->object().layer();
        g.castShadows = r->castShadows();
        g.members.push_back(r);
    }
    StaticBatching result;
    World& world = root.world();
    for (auto& [key, group] : groups) {
        // A lone renderer stays enabled, draws as before and is not counted.
        if (group.members.size() < 2)
            continue; // nothing to gain
        MeshBuilder merged("Static Batch " + std::to_string(result.batches));
        for (MeshRenderer* r : group.members)
            merged.append(*r->mesh(), toRoot * r->transform().localToWorldMatrix());
        Object& batch = world.createObject("Static Batch " + std::to_string(result.batches), &root);
        batch.setLayer(group.layer);
        auto& renderer = batch.addComponent<MeshRenderer>();
        renderer.setMesh(merged.build());
        renderer.setSharedMaterial(group.material);
        renderer.setCastShadows(group.castShadows);
        // The far look of the batch: each member's own far look (or its mesh, where it has
        // none), from as far as the member that keeps its detail the longest.
        float farDistance = 0.0f;
        for (MeshRenderer* r : group.members)
            if (r->farMesh() != nullptr)
                farDistance = std::max(farDistance, r->farDistance());
        // Zero means that no member supplied a usable far look. With distances of 30 and 50 and a
        // third member without one, the batch switches at 50 and uses the third's full mesh.
        if (farDistance > 0.0f) {
            MeshBuilder far("Static Batch " + std::to_string(result.batches) + " far");
            for (MeshRenderer* r : group.members)
                far.append(r->farMesh() != nullptr ? *r->farMesh() : *r->mesh(),
                           toRoot * r->transform().localToWorldMatrix());
            renderer.setFarMesh(far.build(), farDistance);
        }
        // Without this the members would be drawn twice, once alone and once in the batch.
        for (MeshRenderer* r : group.members)
            r->setEnabled(false);
        result.merged += group.members.size();
        ++result.batches;
    }
    return result;
}

} // namespace engine
