#pragma once
// Handles to scene objects and components that read as empty once their target is removed.
//
// A handle holds the id of the world, a slot index and the slot's generation. Removing an
// object bumps the generation of its slot, so every handle to it reads as empty from then on;
// a handle to a world that no longer exists reads as empty too. Store handles, never raw
// pointers: a pointer obtained from a handle is good until the end of the current frame.
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;
class World;

namespace detail {

struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
};

/// The live slot arrays of one world, reachable by world id.
struct SlotTable {
    std::vector<Slot> objects;
    std::vector<Slot> components;
};

/// Indexed by world id; null once the world is gone. Id 0 is never used.
extern std::vector<SlotTable*> g_slotTables;

inline void* resolveSlot(std::uint32_t world, bool component, std::uint32_t index, std::uint32_t generation) {
    if (world == 0 || world >= g_slotTables.size())
        return nullptr;
    const SlotTable* table = g_slotTables[world];
    if (table == nullptr)
        return nullptr;
    const std::vector<Slot>& slots = component ? table->components : table->objects;
    if (index >= slots.size())
        return nullptr;
    const Slot& slot = slots[index];
    return slot.generation == generation ? slot.target : nullptr;
}

struct SlotId {
    std::uint32_t world = 0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const SlotId&, const SlotId&) = default;
};

SlotId slotIdOf(const Object& object);
SlotId slotIdOf(const Component& component);

} // namespace detail

/// A checked reference to an Object or to a component of type T.
template <class T>
class Ref {
    static constexpr bool kIsComponent = !std::is_same_v<T, Object>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr)
            m_id = detail::slotIdOf(*target);
    }
    Ref(T& target) : m_id(detail::slotIdOf(target)) {}
    /// A handle to a base or derived type of the same target.
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    /// The target, or null once it has been removed.
    T* get() const {
        static_assert(std::is_same_v<T, Object> || std::is_base_of_v<Component, T>,
                      "Ref<T> refers to an Object or a Component type");
        void* p = detail::resolveSlot(m_id.world, kIsComponent, m_id.index, m_id.generation);
        if constexpr (kIsComponent)
            return static_cast<T*>(static_cast<Component*>(p));
        else
            return static_cast<Object*>(p);
    }
    /// The target; it must exist.
    T* operator->() const {
        T* p = get();
        assert(p != nullptr && "dereferencing an empty reference: test it first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool valid() const { return get() != nullptr; }

    void reset() { m_id = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_id == b.m_id; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    detail::SlotId m_id;
};

using ObjectRef = Ref<Object>;

} // namespace engine
