#pragma once
// Ordered lists of callbacks, as wired in the scene editor ("on click", "on finished").
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/operations.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace engine {

struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const ListenerId&, const ListenerId&) = default;
};

/// Raising the event calls its listeners in the order they were added. A listener bound to
/// a component is skipped once that component is removed. Listeners added or removed while
/// the event is raised take effect from the next raise.
template <class... Args>
class Event {
public:
    ListenerId add(std::function<void(Args...)> fn) {
        const ListenerId id{m_next++};
        m_listeners.push_back({id, std::move(fn), {}});
        return id;
    }
    /// Calls `method` on `target` while the target exists.
    template <class T>
    ListenerId add(T& target, void (T::*method)(Args...)) {
        Ref<T> ref(&target);
        const ListenerId id{m_next++};
        m_listeners.push_back({id,
                               [ref, method](Args... args) {
                                   if (T* t = ref.get())
                                       (t->*method)(args...);
                               },
                               Binding{detail::slotIdOf(target), methodKey(method)}});
        return id;
    }
    /// Calls the registered operation `qualifiedName` ("Type.Name") with `arg` on `target`,
    /// as content wires buttons and event lists. A removed target is skipped; an unknown
    /// operation or a target of another class is an error in the log when raised.
    ListenerId addCall(Component& target, std::string qualifiedName, OperationArg arg = {}) {
        Ref<Component> ref(&target);
        const ListenerId id{m_next++};
        std::string description = target.object().path() + " -> " + qualifiedName;
        if (arg.index() != 0)
            description += "(" + formatOperationArg(arg) + ")";
        m_listeners.push_back({id,
                               [ref, name = std::move(qualifiedName), arg](Args...) {
                                   if (Component* c = ref.get())
                                       invokeOperation(*c, name, arg, c->world().log());
                               },
                               Binding{detail::slotIdOf(target), {}}, std::move(description)});
        return id;
    }
    /// One line per listener wired by name ("Canvas/StartMenu -> StartMenuManager.OnClick_Gift").
    std::vector<std::string> wiredCalls() const {
        std::vector<std::string> out;
        for (const Listener& l : m_listeners)
            if (!l.description.empty())
                out.push_back(l.description);
        return out;
    }
    void remove(ListenerId id) {
        std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
    }
    /// Removes the listeners that call `method` on `target`.
    template <class T>
    void remove(T& target, void (T::*method)(Args...)) {
        const auto key = methodKey(method);
        const auto who = detail::slotIdOf(target);
        std::erase_if(m_listeners,
                      [&](const Listener& l) { return l.binding.key == key && l.binding.target == who; });
    }
    void removeAll() { m_listeners.clear(); }
    std::size_t size() const { return m_listeners.size(); }
    bool empty() const { return m_listeners.empty(); }

    void raise(Args... args) const {
        const auto snapshot = m_listeners;
        for (const Listener& l : snapshot)
            l.fn(args...);
    }

private:
    struct Binding {
        detail::SlotId target;
        std::vector<unsigned char> key; // empty for listeners not bound to a component
    };
    struct Listener {
        ListenerId id;
        std::function<void(Args...)> fn;
        Binding binding;
        std::string description = {};
    };
    template <class M>
    static std::vector<unsigned char> methodKey(M method) {
        // A member pointer's bytes identify it for a given class (the comparison the
        // language leaves open for virtual members).
        std::vector<unsigned char> bytes(sizeof(M));
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }

    std::vector<Listener> m_listeners;
    std::uint64_t m_next = 1;
};

} // namespace engine
