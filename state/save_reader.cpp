/*
 * Rebuilds the progress record from the bytes of a save file. A fast reader gets the first try; if
 * it returns nothing, the bytes are parsed into a graph of objects and Mapper copies the record
 * out of it. Mapper must run prepare() before mapRoot(): the first checks each class layout and
 * array type and works out which stored member feeds which field, and the second descends from the
 * root using those tables. During the descent objects are marked as taken, which keeps the record
 * a tree, and copied strings draw on a shared budget. The first failure stops the work, with its
 * byte offset in the message.
 */
#include <algorithm>
#include <bit>
#include <new>
#include <type_traits>

#include <fmt/format.h>

#include "state/canonical_reader.h"
#include "state/nrbf_graph.h"
#include "state/record_members.h"
#include "state/save_file.h"
#include "state/save_schema.h"

namespace save {

namespace {

using nrbf::BinaryType;
using nrbf::ClassLayout;
using nrbf::Graph;
using nrbf::MemberInfo;
using nrbf::Object;
using nrbf::ObjectKind;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;
using nrbf::ValueKind;
using schema::ClassId;
using schema::FieldKind;
using schema::FieldSpec;

// Where in the record a value sits, for messages ("PlayerData.maps[2].routes[0].reward"). Built
// on the stack as the reader descends and only turned into text when something is wrong.
struct Path {
    // Points at a Path in a calling function's frame, so a Path must not be kept after the call it
    // was made for.
    const Path* parent = nullptr;
    std::string_view name;
    // Zero or more marks a list item, printed as "[2]"; -1 marks a named step, printed with a dot
    // before it unless it comes first.
    std::int64_t index = -1;
};

void AppendPath(const Path* path, std::string& out) {
    if (path == nullptr) {
        return;
    }
    // Recursing before printing puts the outermost step first, although the chain is linked from
    // the innermost outwards.
    AppendPath(path->parent, out);
    if (path->index >= 0) {
        out += fmt::format("[{}]", path->index);
        return;
    }
    if (!out.empty()) {
        out += '.';
    }
    out += path->name;
}

std::string PathText(const Path& path) {
    std::string text;
    AppendPath(&path, text);
    return text;
}

// What the reader knows about one layout of the file once it has been checked.
struct LayoutInfo {
    ClassId classId = ClassId::Unknown;
    // An index and not a pointer, because fieldMember_ grows as further layouts are checked and
    // its storage may move.
    std::uint32_t firstField = 0; // into Mapper::fieldMember_
};

// A field of the class that the layout does not declare: it keeps its constructor value.
constexpr std::int32_t kAbsent = -1;

// Holds references to the graph and the error string, so both must outlive it. The record it fills
// owns copies of its strings and does not depend on the graph afterwards.
class Mapper {
public:
    Mapper(const Graph& graph, std::string& error) : graph_(graph), error_(error) {
        // A string may be referenced many times; copies are allowed up to a small multiple of
        // the input, so that a few bytes of references cannot demand gigabytes, and never past
        // what a save file can hold, since the record must fit one when it is saved again.
        stringBudget_ = std::min(graph.input.size() * 8 + (std::size_t{1} << 20), kMaxSaveFileBytes);
    }

    bool prepare();
    bool mapRoot(PlayerData& out);

private:
    // Always returns false, so that a caller can report and give up in one statement.
    bool fail(std::uint32_t offset, std::string_view message) {
        error_ = fmt::format("at byte {}: {}", offset, message);
        return false;
    }

    bool checkMemberType(const ClassLayout& layout, const MemberInfo& member, const FieldSpec* field);
    bool checkLayout(std::uint32_t index);

    const Object* resolve(const Value& value, const Path& path);
    bool take(const Object& object, ClassId expected, const Path& path);

    // Checks the stored type exactly and converts nothing: an Int32 where a Single is expected is
    // an error. The building of the message is kept out of line because this runs for each number
    // in the file.
    bool readPrimitive(const Value& value, PrimitiveType expected, const Path& path, std::uint64_t& bits) {
        if (value.kind != ValueKind::Primitive || value.primitive != expected) [[unlikely]] {
            return primitiveMismatch(value, expected, path);
        }
        bits = value.bits;
        return true;
    }
    // The error for a value that is not the primitive expected; always false.
    [[gnu::cold]] bool primitiveMismatch(const Value& value, PrimitiveType expected, const Path& path);
    bool readInt32(const Value& value, const Path& path, std::int32_t& out);
    bool readSingle(const Value& value, const Path& path, float& out);
    bool readBoolean(const Value& value, const Path& path, bool& out);
    bool readString(const Value& value, const Path& path, std::optional<std::string>& out);
    bool readEnum(const Value& value, ClassId enumClass, std::int32_t count, const Path& path,
                  std::int32_t& out);

