#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The classes of the save file as the .NET build declares them: names, members in declaration
// order and their types. The reader accepts these and nothing else; the writer emits exactly
// these layouts. Internal to the save-file code.
namespace save::schema {

inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class ClassId : std::uint8_t {
    Unknown,
    PlayerData,
    Map,
    Level,
    PlayerFarmer,
    ControlsType,
    Quality,
    ListOfPlayerFarmer,
    ListOfMap,
    ListOfLevel,
};

enum class FieldKind : std::uint8_t {
    Int32,
    Single,
    Boolean,
    String,
    Enum,  // a nested record of the target enum class with one Int32 member value__
    List,  // a reference to a list of the target list class
    Items, // a list's backing array: a reference to an array of the target element class
};

struct FieldSpec {
    std::string_view name;
    FieldKind kind;
    ClassId target = ClassId::Unknown; // Enum, List, Items
};

// The game's record classes take their members from their bindings (record_members.h); the
// runtime's classes that the file also holds are listed here.
inline constexpr FieldSpec kEnumFields[] = {
    {"value__", FieldKind::Int32},
};

// The members of the runtime's generic list; _version counts the changes made to it.
inline constexpr FieldSpec kListOfPlayerFarmerFields[] = {
    {"_items", FieldKind::Items, ClassId::PlayerFarmer},
    {"_size", FieldKind::Int32},
    {"_version", FieldKind::Int32},
};
inline constexpr FieldSpec kListOfMapFields[] = {
    {"_items", FieldKind::Items, ClassId::Map},
    {"_size", FieldKind::Int32},
    {"_version", FieldKind::Int32},
};
inline constexpr FieldSpec kListOfLevelFields[] = {
    {"_items", FieldKind::Items, ClassId::Level},
    {"_size", FieldKind::Int32},
    {"_version", FieldKind::Int32},
};

// The name of a class as the file writes it: the simple name for the game's classes and enums,
// the full generic name (with the element's library) for the lists.
std::string_view ClassName(ClassId id);
// The name of the element array that backs a list ("Level[]").
std::string_view ArrayTypeName(ClassId element);
// Members in declaration order, which is the order of the record's members in the file.
std::span<const FieldSpec> FieldsOf(ClassId id);
bool IsSystemClass(ClassId id);

// A game class named `name` (simple name), or Unknown.
ClassId ClassifyGameClass(std::string_view name);
// One of the three list classes named `name`, or Unknown. The element's library may carry any
// version, as the runtime binds this library by its simple name.
ClassId ClassifyListClass(std::string_view name);
// The element class of an array type name such as "Level[]", or Unknown.
ClassId ClassifyArrayType(std::string_view name);
// True for the game's library whatever version, culture or key it states.
bool IsGameLibraryName(std::string_view name);

} // namespace save::schema
