/*
 * Chooses which mesh a renderer draws and measures its box in the world. Meshes from callers are
 * checked before they replace anything, so a refusal logs an error and leaves the earlier state as
 * it was. An own mesh hides the primitive, and clearing it brings the primitive back through
 * mesh(). The far mesh is kept apart from both.
 */
#include "platform/visual/mesh_renderer.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/world.h"

namespace engine {

// An unknown type becomes a cube here without a log entry, so the primitive's mesh is looked up
// for a valid shape only.
MeshRenderer::MeshRenderer(PrimitiveType type)
    : m_primitive(isPrimitiveType(type) ? type : PrimitiveType::Cube),
      m_primitiveMesh(primitiveMesh(m_primitive)) {}

void MeshRenderer::setPrimitive(PrimitiveType type) {
    if (!isPrimitiveType(type)) {
        world().log().error("Mesh renderer on " + object().path() + ": primitive " +
                            std::to_string(static_cast<int>(type)) + " refused: no such shape");
        return;
    }
    m_primitive = type;
    m_primitiveMesh = primitiveMesh(type);
    m_ownMesh.reset();
}

bool MeshRenderer::setMesh(std::vector<Vec3> vertices, const std::vector<int>& indices) {
    std::string error;
    auto mesh = makeMesh(object().name(), std::move(vertices), indices, error);
    if (mesh == nullptr) {
        world().log().error("Mesh renderer on " + object().path() + ": mesh refused: " + error);
        return false;
    }
    m_ownMesh = std::move(mesh);
    return true;
}

bool MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    if (mesh != nullptr) {
        if (const std::string error = mesh->validate(); !error.empty()) {
            world().log().error("Mesh renderer on " + object().path() + ": mesh \"" + mesh->name +
                                "\" refused: " + error);
            return false;
        }
    }
    // Null skips validation and lands here, clearing the own mesh so that mesh() returns the
    // primitive again.
    m_ownMesh = std::move(mesh);
    return true;
}

bool MeshRenderer::setFarMesh(std::shared_ptr<const Mesh> mesh, float distance) {
    if (mesh == nullptr) {
        m_farMesh.reset();
        return true;
    }
    std::string error = mesh->validate();
    // The negated test also refuses NaN and infinity; a mesh error found first is kept.
    if (error.empty() && !(std::isfinite(distance) && distance > 0.0f))
        error = "its distance " + std::to_string(distance) + " is not a finite number above 0";
    if (!error.empty()) {
        world().log().error("Mesh renderer on " + object().path() + ": far mesh \"" + mesh->name +
                            "\" refused: " + error);
        return false;
    }
    m_farMesh = std::move(mesh);
    m_farDistance = distance;
    return true;
}

void MeshRenderer::worldBounds(Vec3& min, Vec3& max) const {
    const Mesh& m = *mesh();
    const Mat4 toWorld = transform().localToWorldMatrix();
    min = Vec3(std::numeric_limits<float>::max());
    max = Vec3(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner pick the maximum on x, y and z: corner 5 (binary 101) takes
        // max x, min y, max z. Under rotation the result encloses the turned box, so it can be
        // larger than the mesh itself.
        const Vec3 local((corner & 1) != 0 ? m.boundsMax.x : m.boundsMin.x,
                         (corner & 2) != 0 ? m.boundsMax.y : m.boundsMin.y,
                         (corner & 4) != 0 ? m.boundsMax.z : m.boundsMin.z);
        const Vec3 p = Vec3(toWorld * Vec4(local, 1.0f));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

} // namespace engine