    template <typename T>
    bool readList(const Value& value, const Path& path, std::optional<std::vector<T>>& out);

    // One member value into a record member, by the member's type.
    bool read(const Value& value, const Path& path, std::int32_t& out) { return readInt32(value, path, out); }
    bool read(const Value& value, const Path& path, float& out) { return readSingle(value, path, out); }
    bool read(const Value& value, const Path& path, bool& out) { return readBoolean(value, path, out); }
    bool read(const Value& value, const Path& path, std::optional<std::string>& out) {
        return readString(value, path, out);
    }
    // The raw number is read into a local and cast only after readEnum has checked its range, so
    // `out` keeps its old value on failure.
    template <typename E>
    requires std::is_enum_v<E>
    bool read(const Value& value, const Path& path, E& out) {
        std::int32_t raw = 0;
        if (!readEnum(value, EnumMembers<E>::classId, EnumMembers<E>::count, path, raw)) {
            return false;
        }
        out = static_cast<E>(raw);
        return true;
    }
    template <typename T>
    bool read(const Value& value, const Path& path, std::optional<std::vector<T>>& out) {
        return readList(value, path, out);
    }

    // Fills each member of `out` that the object's layout declares, in declaration order.
    template <typename Record>
    bool fill(const Object& object, const Path& path, Record& out);

    // Calls assign(fieldIndex, value, path) for each field of the object's class that its
    // layout declares, in the class's order.
    template <typename Assign>
    bool forEachField(const Object& object, const Path& path, Assign&& assign);

    const Graph& graph_;
    std::string& error_;
    std::vector<LayoutInfo> layouts_;
    std::vector<std::int32_t> fieldMember_; // per field of each layout's class: its member, or kAbsent
    // Indexed by position in graph_.objects, not by the object ids of the file.
    std::vector<std::uint8_t> taken_;       // per object: already part of the record
    std::size_t stringBudget_ = 0;
};

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int32:
        return "Int32";
    case FieldKind::Single:
        return "Single";
    case FieldKind::Boolean:
        return "Boolean";
    case FieldKind::String:
        return "String";
    case FieldKind::Enum:
        return "an enumeration";
    case FieldKind::List:
        return "a list";
    case FieldKind::Items:
        return "an array";
    }
    return "?";
}

std::string DescribeType(const TypeInfo& type) {
    switch (type.binaryType) {
    case BinaryType::Primitive:
        return std::string(nrbf::PrimitiveTypeName(type.primitive));
    case BinaryType::PrimitiveArray:
        return fmt::format("{}[]", nrbf::PrimitiveTypeName(type.primitive));
    case BinaryType::SystemClass:
    case BinaryType::Class:
        return std::string(type.typeName);
    default:
        return std::string(nrbf::BinaryTypeName(type.binaryType));
    }
}

