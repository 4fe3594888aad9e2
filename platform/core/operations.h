#pragma once
// Named operations of components ("StartMenuManager.OnClick_MapSelection"), so that
// scene-wired event lists, buttons and scripted runs can call an operation by its name.
// Each library registers its components' operations once (explicitly, from a function the
// content calls), with at most one argument of type int, float, bool or text.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Component;
class Log;
class World;

using OperationArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, Text };

/// "" for none; the int, float, bool ("true"/"false") or text written out.
std::string formatOperationArg(const OperationArg& arg);

struct Operation {
    std::string typeName;
    std::string name;
    ArgKind arg = ArgKind::None;
    /// The component as the operation's class, or null if it is of another class.
    std::function<Component*(Component&)> cast;
    std::function<void(Component&, const OperationArg&)> invoke;
    std::string qualifiedName() const { return typeName + "." + name; }
};

class OperationRegistry {
public:
    /// The process-wide registry.
    static OperationRegistry& global();

    template <class T>
    void add(std::string typeName, std::string name, void (T::*fn)()) {
        put<T>(std::move(typeName), std::move(name), ArgKind::None,
               [fn](T& t, const OperationArg&) { (t.*fn)(); });
    }
    template <class T>
    void add(std::string typeName, std::string name, void (T::*fn)(int)) {
        put<T>(std::move(typeName), std::move(name), ArgKind::Int,
               [fn](T& t, const OperationArg& a) { (t.*fn)(std::get<int>(a)); });
    }
    template <class T>
    void add(std::string typeName, std::string name, void (T::*fn)(float)) {
        put<T>(std::move(typeName), std::move(name), ArgKind::Float,
               [fn](T& t, const OperationArg& a) { (t.*fn)(std::get<float>(a)); });
    }
    template <class T>
    void add(std::string typeName, std::string name, void (T::*fn)(bool)) {
        put<T>(std::move(typeName), std::move(name), ArgKind::Bool,
               [fn](T& t, const OperationArg& a) { (t.*fn)(std::get<bool>(a)); });
    }
    template <class T>
    void add(std::string typeName, std::string name, void (T::*fn)(std::string)) {
        put<T>(std::move(typeName), std::move(name), ArgKind::Text,
               [fn](T& t, const OperationArg& a) { (t.*fn)(std::get<std::string>(a)); });
    }
    template <class T>
    void add(std::string typeName, std::string name, void (T::*fn)(const std::string&)) {
        put<T>(std::move(typeName), std::move(name), ArgKind::Text,
               [fn](T& t, const OperationArg& a) { (t.*fn)(std::get<std::string>(a)); });
    }

    /// The operation of that class and name taking that kind of argument, or null.
    const Operation* find(std::string_view typeName, std::string_view name, ArgKind arg) const;
    /// All overloads of `typeName.name`.
    std::vector<const Operation*> overloads(std::string_view typeName, std::string_view name) const;
    bool hasType(std::string_view typeName) const;

    /// Picks the overload for a text argument from a script ("" = none; an int if it reads as
    /// one, then a float, then "true"/"false", else text) and converts it.
    const Operation* resolve(std::string_view typeName, std::string_view name, std::string_view argText,
                             OperationArg& arg) const;

private:
    template <class T, class F>
    void put(std::string typeName, std::string name, ArgKind kind, F f) {
        Operation op;
        op.typeName = std::move(typeName);
        op.name = std::move(name);
        op.arg = kind;
        op.cast = [](Component& c) -> Component* { return dynamic_cast<T*>(&c); };
        op.invoke = [f](Component& c, const OperationArg& a) {
            f(static_cast<T&>(*dynamic_cast<T*>(&c)), a);
        };
        insert(std::move(op));
    }
    void insert(Operation op);
    friend Component* findComponentByTypeName(World& world, std::string_view typeName);

    std::deque<Operation> m_operations; // a deque: find() hands out stable pointers
};

/// Runs `Type.Name` with `arg` on `target`. False, with an error in `log`, when no such
/// operation is registered or `target` is not of that type.
bool invokeOperation(Component& target, std::string_view qualifiedName, const OperationArg& arg, Log& log);

/// The first active, enabled component of the registered type `typeName` in the scene, or null.
Component* findComponentByTypeName(World& world, std::string_view typeName);

} // namespace engine
