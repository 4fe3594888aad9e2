#pragma once
// A model built in code: its fixed shapes merged into one mesh (one draw call), and named
// parts where something moves (a wheel, a steering knuckle, a reel, an arm, a propeller, a
// farmer's limbs), each a mesh of its own about its pivot, hanging from the body or from
// another part.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/visual/mesh_builder.h"

namespace engine {

class Material;
class Object;
class World;

struct ModelPart {
    std::string name;
    /// The part it hangs from, by position in Model::parts (always an earlier one), or -1 for
    /// the body.
    int parent = -1;
    /// The pivot in the parent's frame.
    Vec3 position{0.0f};
    Quat rotation = quatIdentity();
    /// Null for a bare pivot (a steering knuckle that carries a wheel).
    std::shared_ptr<const Mesh> mesh;
    /// Below 1 for see-through parts (glass): drawn blended, after the solid ones.
    float opacity = 1.0f;
};

struct Model {
    std::string name;
    /// The fixed shapes; never null (empty when the model is all parts).
    std::shared_ptr<const Mesh> mesh;
    std::vector<ModelPart> parts;
    /// What the builder left out (ModelBuilder::errors()); empty for a sound model.
    std::vector<std::string> errors;

    /// Position of the part of that name in parts, or -1.
    int findPart(std::string_view partName) const;
    /// Triangles of the body and every part.
    std::size_t triangleCount() const;
};

/// Builds a Model: shapes of the body through body(), of each part through part(). A part's
/// shapes are placed in its own frame, whose origin is the pivot it turns about.
class ModelBuilder {
public:
    explicit ModelBuilder(std::string name);

    MeshBuilder& body() { return m_body; }
    /// Starts a part (names are unique within a model) hanging from `parent` (the body when
    /// empty; else a part added before), its pivot at `position` in the parent's frame. A
    /// repeated name or an unknown parent is an error in errors(); the shapes then go to a
    /// builder that is thrown away.
    MeshBuilder& part(std::string name, Vec3 position, std::string_view parent = {},
                      Quat rotation = quatIdentity());
    /// A part that does not move but is see-through (0 < opacity < 1), hanging from the body.
    MeshBuilder& seeThrough(std::string name, float opacity);
    /// The body's and the parts' errors, and the builder's own.
    std::vector<std::string> errors() const;
    Model build();

private:
    struct PendingPart {
        ModelPart part;
        MeshBuilder shapes;
    };
    std::string m_name;
    MeshBuilder m_body;
    std::vector<PendingPart> m_parts;
    MeshBuilder m_discard;
    std::vector<std::string> m_errors;
};

/// The model as objects under `parent` (a root object when null): an object named as the
/// model with a MeshRenderer of the body, and below it one object per part, named as the part
/// and placed at its pivot, with a MeshRenderer of its mesh (none for a bare pivot). Every
/// renderer gets `material` (null: the backend's white, under which the vertex colours show).
Object& instantiateModel(World& world, const Model& model, Object* parent = nullptr,
                         const std::shared_ptr<Material>& material = nullptr);

/// The object of the part `name` in the tree instantiateModel made under `root`, or null.
Object* findModelPart(Object& root, std::string_view name);

} // namespace engine