// The file's types for a matched member must be what the field holds; an untyped member (or one
// typed Object) is checked value by value instead.
bool Mapper::checkMemberType(const ClassLayout& layout, const MemberInfo& member, const FieldSpec* field) {
    const TypeInfo& type = member.type;
    // The library is looked up only for Class types; for the others the flag is simply true and
    // the tests below decide by name. The graph must hold a library for the id, since the result
    // is used directly.
    const bool gameLibrary = type.binaryType != BinaryType::Class ||
                             schema::IsGameLibraryName(graph_.findLibrary(type.libraryId)->name);
    // Class and system-class types must be ours even on members that are ignored.
    if (type.binaryType == BinaryType::Class) {
        // A Class type covers both single objects and arrays of them, so the name may match either
        // table.
        const bool known = schema::ClassifyGameClass(type.typeName) != ClassId::Unknown ||
                           schema::ClassifyArrayType(type.typeName) != ClassId::Unknown;
        if (!known || !gameLibrary) {
            return fail(layout.offset,
                        fmt::format("member {} of class {} has the type {} of library \"{}\", which "
                                    "is not a save-file type",
                                    member.name, layout.name, type.typeName,
                                    graph_.findLibrary(type.libraryId)->name));
        }
    }
    if (type.binaryType == BinaryType::SystemClass &&
        schema::ClassifyListClass(type.typeName) == ClassId::Unknown) {
        return fail(layout.offset,
                    fmt::format("member {} of class {} has the type {}, which is not a save-file type",
                                member.name, layout.name, type.typeName));
    }
    // There is nothing more to compare for a member that matches no field. For Object and untyped
    // members the declaration says nothing useful, and the read functions check the value itself.
    if (field == nullptr || type.binaryType == BinaryType::Object || type.binaryType == BinaryType::Untyped) {
        return true;
    }
    bool matches = false;
    switch (field->kind) {
    case FieldKind::Int32:
        matches = type.binaryType == BinaryType::Primitive && type.primitive == PrimitiveType::Int32;
        break;
    case FieldKind::Single:
        matches = type.binaryType == BinaryType::Primitive && type.primitive == PrimitiveType::Single;
        break;
    case FieldKind::Boolean:
        matches = type.binaryType == BinaryType::Primitive && type.primitive == PrimitiveType::Boolean;
        break;
    case FieldKind::String:
        matches = type.binaryType == BinaryType::String;
        break;
    case FieldKind::Enum:
        // Here and in the two cases below the name must lead to the very class the field holds. A
        // list of levels in the place of a list of maps is a known type but still a mismatch.
        matches =
            type.binaryType == BinaryType::Class && schema::ClassifyGameClass(type.typeName) == field->target;
        break;
    case FieldKind::List:
        matches = type.binaryType == BinaryType::SystemClass &&
                  schema::ClassifyListClass(type.typeName) == field->target;
        break;
    case FieldKind::Items:
        matches =
            type.binaryType == BinaryType::Class && schema::ClassifyArrayType(type.typeName) == field->target;
        break;
    }
    if (!matches) {
        // A field without a target class is described by its kind, such as "Int32". The others are
        // named by their class, or by the array type for an items field.
        const std::string_view expected =
            field->target == ClassId::Unknown
                ? FieldKindName(field->kind)
                : (field->kind == FieldKind::Items ? schema::ArrayTypeName(field->target)
                                                   : schema::ClassName(field->target));
        return fail(layout.offset, fmt::format("member {} of class {} has the type {}; it must be {}",
                                               member.name, layout.name, DescribeType(type), expected));
    }
    return true;
}

// Identifies the class of one layout and records where each of its fields is stored. Members may
// come in a different order from the class's own, be missing, or be unknown to it; unknown ones
// are ignored once their type has passed.
bool Mapper::checkLayout(std::uint32_t index) {
    const ClassLayout& layout = graph_.layouts[index];
    ClassId classId = ClassId::Unknown;
    // System classes are recognised by name alone and can only be lists. Other classes need both a
    // known name and the game's library.
    if (layout.system) {
        classId = schema::ClassifyListClass(layout.name);
        if (classId == ClassId::Unknown) {
            return fail(layout.offset,
                        fmt::format("the system class {} is not a save-file class", layout.name));
        }
    } else {
        const std::string_view library = graph_.findLibrary(layout.libraryId)->name;
        classId = schema::ClassifyGameClass(layout.name);
        if (classId == ClassId::Unknown || !schema::IsGameLibraryName(library)) {
            return fail(layout.offset, fmt::format("the class {} of library \"{}\" is not a save-file class",
                                                   layout.name, library));
        }
    }
    LayoutInfo& info = layouts_[index];
    info.classId = classId;
    info.firstField = static_cast<std::uint32_t>(fieldMember_.size());
    const std::span<const FieldSpec> fields = schema::FieldsOf(classId);
    // One slot per field, in the class's order, to hold the index of the matching stored member. A
    // list layout that declares its size first, then its items and nothing else, ends up as 1, 0,
    // kAbsent.
    fieldMember_.resize(fieldMember_.size() + fields.size(), kAbsent);
    // Taken after the resize, which may move the storage. It stays good through the loop because
    // nothing there resizes the vector again.
    std::int32_t* fieldMember = fieldMember_.data() + info.firstField;
    const std::span<const MemberInfo> members = graph_.membersOf(layout);
    for (std::size_t m = 0; m < members.size(); ++m) {
        const MemberInfo& member = members[m];
        const FieldSpec* field = nullptr;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (fields[f].name == member.name) {
                // A slot already filled means the name came up before. Without this test the later
                // member would silently replace the earlier one.
                if (fieldMember[f] != kAbsent) {
                    return fail(layout.offset,
                                fmt::format("class {} declares member {} twice", layout.name, member.name));
                }
                fieldMember[f] = static_cast<std::int32_t>(m);
                field = &fields[f];
                break;
            }
        }
        // Runs for unmatched members too, with a null field, so even an ignored member cannot
        // bring in a foreign class.
        if (!checkMemberType(layout, member, field)) {
            return false;
        }
    }
    return true;
}

