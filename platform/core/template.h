#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace engine {

class Object;
class World;

/// An authored object tree: a function that builds the objects with their components and
/// settings. Each instance is a fresh build; its components wake (awake, onEnable) only once
/// the whole tree is built and placed, as with a loaded scene.
class Template {
public:
    /// Builds the tree as a new root object of `world` and returns its root.
    using Builder = std::function<Object&(World&)>;

    Template() = default;
    Template(std::string name, Builder builder);

    const std::string& name() const { return m_name; }
    bool empty() const { return m_builder == nullptr; }

    /// A copy at the template's own placement, optionally under `parent` (keeping the
    /// template's local placement).
    Object& instantiate(World& world, Object* parent = nullptr) const;
    /// A copy placed at a world position and rotation, optionally under `parent`.
    Object& instantiate(World& world, Vec3 position, Quat rotation, Object* parent = nullptr) const;

private:
    std::string m_name;
    std::shared_ptr<const Builder> m_builder;
};

} // namespace engine
