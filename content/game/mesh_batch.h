#pragma once
// Static scenery merged into one mesh per material, so that a field of plants, a row of
// trees or a map's roads cost one draw each instead of one per piece.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/visual/mesh.h"

namespace engine {
class Material;
class Object;
} // namespace engine

namespace content {

/// Placement of a piece: position, rotation, then scale (applied first).
engine::Mat4 placement(engine::Vec3 position, engine::Quat rotation = engine::quatIdentity(),
                       engine::Vec3 scale = engine::Vec3(1.0f));

class MeshBatch {
public:
    /// Adds the primitive, placed by `transform` (in the frame of the object that build() fills).
    void add(engine::PrimitiveType type, const std::shared_ptr<engine::Material>& material,
             const engine::Mat4& transform);
    void add(engine::PrimitiveType type, const std::shared_ptr<engine::Material>& material,
             engine::Vec3 position, engine::Vec3 scale, engine::Quat rotation = engine::quatIdentity()) {
        add(type, material, placement(position, rotation, scale));
    }
    bool empty() const { return m_parts.empty(); }
    /// Triangles added so far.
    std::size_t triangleCount() const;

    /// A child of `parent` per material (named `name`, then the material's name after the first)
    /// whose MeshRenderer draws that material's pieces. The batch is left empty.
    void build(engine::Object& parent, const std::string& name);

private:
    struct Part {
        std::shared_ptr<engine::Material> material;
        engine::Mesh mesh;
    };
    Part& partFor(const std::shared_ptr<engine::Material>& material);
    std::vector<Part> m_parts;
};

} // namespace content
