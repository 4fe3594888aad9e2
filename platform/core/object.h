#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace engine {

class Component;
class World;

namespace detail {
enum HookBits : std::uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookTriggerEvents = 8,    // onTriggerEnter, Stay or Exit
    kHookCollisionEvents = 16, // onCollisionEnter, Stay or Exit
};
template <class T>
constexpr std::uint8_t hookMaskOf();
} // namespace detail

/// A scene object: a name, a tag, a layer, an active flag, a transform and components.
/// Created by World::createObject (or a template) and owned by the world; removed with
/// World::destroy at the end of the frame.
class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *m_world; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Ref<Object> ref() { return Ref<Object>(this); }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    /// Physics layer, 0 to 31.
    int layer() const { return m_layer; }
    void setLayer(int layer);
    /// The hooks (detail::HookBits) overridden by any component this object has had: systems
    /// skip work for hooks no one here can hear.
    std::uint8_t hooksEverAttached() const { return m_hooksEverAttached; }

    /// The object's own flag.
    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active: only then do its components run.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);
    /// Removal was asked for; it happens at the end of the frame and nothing runs before.
    bool pendingRemoval() const { return m_pendingRemoval; }
    /// Stays when another scene replaces the current one (root objects only).
    bool keptAcrossScenes() const { return m_keptAcrossScenes; }

    /// Adds a component; outside a scene or template build it is created, becomes active
    /// and is enabled at once (when the object is active).
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        attach(std::move(owned), detail::hookMaskOf<T>());
        return c;
    }

    /// First component of type T on this object, or null.
    template <class T>
    T* getComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !isRemoved(*c))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !isRemoved(*c))
                out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant, depth first; inactive objects are skipped
    /// unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (T* t = getComponent<T>())
            return t;
        for (Transform* child : m_transform.children())
            if (T* t = child->object().getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    /// First T on this object or an ancestor, nearest first.
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o != nullptr; o = o->parentObject())
            if (T* t = o->getComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    Object* parentObject() const;
    /// Descendant by '/'-separated path of names, or null.
    Object* findChild(std::string_view path) const;
    /// Path of names from the scene root, '/'-separated ("Canvas/StartMenu/Play").
    std::string path() const;

private:
    friend class World;
    friend detail::SlotId detail::slotIdOf(const Object&);
    friend detail::SlotId detail::slotIdOf(const Component&);
    Object(World& world, std::string name);
    void attach(std::unique_ptr<Component> c, std::uint8_t hooks);
    static bool isRemoved(const Component& c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        for (T* t : getComponents<T>())
            out.push_back(t);
        for (Transform* child : m_transform.children())
            child->object().collectInChildren(out, includeInactive);
    }

    World* m_world;
    Transform m_transform;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_pendingRemoval = false;
    bool m_keptAcrossScenes = false;
    std::uint8_t m_hooksEverAttached = 0;
    std::uint32_t m_slot = 0;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace engine
