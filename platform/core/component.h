#pragma once
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {

class Collider;
struct Collision;
class Time;

namespace detail {
using Thunk = void (*)(Component*);
template <class>
struct MemberClass;
template <class C>
struct MemberClass<void (C::*)()> {
    using type = C;
};
template <auto Fn>
void invokeThunk(Component* c) {
    using C = typename MemberClass<decltype(Fn)>::type;
    (static_cast<C*>(c)->*Fn)();
}
} // namespace detail

/// Base of every piece of behaviour attached to an object. The engine calls the hooks
/// below in this order: awake (when the object first becomes active), onEnable (each time
/// it becomes active and enabled), start (before its first update), fixedUpdate (each physics
/// step), update (each frame), lateUpdate (after all updates), onDisable, onDestroy (when removed).
/// The hooks are public so the engine's detection of overridden ones works; do not call them.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *m_object; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// Enabled on an active object, with onEnable delivered.
    bool isActiveAndEnabled() const { return m_enableDelivered; }
    /// Removal (of this component or its object) was asked for; nothing of it runs any more.
    bool pendingRemoval() const { return m_pendingRemoval; }

    template <class T>
    T* getComponent() const {
        return m_object->getComponent<T>();
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return m_object->getComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        return m_object->getComponentInParent<T>();
    }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics and application hooks; the physics world and the window deliver them.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onApplicationFocus(bool /*hasFocus*/) {}

    /// Calls this component's own operation `Fn` after `seconds` of game time:
    /// invoke<&LevelSelectionMenuManager::DelayAudio>(3.0f). Several pending calls of one
    /// operation all stay pending; they run whether or not the component is enabled, and
    /// die with the component.
    template <auto Fn>
    void invoke(float seconds) {
        scheduleCall(&detail::invokeThunk<Fn>, seconds, -1.0f);
    }
    /// As invoke, then again every `repeatSeconds`.
    template <auto Fn>
    void invokeRepeating(float seconds, float repeatSeconds) {
        scheduleCall(&detail::invokeThunk<Fn>, seconds, repeatSeconds);
    }
    template <auto Fn>
    void cancelInvoke() {
        cancelCalls(&detail::invokeThunk<Fn>);
    }
    void cancelAllInvokes() { cancelCalls(nullptr); }
    template <auto Fn>
    bool isInvoking() const {
        return hasCalls(&detail::invokeThunk<Fn>);
    }
    bool isInvokingAny() const { return hasCalls(nullptr); }

    /// Starts a routine: it runs now up to its first wait. Refused (error in the log) on an
    /// inactive object.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineId id) const;

private:
    friend class World;
    friend detail::SlotId detail::slotIdOf(const Object&);
    friend detail::SlotId detail::slotIdOf(const Component&);
    friend class Object;
    void scheduleCall(detail::Thunk thunk, float seconds, float repeatSeconds);
    void cancelCalls(detail::Thunk thunk);
    bool hasCalls(detail::Thunk thunk) const;

    Object* m_object = nullptr;
    std::uint32_t m_slot = 0;
    std::uint8_t m_hooks = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableDelivered = false;
    bool m_started = false;
    bool m_pendingRemoval = false;
    bool m_inStartQueue = false;
    bool m_deferred = false; // created inside a build scope, not yet woken
};

namespace detail {
template <class T>
constexpr std::uint8_t hookMaskOf() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>)
        mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        mask |= kHookFixedUpdate;
    using TriggerHook = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), TriggerHook> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>)
        mask |= kHookTriggerEvents;
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), CollisionHook> ||
                  !std::is_same_v<decltype(&T::onCollisionStay), CollisionHook> ||
                  !std::is_same_v<decltype(&T::onCollisionExit), CollisionHook>)
        mask |= kHookCollisionEvents;
    return mask;
}
} // namespace detail

} // namespace engine