bool Mapper::prepare() {
    // Sized once for all layouts, so the reference that checkLayout holds into it stays valid.
    layouts_.resize(graph_.layouts.size());
    for (std::uint32_t i = 0; i < graph_.layouts.size(); ++i) {
        if (!checkLayout(i)) {
            return false;
        }
    }
    // Covers each array in the file, including one that the record never reaches. Arrays of
    // primitives or strings end here as well, since their element class stays Unknown.
    for (const Object& object : graph_.objects) {
        if (object.kind != ObjectKind::Array) {
            continue;
        }
        const TypeInfo& type = graph_.itemTypeOf(object);
        const ClassId element = type.binaryType == BinaryType::Class
                                    ? schema::ClassifyGameClass(type.typeName)
                                    : ClassId::Unknown;
        const bool record =
            element == ClassId::PlayerFarmer || element == ClassId::Map || element == ClassId::Level;
        // The order matters: the library is looked up only once the element is known to be a game
        // class and so has a library id to look up.
        if (!record || !schema::IsGameLibraryName(graph_.findLibrary(type.libraryId)->name)) {
            return fail(object.offset,
                        fmt::format("array {} holds items of type {}, which is not a save-file type",
                                    object.id, DescribeType(type)));
        }
    }
    taken_.assign(graph_.objects.size(), 0);
    return true;
}

// Finds the object behind a value, whether it is stored in place or referred to by id. Callers
// deal with null values first; a null result here means the error is already set.
const Object* Mapper::resolve(const Value& value, const Path& path) {
    if (value.kind == ValueKind::Inline) {
        return &graph_.objects[value.index];
    }
    const Object* object = graph_.findObject(value.id);
    if (object == nullptr) {
        fail(value.offset,
             fmt::format("{} refers to object {}, which is not in the file", PathText(path), value.id));
    }
    return object;
}

// Claims a class object for the record: it must be of the expected class and not be part of the
// record already (the record is a tree; a second path to an object is a cycle or a shared node).
bool Mapper::take(const Object& object, ClassId expected, const Path& path) {
    // The kind is tested first because only a class object has a layout to look up. Strings and
    // enumeration values are not claimed through this function, so several members may refer to
    // the same one.
    if (object.kind != ObjectKind::Class || layouts_[object.layout].classId != expected) {
        const std::string_view found = object.kind == ObjectKind::String ? std::string_view("a string")
                                       : object.kind == ObjectKind::Array
                                           ? std::string_view("an array")
                                           : graph_.layouts[object.layout].name;
        return fail(object.offset, fmt::format("{} must be {} but object {} is {}", PathText(path),
                                               schema::ClassName(expected), object.id, found));
    }
    // The subtraction gives the object's position, which holds only for an object that lives in
    // graph_.objects, as those from resolve() do.
    const std::size_t index = static_cast<std::size_t>(&object - graph_.objects.data());
    if (taken_[index] != 0) {
        return fail(object.offset,
                    fmt::format("{} reaches object {} a second time (a cycle or a shared object)",
                                PathText(path), object.id));
    }
    // Marked before the object's members are read, so a member further down that leads back to it
    // is caught instead of being followed without end.
    taken_[index] = 1;
    return true;
}

bool Mapper::primitiveMismatch(const Value& value, PrimitiveType expected, const Path& path) {
    {
        const std::string found = value.kind == ValueKind::Primitive
                                      ? std::string(nrbf::PrimitiveTypeName(value.primitive))
                                  : value.kind == ValueKind::Null ? std::string("null")
                                                                  : std::string("an object");
        return fail(value.offset, fmt::format("{} must be {} but is {}", PathText(path),
                                              nrbf::PrimitiveTypeName(expected), found));
    }
}

