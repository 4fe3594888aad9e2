/*
 * Collects primitives as transformed copies in one growing mesh per material, then turns each mesh
 * into a child object with a renderer. Call add() as often as needed, then build() once, which
 * empties the batch for reuse.
 */
#include "content/game/mesh_batch.h"

#include <cassert>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"

namespace content {

engine::Mat4 placement(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale) {
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

// Materials are matched by pointer, so equal but separate ones get separate meshes. The reference
// lasts only until the next new part, which may move the vector's storage.
MeshBatch::Part& MeshBatch::partFor(const std::shared_ptr<engine::Material>& material) {
    for (Part& p : m_parts)
        if (p.material == material)
            return p;
    m_parts.push_back({material, {}});
    return m_parts.back();
}

void MeshBatch::add(engine::PrimitiveType type, const std::shared_ptr<engine::Material>& material,
                    const engine::Mat4& transform) {
    const std::shared_ptr<const engine::Mesh> source = engine::primitiveMesh(type);
    assert(source != nullptr && "a primitive type of the enumeration");
    engine::Mesh& mesh = partFor(material).mesh;
    // Taken before the vertices are appended: the source's indices start at 0 and must be shifted
    // past those already merged.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Keeps normals perpendicular under uneven scale: with scale (2, 1, 1), normal (1, 1, 0)
    // becomes (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    for (std::size_t i = 0; i < source->vertices.size(); ++i) {
        mesh.vertices.push_back(engine::Vec3(transform * engine::Vec4(source->vertices[i], 1.0f)));
        const engine::Vec3 n = normalMatrix * source->normals[i];
        const float length = glm::length(n);
        mesh.normals.push_back(length > 0.0f ? n / length : engine::axis::up);
    }
    // A mirroring placement turns the faces inside out; keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i + 2 < source->indices.size(); i += 3) {
        mesh.indices.push_back(base + source->indices[i]);
        // Swapping the last two corners reverses the winding: 0, 1, 2 becomes 0, 2, 1.
        mesh.indices.push_back(base + source->indices[mirrored ? i + 2 : i + 1]);
        mesh.indices.push_back(base + source->indices[mirrored ? i + 1 : i + 2]);
    }
}

std::size_t MeshBatch::triangleCount() const {
    std::size_t n = 0;
    for (const Part& p : m_parts)
        n += p.mesh.triangleCount();
    return n;
}

void MeshBatch::build(engine::Object& parent, const std::string& name) {
    bool first = true;
    for (Part& p : m_parts) {
        engine::Object& o = parent.world().createObject(
            first ? name : name + " " + (p.material != nullptr ? p.material->name() : "Default"), &parent);
        first = false;
        // Name and bounds are set first, since the mesh is then moved into a const, shared one.
        p.mesh.name = o.name();
        p.mesh.recalculateBounds();
        auto& renderer = o.addComponent<engine::MeshRenderer>();
        renderer.setMesh(std::make_shared<const engine::Mesh>(std::move(p.mesh)));
        renderer.setSharedMaterial(p.material);
    }
    m_parts.clear();
}

} // namespace content
