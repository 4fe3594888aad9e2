#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "state/nrbf_format.h"

// A bounded reader of the stream format into a neutral record graph: class layouts by name,
// member values, strings and arrays, with references still unresolved. It instantiates nothing
// and knows no class; deciding which classes are acceptable is the caller's job. It reads without
// recursion (an explicit stack with a depth cap), checks every length and count against the bytes
// left, and keeps every table within a small multiple of the input size.
namespace save::nrbf {

// Declared type of a member or of an array's items.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Untyped;
    PrimitiveType primitive = PrimitiveType::None; // Primitive and PrimitiveArray
    std::int32_t libraryId = 0;                    // Class
    std::string_view typeName;                     // SystemClass and Class
};

struct MemberInfo {
    std::string_view name;
    TypeInfo type;
};

// The layout of a class as a class record with members declared it; ClassWithId records reuse it.
struct ClassLayout {
    std::string_view name;
    std::int32_t definingId = 0;   // id of the object whose record declared it
    std::int32_t libraryId = 0;    // meaningful when !system
    bool system = false;           // the runtime's core library (no library id)
    bool typed = false;            // member types were given
    std::uint32_t firstMember = 0; // into Graph::members
    std::uint32_t memberCount = 0;
    std::uint32_t offset = 0; // byte offset of the declaring record
    // The leading members that are primitives of a fixed size (typed layouts only), and their
    // bytes: read in one go when an object of the layout starts.
    std::uint32_t primitivePrefix = 0;
    std::uint32_t primitivePrefixBytes = 0;
};

enum class ValueKind : std::uint8_t {
    Null,      // ObjectNull or one of a run; `count` says how many array items it stands for
    Primitive, // `primitive` and `bits` (little-endian raw bits; Char and Decimal keep no bits)
    Reference, // MemberReference to `id`, resolved later
    Inline,    // a record written in place (a string or a nested class record), objects[index]
};

// Sixteen bytes and trivial (Value{} is all zeros, a null): a file holds about one value per
// three bytes, and these tables are what the reader touches most.
struct Value {
    ValueKind kind;
    PrimitiveType primitive;
    std::uint32_t offset; // byte offset of the value, for messages
    // Which one is set follows `kind`.
    union {
        std::uint64_t bits;  // Primitive
        std::uint32_t count; // Null: items covered
        std::uint32_t index; // Inline: object index
        std::int32_t id;     // Reference: target id
    };
};
static_assert(sizeof(Value) == 16 && std::is_trivial_v<Value>);

enum class ObjectKind : std::uint8_t { Class, String, Array };

struct Object {
    ObjectKind kind = ObjectKind::Class;
    std::int32_t id = 0;
    std::uint32_t offset = 0; // byte offset of the record
    std::uint32_t layout = 0; // Class: index into Graph::layouts; Array: into Graph::itemTypes
    std::uint32_t first = 0;  // Class: into memberValues; Array: into arrayItems; String: byte offset
    std::uint32_t count = 0;  // Class: members; Array: item values stored; String: byte length
    std::int32_t length = 0;  // Array: declared item count (null runs included)
};

struct Library {
    std::int32_t id = 0;
    std::string_view name;
    std::uint32_t offset = 0;
};

struct Graph {
    std::span<const std::uint8_t> input; // every string_view points into it
    std::int32_t rootId = 0;
    std::vector<Object> objects;
    std::vector<ClassLayout> layouts;
    std::vector<MemberInfo> members;
    std::vector<Value> memberValues;
    std::vector<Value> arrayItems;
    std::vector<TypeInfo> itemTypes; // one per array
    std::vector<Library> libraries;  // sorted by id after a successful parse

    // nullptr when no object has that id.
    const Object* findObject(std::int32_t id) const;
    const Library* findLibrary(std::int32_t id) const;
    std::string_view stringOf(const Object& object) const;
    std::span<const Value> valuesOf(const Object& object) const;
    std::span<const MemberInfo> membersOf(const ClassLayout& layout) const;
    const TypeInfo& itemTypeOf(const Object& array) const { return itemTypes[array.layout]; }

    // Id to object index. Writers number objects densely, so the index is usually a table over
    // the id range (denseIndex, kNoObject where no object has the id); ids spread too thinly for
    // that go to idIndex, (id, object index) sorted by id.
    static constexpr std::uint32_t kNoObject = 0xFFFFFFFFu;
    std::int64_t denseBase = 0;
    std::vector<std::uint32_t> denseIndex;
    std::vector<std::pair<std::int32_t, std::uint32_t>> idIndex;
};

struct ParseLimits {
    std::size_t maxInputBytes = std::size_t{4} << 20;
    std::uint32_t maxDepth = 16; // nested class records inside one another
    std::uint32_t maxObjects = 1u << 20;
};

// Reads one message (header to MessageEnd) from `input`; bytes after MessageEnd are ignored, as
// the .NET reader ignores them. On failure returns false and sets `error` to what is wrong and the
// byte offset where it was found; `graph` is then unspecified. Never throws for bad input (only
// std::bad_alloc can escape).
bool ParseGraph(std::span<const std::uint8_t> input, Graph& graph, std::string& error,
                const ParseLimits& limits = {});

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

} // namespace save::nrbf