bool Mapper::readInt32(const Value& value, const Path& path, std::int32_t& out) {
    std::uint64_t bits = 0;
    if (!readPrimitive(value, PrimitiveType::Int32, path, bits)) {
        return false;
    }
    // The low 32 bits are taken first and then read as signed, so 0xFFFFFFFF gives -1.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
}

bool Mapper::readSingle(const Value& value, const Path& path, float& out) {
    std::uint64_t bits = 0;
    if (!readPrimitive(value, PrimitiveType::Single, path, bits)) {
        return false;
    }
    // The stored bits are the float itself: 0x3F800000 gives 1.0f. NaN and infinity pass through
    // unchanged.
    out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    return true;
}

bool Mapper::readBoolean(const Value& value, const Path& path, bool& out) {
    std::uint64_t bits = 0;
    if (!readPrimitive(value, PrimitiveType::Boolean, path, bits)) {
        return false;
    }
    out = bits != 0; // as the runtime reads it
    return true;
}

bool Mapper::readString(const Value& value, const Path& path, std::optional<std::string>& out) {
    // Null means an absent text, which the record keeps apart from an empty one.
    if (value.kind == ValueKind::Null) {
        out.reset();
        return true;
    }
    if (value.kind == ValueKind::Primitive) {
        return fail(value.offset, fmt::format("{} must be a string but is {}", PathText(path),
                                              nrbf::PrimitiveTypeName(value.primitive)));
    }
    const Object* object = resolve(value, path);
    if (object == nullptr) {
        return false;
    }
    if (object->kind != ObjectKind::String) {
        return fail(value.offset,
                    fmt::format("{} must be a string but object {} is not one", PathText(path), object->id));
    }
    // Each reference is charged in full: a string with a count of 1000 used by three members takes
    // 3000. The test must precede the subtraction, because the budget is unsigned and would wrap
    // round.
    if (object->count > stringBudget_) {
        return fail(value.offset,
                    "the strings of the record, with every repeated reference copied, add up to more "
                    "than a save file can hold");
    }
    stringBudget_ -= object->count;
    out.emplace(graph_.stringOf(*object));
    return true;
}

bool Mapper::readEnum(const Value& value, ClassId enumClass, std::int32_t count, const Path& path,
                      std::int32_t& out) {
    // An enumeration value is stored as an object of its own with a number inside, so neither a
    // bare number nor null is accepted here.
    if (value.kind != ValueKind::Inline && value.kind != ValueKind::Reference) {
        return fail(value.offset,
                    fmt::format("{} must be a {} value", PathText(path), schema::ClassName(enumClass)));
    }
    const Object* object = resolve(value, path);
    if (object == nullptr) {
        return false;
    }
    if (object->kind != ObjectKind::Class || layouts_[object->layout].classId != enumClass) {
        return fail(value.offset, fmt::format("{} must be a {} value but object {} is not", PathText(path),
                                              schema::ClassName(enumClass), object->id));
    }
    // Set when the number member is visited. forEachField skips a field that the layout lacks and
    // still returns true, so success alone does not prove that `out` was written.
    bool found = false;
    const bool ok =
        forEachField(*object, path, [&](std::size_t, const Value& member, const Path& memberPath) {
            found = true;
            return readInt32(member, memberPath, out);
        });
    if (!ok) {
        return false;
    }
    if (!found) {
        return fail(object->offset, fmt::format("{} has no value__ member", PathText(path)));
    }
    // Later code indexes tables by these values, so a value outside the enumeration is refused.
    if (out < 0 || out >= count) {
        return fail(value.offset, fmt::format("{} is {}, which is not a {} value", PathText(path), out,
                                              schema::ClassName(enumClass)));
    }
    return true;
}

// Serves the classes that have no record type of their own, the lists and enumerations, where the
// caller tells fields apart by index. Records go through fill() instead.
template <typename Assign>
bool Mapper::forEachField(const Object& object, const Path& path, Assign&& assign) {
    const LayoutInfo& info = layouts_[object.layout];
    const std::span<const FieldSpec> fields = schema::FieldsOf(info.classId);
    // The object's values lie one after another from `first`, in the order its layout declares
    // them; fieldMember turns a field's index into a position in that run.
    const Value* values = graph_.memberValues.data() + object.first;
    const std::int32_t* fieldMember = fieldMember_.data() + info.firstField;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fieldMember[f] == kAbsent) {
            continue;
        }
        const Path memberPath{.parent = &path, .name = fields[f].name};
        if (!assign(f, values[fieldMember[f]], memberPath)) {
            return false;
        }
    }
    return true;
}

