#pragma once
#include <memory>
#include <vector>

#include "platform/visual/mesh.h"
#include "platform/visual/renderer.h"

namespace engine {

/// Draws a mesh with its materials: a primitive shape (a cube unless told otherwise) or a
/// mesh of its own.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : MeshRenderer(PrimitiveType::Cube) {}
    explicit MeshRenderer(PrimitiveType type);

    /// The primitive drawn while the renderer has no mesh of its own.
    PrimitiveType primitive() const { return m_primitive; }
    /// Draws that primitive from now on (dropping a mesh of its own). A value outside the
    /// enumeration is refused with an error in the log.
    void setPrimitive(PrimitiveType type);

    /// Draws these triangles (object frame; three indices per triangle) with computed normals.
    /// Data that does not fit together is refused with an error in the log, keeping the mesh.
    bool setMesh(std::vector<Vec3> vertices, const std::vector<int>& indices);
    /// Draws a prepared mesh; null goes back to the primitive. A mesh whose arrays do not fit
    /// together is refused with an error in the log.
    bool setMesh(std::shared_ptr<const Mesh> mesh);
    bool hasOwnMesh() const { return m_ownMesh != nullptr; }
    /// What is drawn: the own mesh, or the shared primitive; never null.
    const std::shared_ptr<const Mesh>& mesh() const {
        return m_ownMesh != nullptr ? m_ownMesh : m_primitiveMesh;
    }

    /// A simpler look for far away: drawn instead of the mesh by a camera at least `distance`
    /// world units from the renderer's world box (see lodDistance in view_culling.h). Null
    /// drops it. A mesh whose arrays do not fit together, or a distance that is not a finite
    /// number above 0, is refused with an error in the log, keeping the far look there was.
    bool setFarMesh(std::shared_ptr<const Mesh> mesh, float distance);
    /// Null when there is none.
    const std::shared_ptr<const Mesh>& farMesh() const { return m_farMesh; }
    float farDistance() const { return m_farDistance; }
    /// What a camera `distance` world units from the box draws: the far mesh past its
    /// distance, else mesh().
    const std::shared_ptr<const Mesh>& meshAt(float distance) const {
        return m_farMesh != nullptr && distance >= m_farDistance ? m_farMesh : mesh();
    }

    /// The world-frame box around the mesh as placed now.
    void worldBounds(Vec3& min, Vec3& max) const;

private:
    PrimitiveType m_primitive;
    std::shared_ptr<const Mesh> m_primitiveMesh;
    std::shared_ptr<const Mesh> m_ownMesh;
    std::shared_ptr<const Mesh> m_farMesh;
    float m_farDistance = 0.0f;
};

} // namespace engine
