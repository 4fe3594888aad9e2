/*
 * Creates objects from a stored builder function: instantiate runs it in the given world, then
 * attaches the root it returns to the parent, if there is one.
 */
#include "platform/core/template.h"

#include <cassert>

#include "platform/core/world.h"

namespace engine {

Template::Template(std::string name, Builder builder)
    : m_name(std::move(name)), m_builder(std::make_shared<const Builder>(std::move(builder))) {}

Object& Template::instantiate(World& world, Object* parent) const {
    assert(m_builder && "instantiating an empty template");
    World::BuildScope scope(world);
    Object& root = (*m_builder)(world);
    if (parent != nullptr)
        root.transform().setParent(&parent->transform(), false);
    return root;
}

Object& Template::instantiate(World& world, Vec3 position, Quat rotation, Object* parent) const {
    assert(m_builder && "instantiating an empty template");
    World::BuildScope scope(world);
    Object& root = (*m_builder)(world);
    if (parent != nullptr)
        root.transform().setParent(&parent->transform(), false);
    // Comes last so that the requested position and rotation replace those the builder gave the
    // root.
    root.transform().setPositionAndRotation(position, rotation);
    return root;
}

} // namespace engine