// Relies on ForEachMember visiting members in the same order as schema::FieldsOf lists the fields,
// because the slots are read in step with the visit and no names are compared.
template <typename Record>
bool Mapper::fill(const Object& object, const Path& path, Record& out) {
    const LayoutInfo& info = layouts_[object.layout];
    const Value* values = graph_.memberValues.data() + object.first;
    const std::int32_t* fieldMember = fieldMember_.data() + info.firstField;
    bool ok = true;
    ForEachMember<Record>([&](const auto& binding) {
        // Moves on even when the member is absent or an earlier one has failed, which keeps slots
        // and members in step.
        const std::int32_t member = *fieldMember++;
        // The visit cannot be cut short, so after a failure the remaining members are skipped here
        // and the first error message survives.
        if (ok && member != kAbsent) {
            const Path memberPath{.parent = &path, .name = binding.name};
            ok = read(values[member], memberPath, out.*binding.pointer);
        }
    });
    return ok;
}

// A list is stored as an object holding an items array and a size. The list object is claimed, its
// parts are checked against each other, and then the items are read one by one. A null list
// becomes an absent one, and a list of size 0 becomes a present but empty one.
template <typename T>
bool Mapper::readList(const Value& value, const Path& path, std::optional<std::vector<T>>& out) {
    constexpr ClassId listClass = RecordMembers<T>::listClassId;
    constexpr ClassId element = RecordMembers<T>::classId;
    if (value.kind == ValueKind::Null) {
        out.reset();
        return true;
    }
    if (value.kind == ValueKind::Primitive) {
        return fail(value.offset, fmt::format("{} must be a list but is {}", PathText(path),
                                              nrbf::PrimitiveTypeName(value.primitive)));
    }
    const Object* list = resolve(value, path);
    // Claiming the list object here means that two members cannot share one list.
    if (list == nullptr || !take(*list, listClass, path)) {
        return false;
    }
    // Points into the graph, which does not change during mapping, so it stays valid after the
    // visit. The items cannot be read inside the visit because the size comes after them.
    const Value* items = nullptr;
    bool haveSize = false;
    std::int32_t size = 0;
    const bool ok =
        forEachField(*list, path, [&](std::size_t field, const Value& member, const Path& memberPath) {
            // The cases follow the class's own field order, whatever the order in the file: items,
            // size, then the change counter.
            switch (field) {
            case 0:
                items = &member;
                return true;
            case 1:
                haveSize = true;
                return readInt32(member, memberPath, size);
            default: {
                std::int32_t version = 0; // the list's change counter: checked, not kept
                return readInt32(member, memberPath, version);
            }
            }
        });
    if (!ok) {
        return false;
    }
    // The change counter may be missing; without the other two the contents cannot be known.
    if (items == nullptr || !haveSize) {
        return fail(list->offset, fmt::format("{} lacks its _items or _size member", PathText(path)));
    }
    if (size < 0) {
        return fail(list->offset, fmt::format("{} has the negative size {}", PathText(path), size));
    }
    const Path itemsPath{.parent = &path, .name = "_items"};
    if (items->kind == ValueKind::Null) {
        // No array is acceptable only for a list that claims no items.
        if (size != 0) {
            return fail(items->offset,
                        fmt::format("{} has size {} but no items array", PathText(path), size));
        }
        out.emplace();
        return true;
    }
    if (items->kind == ValueKind::Primitive) {
        return fail(items->offset, fmt::format("{} must be an array", PathText(itemsPath)));
    }
    const Object* array = resolve(*items, itemsPath);
    if (array == nullptr) {
        return false;
    }
    // The kind comes first because only an array has an item type. The name is enough for the
    // element, since prepare() has already checked the library of each array.
    if (array->kind != ObjectKind::Array ||
        schema::ClassifyGameClass(graph_.itemTypeOf(*array).typeName) != element) {
        return fail(items->offset, fmt::format("{} must be an array of {} but object {} is not",
                                               PathText(itemsPath), schema::ClassName(element), array->id));
    }
    // A longer array is normal, because a list keeps spare room: size 3 in an array of 4 means the
    // last slot is not part of the list.
    if (size > array->length) {
        return fail(list->offset, fmt::format("{} has size {} but its array holds only {} items",
                                              PathText(path), size, array->length));
    }
    out.emplace();
    if (size == 0) {
        // Every empty list of one element type shares the runtime's one empty array.
        return true;
    }
    // Arrays are claimed here and not through take(), which accepts only class objects.
    const std::size_t arrayIndex = static_cast<std::size_t>(array - graph_.objects.data());
    if (taken_[arrayIndex] != 0) {
        return fail(array->offset,
                    fmt::format("{} reaches array {} a second time (a cycle or a shared array)",
                                PathText(itemsPath), array->id));
    }
    taken_[arrayIndex] = 1;

    const std::span<const Value> stored = graph_.valuesOf(*array);
    // `size` is no bigger than the array's length, but a run of nulls makes a length cheap, so the
    // reservation follows the items actually present.
    out->reserve(std::min<std::size_t>(static_cast<std::size_t>(size), stored.size()));
    // Counts one for each stored value. That holds because a null, which may stand for a run of
    // several slots, ends the read below before the count moves on.
    std::int64_t position = 0;
    for (const Value& item : stored) {
        // Values past the size are spare slots and are not looked at, so the nulls that usually
        // fill them do no harm.
        if (position >= size) {
            break;
        }
        // Hangs from the list's path and not from `itemsPath`, so a message reads
        // "PlayerData.maps[2]" without the inner array's name.
        const Path itemPath{.parent = &path, .name = {}, .index = position};
        if (item.kind == ValueKind::Null) {
            return fail(item.offset, fmt::format("{} is null; the lists of a save file hold no nulls",
                                                 PathText(itemPath)));
        }
        const Object* object = resolve(item, itemPath);
        if (object == nullptr || !take(*object, element, itemPath)) {
            return false;
        }
        // The new item is filled in place. The reference stays valid because filling it only adds
        // to lists inside the item, not to this one.
        if (!fill(*object, itemPath, out->emplace_back())) {
            return false;
        }
        ++position;
    }
    return true;
}

