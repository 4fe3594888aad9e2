/*
 * Object members that need the full World and Component types. The object changes its own fields
 * and hands the consequences on: activation and attaching go to the world, a layer change to the
 * transform's watcher. Name paths and parent lookups go through the transform.
 */
#include "platform/core/object.h"

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace engine {

Object::Object(World& world, std::string name)
    : m_world(&world), m_transform(*this), m_name(std::move(name)) {}

Object::~Object() = default;

void Object::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        m_world->log().error("Layer " + std::to_string(layer) + " for \"" + m_name +
                             "\" is outside 0 to 31; kept " + std::to_string(m_layer));
        return;
    }
    if (layer == m_layer)
        return;
    m_layer = layer;
    m_transform.tellWatcher(); // the physics world keeps each collider's layer
}

void Object::setActive(bool active) {
    if (m_activeSelf == active)
        return;
    // Set before the call, since applyActivation receives only the object and must find the new
    // state in it.
    m_activeSelf = active;
    m_world->applyActivation(*this);
}

void Object::attach(std::unique_ptr<Component> c, std::uint8_t hooks) {
    m_world->attachComponent(*this, std::move(c), hooks);
}

bool Object::isRemoved(const Component& c) {
    return c.m_pendingRemoval;
}

Object* Object::parentObject() const {
    Transform* p = m_transform.parent();
    return p != nullptr ? &p->object() : nullptr;
}

Object* Object::findChild(std::string_view path) const {
    Transform* t = m_transform.find(path);
    return t != nullptr ? &t->object() : nullptr;
}

std::string Object::path() const {
    std::string p = m_name;
    // Builds from the leaf up: "Play", then "StartMenu/Play", then "Canvas/StartMenu/Play".
    for (const Object* o = parentObject(); o != nullptr; o = o->parentObject())
        p = o->m_name + "/" + p;
    return p;
}

namespace detail {
SlotId slotIdOf(const Object& object) {
    // The generation comes from the world's slot table, so m_slot must already index this object's
    // entry there.
    return {object.world().id(), object.m_slot, object.world().m_slots.objects[object.m_slot].generation};
}
SlotId slotIdOf(const Component& component) {
    const World& w = component.world();
    return {w.id(), component.m_slot, w.m_slots.components[component.m_slot].generation};
}
} // namespace detail

} // namespace engine
