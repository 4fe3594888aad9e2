/*
 * Keeps a table of component operations keyed by type name, operation name and argument kind, and
 * runs them on a component at run time. Registration ends in insert. Script text becomes a typed
 * argument in resolve, while invokeOperation takes an argument already typed, finds the overload
 * of exactly that kind, checks the target's class and calls it. Lookups scan one process-wide
 * registry in order of registration.
 */
#include "platform/core/operations.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace engine {

// Built on the first call, so registration that runs during static initialisation still finds it
// constructed.
OperationRegistry& OperationRegistry::global() {
    static OperationRegistry registry;
    return registry;
}

std::string formatOperationArg(const OperationArg& arg) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return formatFloat(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, arg);
}

void OperationRegistry::insert(Operation op) {
    for (Operation& existing : m_operations)
        if (existing.typeName == op.typeName && existing.name == op.name && existing.arg == op.arg) {
            // Assigned in place, so a pointer handed out earlier by find stays valid and sees the
            // new callbacks.
            existing = std::move(op); // registering twice is harmless
            return;
        }
    m_operations.push_back(std::move(op));
}

const Operation* OperationRegistry::find(std::string_view typeName, std::string_view name,
                                         ArgKind arg) const {
    for (const Operation& op : m_operations)
        if (op.typeName == typeName && op.name == name && op.arg == arg)
            return &op;
    return nullptr;
}

std::vector<const Operation*> OperationRegistry::overloads(std::string_view typeName,
                                                           std::string_view name) const {
    std::vector<const Operation*> out;
    for (const Operation& op : m_operations)
        if (op.typeName == typeName && op.name == name)
            out.push_back(&op);
    return out;
}

bool OperationRegistry::hasType(std::string_view typeName) const {
    for (const Operation& op : m_operations)
        if (op.typeName == typeName)
            return true;
    return false;
}

// Tries int, float, bool, then text, and takes a kind only if the whole text reads as it and such
// an overload exists. So "5" becomes 5.0f when there is a float overload but no int one. For
// non-empty text, `arg` is written only on a match.
const Operation* OperationRegistry::resolve(std::string_view typeName, std::string_view name,
                                            std::string_view text, OperationArg& arg) const {
    if (text.empty()) {
        arg = std::monostate{};
        return find(typeName, name, ArgKind::None);
    }
    int i = 0;
    auto [ip, iec] = std::from_chars(text.data(), text.data() + text.size(), i);
    // The end check refuses partial reads: "1.5" parses as 1 and stops at the dot, so it goes on
    // to the float attempt. A number too large for int fails through the error code and goes on
    // likewise.
    if (iec == std::errc() && ip == text.data() + text.size())
        if (const Operation* op = find(typeName, name, ArgKind::Int)) {
            arg = i;
            return op;
        }
    float f = 0.0f;
    auto [fp, fec] = std::from_chars(text.data(), text.data() + text.size(), f);
    if (fec == std::errc() && fp == text.data() + text.size())
        if (const Operation* op = find(typeName, name, ArgKind::Float)) {
            arg = f;
            return op;
        }
    if (text == "true" || text == "false")
        if (const Operation* op = find(typeName, name, ArgKind::Bool)) {
            arg = text == "true";
            return op;
        }
    if (const Operation* op = find(typeName, name, ArgKind::Text)) {
        arg = std::string(text);
        return op;
    }
    return nullptr;
}

namespace {
ArgKind kindOf(const OperationArg& arg) {
    // The numbers are positions in the OperationArg variant; reordering its alternatives means
    // changing these cases too.
    switch (arg.index()) {
    case 1:
        return ArgKind::Int;
    case 2:
        return ArgKind::Float;
    case 3:
        return ArgKind::Bool;
    case 4:
        return ArgKind::Text;
    default:
        return ArgKind::None;
    }
}
} // namespace

bool invokeOperation(Component& target, std::string_view qualifiedName, const OperationArg& arg, Log& log) {
    // Splits at the last dot, so "A.B.Run" gives type "A.B" and name "Run". Without a dot the type
    // name is empty.
    const auto dot = qualifiedName.rfind('.');
    const std::string_view typeName =
        dot == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, dot);
    const std::string_view name =
        dot == std::string_view::npos ? qualifiedName : qualifiedName.substr(dot + 1);
    // No conversion happens here: an int argument does not reach an overload that takes float.
    const Operation* op = OperationRegistry::global().find(typeName, name, kindOf(arg));
    if (op == nullptr) {
        log.error("No operation " + std::string(qualifiedName) + " taking " +
                  (arg.index() == 0 ? std::string("no argument") : "\"" + formatOperationArg(arg) + "\""));
        return false;
    }
    // Must come before invoke, whose wrapper dereferences its own dynamic_cast without a check.
    if (op->cast(target) == nullptr) {
        log.error("Operation " + std::string(qualifiedName) + " called on \"" + target.object().path() +
                  "\", which has no " + std::string(typeName));
        return false;
    }
    op->invoke(target, arg);
    return true;
}

Component* findComponentByTypeName(World& world, std::string_view typeName) {
    // Any registered operation of the type serves as the type test.
    const Operation* probe = nullptr;
    for (const Operation& op : OperationRegistry::global().m_operations)
        if (op.typeName == typeName) {
            probe = &op;
            break;
        }
    // A type with no registered operation gives null even if the scene holds such a component.
    if (probe == nullptr)
        return nullptr;
    Component* found = nullptr;
    world.forEachObject(false, [&](Object& o) {
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled() && !c->object().pendingRemoval() && probe->cast(*c) != nullptr) {
                found = c.get();
                return false;
            }
        return true;
    });
    return found;
}

} // namespace engine