// Needs the tables from prepare(). Claiming the root first means that a reference back to it from
// deeper in the record is refused. After a false result `out` may be partly filled and must be
// dropped.
bool Mapper::mapRoot(PlayerData& out) {
    // The graph must contain its root object, since the result is used without a test.
    const Object* root = graph_.findObject(graph_.rootId);
    const Path path{.name = "PlayerData"};
    if (!take(*root, ClassId::PlayerData, path)) {
        return false;
    }
    return fill(*root, path, out);
}

} // namespace

PlayerDataReadResult ReadPlayerData(std::span<const std::uint8_t> bytes) {
    // Files this game wrote (and the runtime's files of records built the usual way) take the
    // direct path, several times faster; the general reader takes the rest and every error.
    if (std::optional<PlayerData> data = ReadCanonicalPlayerData(bytes)) {
        return PlayerDataReadResult{.playerData = std::move(data), .error = {}};
    }
    return ReadPlayerDataAnyLayout(bytes);
}

// Can be called directly to bypass the fast path, and accepts any member order or mix of absent
// members that the layout checks allow.
PlayerDataReadResult ReadPlayerDataAnyLayout(std::span<const std::uint8_t> bytes) {
    PlayerDataReadResult result;
    try {
        nrbf::Graph graph;
        nrbf::ParseLimits limits;
        limits.maxInputBytes = kMaxSaveFileBytes;
        // Every object record takes at least six bytes, so this only backs up the size limit.
        limits.maxObjects = static_cast<std::uint32_t>(kMaxSaveFileBytes / 6);
        // The limits are enforced while parsing, before any mapping starts, and a failed parse has
        // already put its message into the result.
        if (!nrbf::ParseGraph(bytes, graph, result.error, limits)) {
            return result;
        }
        Mapper mapper(graph, result.error);
        // Stays local until the whole record has been mapped, so a failure returns an empty result
        // with an error and never half a record.
        PlayerData data;
        if (!mapper.prepare() || !mapper.mapRoot(data)) {
            return result;
        }
        result.playerData = std::move(data);
    } catch (const std::bad_alloc&) {
        // This handler must stand before the one for std::exception, which is its base class and
        // would otherwise take over with a less helpful message.
        result.playerData.reset();
        result.error = "not enough memory to read the save file";
    } catch (const std::exception& e) {
        result.playerData.reset();
        result.error = e.what();
    }
    return result;
}

} // namespace save
