/*
 * Assembles a model from a body and named parts, then turns it into a tree of objects in a world.
 * ModelBuilder gathers shapes in one mesh builder per part, and build() turns these into meshes
 * while keeping the parts' order. That order matters, because parents are stored as indices and
 * instantiateModel resolves them against the objects it has already made. Rejected parts leave an
 * error and hand back a discard builder, so chained shape calls still have a target.
 */
#include "platform/visual/model.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/resources.h"

namespace engine {

int Model::findPart(std::string_view partName) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == partName)
            return static_cast<int>(i);
    return -1;
}

std::size_t Model::triangleCount() const {
    std::size_t n = mesh != nullptr ? mesh->triangleCount() : 0;
    for (const ModelPart& p : parts)
        if (p.mesh != nullptr)
            n += p.mesh->triangleCount();
    return n;
}

// The name is copied before it is moved: m_name is declared ahead of m_body, so it is initialised
// first.
ModelBuilder::ModelBuilder(std::string name) : m_name(name), m_body(std::move(name)) {}

MeshBuilder& ModelBuilder::part(std::string name, Vec3 position, std::string_view parent, Quat rotation) {
    int parentIndex = -1;
    if (!parent.empty()) {
        // Only parts already added are searched, so a parent's index is always lower than its
        // child's and no cycle can form.
        for (std::size_t i = 0; i < m_parts.size(); ++i)
            if (m_parts[i].part.name == parent)
                parentIndex = static_cast<int>(i);
        if (parentIndex < 0) {
            m_errors.push_back("part \"" + name + "\" of \"" + m_name + "\" left out: no part \"" +
                               std::string(parent) + "\" to hang from");
            return m_discard;
        }
    }
    for (const PendingPart& p : m_parts)
        if (p.part.name == name) {
            m_errors.push_back("part \"" + name + "\" of \"" + m_name + "\" left out: the name is taken");
            return m_discard;
        }
    PendingPart pending{ModelPart{name, parentIndex, position, rotation, nullptr},
                        MeshBuilder(m_name + "/" + name)};
    m_parts.push_back(std::move(pending));
    // The reference points into m_parts, so adding another part may invalidate it; finish this
    // part's shapes first.
    return m_parts.back().shapes;
}

MeshBuilder& ModelBuilder::seeThrough(std::string name, float opacity) {
    if (!(opacity > 0.0f && opacity < 1.0f)) {
        m_errors.push_back("part \"" + name + "\" of \"" + m_name + "\" left out: an opacity of " +
                           formatFloat(opacity) + " is not see-through");
        return m_discard;
    }
    MeshBuilder& shapes = part(std::move(name), Vec3(0.0f));
    // The address tells whether part() really added something. Without this check, a refused name
    // would put the opacity on an earlier part, or call back() on an empty list.
    if (&shapes != &m_discard)
        m_parts.back().part.opacity = opacity;
    return shapes;
}

std::vector<std::string> ModelBuilder::errors() const {
    std::vector<std::string> out = m_errors;
    out.insert(out.end(), m_body.errors().begin(), m_body.errors().end());
    for (const PendingPart& p : m_parts)
        out.insert(out.end(), p.shapes.errors().begin(), p.shapes.errors().end());
    return out;
}

Model ModelBuilder::build() {
    Model model;
    model.name = m_name;
    // Errors are collected before the build() calls below, which start the shape builders again
    // empty.
    model.errors = errors();
    model.mesh = m_body.build();
    for (PendingPart& p : m_parts) {
        ModelPart part = p.part;
        // A part without shapes keeps a null mesh but still takes its place in the list, so later
        // parent indices stay right.
        if (!p.shapes.empty())
            part.mesh = p.shapes.build();
        model.parts.push_back(std::move(part));
    }
    m_parts.clear();
    m_errors.clear();
    return model;
}

namespace {

std::shared_ptr<Material> seeThroughMaterial(World& world, float opacity) {
    // Opacity is rounded to whole percents so that near-equal values share one material: 0.352 and
    // 0.35 both give 35, and so the same path and an alpha of 0.35.
    const int percent = static_cast<int>(std::lround(opacity * 100.0f));
    const std::string path = "model/see_through_" + std::to_string(percent);
    Resources& resources = world.service<Resources>();
    if (auto found = resources.find<Material>(path))
        return found;
    return resources.addMaterial(path,
                                 Material("", Color{1.0f, 1.0f, 1.0f, static_cast<float>(percent) / 100.0f}));
}

} // namespace

Object& instantiateModel(World& world, const Model& model, Object* parent,
                         const std::shared_ptr<Material>& material) {
    Object& root = world.createObject(model.name, parent);
    if (model.mesh != nullptr && !model.mesh->indices.empty()) {
        auto& r = root.addComponent<MeshRenderer>();
        r.setMesh(model.mesh);
        r.setSharedMaterial(material);
    }
    std::vector<Object*> made;
    made.reserve(model.parts.size());
    for (const ModelPart& p : model.parts) {
        // made[i] is the object of parts[i], so a parent index works directly. An index of -1, or
        // one not made yet, hangs the part from the root.
        Object* above = p.parent >= 0 && static_cast<std::size_t>(p.parent) < made.size()
                            ? made[static_cast<std::size_t>(p.parent)]
                            : &root;
        Object& o = world.createObject(p.name, above);
        o.transform().setLocalPosition(p.position);
        o.transform().setLocalRotation(p.rotation);
        if (p.mesh != nullptr) {
            auto& r = o.addComponent<MeshRenderer>();
            r.setMesh(p.mesh);
            r.setSharedMaterial(p.opacity < 1.0f ? seeThroughMaterial(world, p.opacity) : material);
        }
        made.push_back(&o);
    }
    return root;
}

// Searches depth first, each child's whole subtree before its next sibling, and returns the first
// match. The root's own name is not tested.
Object* findModelPart(Object& root, std::string_view name) {
    for (Transform* child : root.transform().children()) {
        Object& o = child->object();
        if (o.name() == name)
            return &o;
        if (Object* deeper = findModelPart(o, name))
            return deeper;
    }
    return nullptr;
}

} // namespace engine
