#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/folders.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/service.h"
#include "platform/core/time.h"

namespace engine {

struct WorldSettings {
    AppFolders folders = AppFolders::fromEnvironment();
    float fixedDeltaTime = 0.02f;
    std::int32_t randomSeed = 0;
    bool logEcho = true;
    bool logCapture = false;
};

/// Everything that runs: the objects of the loaded scene (and those kept across scenes),
/// the frame loop with its lifecycle calls, time, delayed calls, routines, scenes and the
/// services. Single-threaded; several worlds may exist side by side.
class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    std::uint32_t id() const { return m_id; }

    // Objects.
    /// A new active root object (or a child of `parent`, keeping local placement at zero).
    Object& createObject(std::string name = "Object", Object* parent = nullptr);
    /// Removes an object and its subtree at the end of the frame; nothing of it runs before.
    void destroy(Object& object);
    /// Removes one component at the end of the frame.
    void destroy(Component& component);
    /// Marks a root object to stay when another scene replaces the current one.
    void keepAcrossScenes(Object& object);
    /// Root objects, in sibling order (creation order unless changed).
    std::vector<Object*> roots() const;

    // Lookups. Inactive objects are skipped unless asked for.
    /// By name, or by a '/'-separated path from a root ("Canvas/StartMenu").
    Object* find(std::string_view nameOrPath) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(includeInactive, [&](Object& o) {
            if (found == nullptr)
                found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject(includeInactive, [&](Object& o) {
            for (T* t : o.getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    /// Visits objects depth first from the roots until `visit` returns false.
    template <class F>
    void forEachObject(bool includeInactive, F&& visit) const {
        for (std::size_t i = 0; i < m_roots.size(); ++i)
            if (!visitTree(m_roots[i]->object(), includeInactive, visit))
                return;
    }

    // The frame loop.
    /// Runs one frame of `seconds` (real time): input, start, physics steps, update, delayed
    /// calls, routines, late update, scene loading, end of frame, removals.
    void step(float seconds);
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }

    /// Nested scopes in which created components are not yet woken: when the outermost scope
    /// ends, each gets awake and onEnable in creation order, as with a loaded scene.
    class BuildScope {
    public:
        explicit BuildScope(World& w) : m_world(&w) { ++w.m_buildDepth; }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World* m_world;
    };

    // Services.
    Log& log() { return m_log; }
    Input& input() { return m_input; }
    Random& random() { return m_random; }
    Clock& clock() { return *m_clock; }
    void setClock(std::unique_ptr<Clock> clock);
    const AppFolders& folders() const { return m_folders; }
    Preferences& preferences();
    Scenes& scenes() { return m_scenes; }
    /// The world's service of type T, created on first use as T(World&).
    template <class T>
    T& service() {
        static_assert(std::is_base_of_v<Service, T>, "services derive from engine::Service");
        if (Service* s = findService(typeid(T)))
            return static_cast<T&>(*s);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        addService(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    T* findService() {
        return static_cast<T*>(findService(typeid(T)));
    }

    /// Tells every active component whether the application has the focus.
    void setApplicationFocus(bool hasFocus);
    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    /// Components removed or objects destroyed so far are gone from lookups; for tests.
    std::size_t objectCount() const { return m_liveObjects; }
    std::size_t componentCount() const { return m_liveComponents; }

private:
    friend class Object;
    friend class Transform;
    friend class Component;
    friend class Scenes;
    friend class Routine;
    friend struct detail::WaitAwaiter;
    friend detail::SlotId detail::slotIdOf(const Object&);
    friend detail::SlotId detail::slotIdOf(const Component&);

    template <class F>
    static bool visitTree(Object& o, bool includeInactive, F& visit) {
        if (o.pendingRemoval() || (!includeInactive && !o.activeInHierarchy()))
            return true;
        if (!visit(o))
            return false;
        for (Transform* child : o.transform().children())
            if (!visitTree(child->object(), includeInactive, visit))
                return false;
        return true;
    }

    // Lifecycle.
    void attachComponent(Object& o, std::unique_ptr<Component> c, std::uint8_t hooks);
    void syncComponent(Component& c);
    void syncSubtree(Object& o);
    void applyActivation(Object& o);
    void runStarts();
    void runFixedStep();
    void flushRemovals();
    void markRemoved(Object& o);
    void removeObjectNow(Object& o);
    void removeComponentNow(Component& c);
    void compactLists();
    void replaceScene(const std::string& name);
    void endBuild();
    void parentChanged(Object& o);
    bool m_inFrame = false;

    // Delayed calls.
    struct DelayedCall {
        Component* target;
        detail::Thunk thunk;
        double due;
        double repeat;
        std::uint64_t order;
    };
    void scheduleCall(Component& c, detail::Thunk thunk, float seconds, float repeat);
    void cancelCalls(const Component& c, detail::Thunk thunk);
    bool hasCalls(const Component& c, detail::Thunk thunk) const;
    void runDelayedCalls();

    // Routines.
    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool finished = false;
    };
    RoutineId startRoutine(Component& owner, Routine routine);
    std::uint64_t startChildRoutine(Routine::Handle caller, Routine child);
    void stopRoutine(const Component& owner, RoutineId id);
    void stopRoutinesOf(const Component& owner);
    bool isRoutineRunning(RoutineId id) const;
    void resumeRoutines(detail::WaitKind phase);
    bool resumeOne(RoutineEntry& e);
    bool waitIsOver(const detail::Wait& w, detail::WaitKind phase) const;
    void collectFinishedRoutines();

    Service* findService(std::type_index type) const;
    void addService(std::type_index type, std::unique_ptr<Service> service);

    std::uint32_t m_id = 0;
    detail::SlotTable m_slots;
    std::vector<std::uint32_t> m_freeObjectSlots;
    std::vector<std::uint32_t> m_freeComponentSlots;
    std::vector<std::unique_ptr<Object>> m_objects; // by slot
    std::vector<Transform*> m_roots;
    std::size_t m_liveObjects = 0;
    std::size_t m_liveComponents = 0;

    std::vector<Component*> m_updateList;
    std::vector<Component*> m_lateList;
    std::vector<Component*> m_fixedList;
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_buildQueue;
    int m_buildDepth = 0;
    std::vector<Object*> m_removedObjects;
    std::vector<Component*> m_removedComponents;
    bool m_listsDirty = false;

    std::vector<DelayedCall> m_calls;
    std::uint64_t m_callOrder = 0;

    std::vector<RoutineEntry> m_routines;
    std::uint64_t m_nextRoutineId = 1;
    std::uint64_t m_resumingRoutine = 0;

    AppFolders m_folders;
    Log m_log;
    Time m_time;
    Input m_input;
    Random m_random;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Preferences> m_preferences;
    Scenes m_scenes;
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> m_services;
    bool m_quitRequested = false;
    bool m_destroying = false;
};

/// In a singleton's awake: makes `self` the instance kept across scenes and returns true,
/// or, when another instance already exists, removes `self`'s object and returns false
/// (the caller then does nothing more).
template <class T>
bool claimSingleton(Ref<T>& instance, T& self) {
    if (T* existing = instance.get(); existing != nullptr && existing != &self) {
        self.world().destroy(self.object());
        return false;
    }
    instance = Ref<T>(&self);
    Object* root = &self.object();
    while (root->parentObject() != nullptr)
        root = root->parentObject();
    self.world().keepAcrossScenes(*root);
    return true;
}

} // namespace engine
