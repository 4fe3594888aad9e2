/*
 * Maps class ids to the names and member tables of the save file's classes, and maps names found
 * in a file back to ids. Lookup by id is a set of switches over constant data; plain class and
 * array names are looked up by comparing against those same results, so both directions share one
 * spelling. A list name is instead taken apart into element and library, so that other versions of
 * the game's library still match. Unrecognised names come back as ClassId::Unknown, not as an
 * error.
 */
#include "state/save_schema.h"

#include "state/record_members.h"

namespace save::schema {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kListSuffix = "]]";

// Each of the three full names has to start with kListPrefix and end with kListSuffix, or
// ClassifyListClass would not recognise what ClassName returns.
constexpr std::string_view kListOfPlayerFarmerName =
    "System.Collections.Generic.List`1[[PlayerFarmer, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
constexpr std::string_view kListOfMapName =
    "System.Collections.Generic.List`1[[Map, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
constexpr std::string_view kListOfLevelName =
    "System.Collections.Generic.List`1[[Level, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

// FieldsOf hands out spans over these tables, so they need static storage; as namespace-scope
// constants they stay valid for the whole run.
constexpr auto kPlayerDataFields = FieldSpecsOf<PlayerData>();
constexpr auto kMapFields = FieldSpecsOf<Map>();
constexpr auto kLevelFields = FieldSpecsOf<Level>();
constexpr auto kPlayerFarmerFields = FieldSpecsOf<PlayerFarmer>();

} // namespace

std::string_view ClassName(ClassId id) {
    switch (id) {
    case ClassId::PlayerData:
        return "PlayerData";
    case ClassId::Map:
        return "Map";
    case ClassId::Level:
        return "Level";
    case ClassId::PlayerFarmer:
        return "PlayerFarmer";
    case ClassId::ControlsType:
        return "ControlsType";
    case ClassId::Quality:
        return "Quality";
    case ClassId::ListOfPlayerFarmer:
        return kListOfPlayerFarmerName;
    case ClassId::ListOfMap:
        return kListOfMapName;
    case ClassId::ListOfLevel:
        return kListOfLevelName;
    case ClassId::Unknown:
        break;
    }
    return "?";
}

std::string_view ArrayTypeName(ClassId element) {
    switch (element) {
    case ClassId::PlayerFarmer:
        return "PlayerFarmer[]";
    case ClassId::Map:
        return "Map[]";
    case ClassId::Level:
        return "Level[]";
    default:
        return "?";
    }
}

std::span<const FieldSpec> FieldsOf(ClassId id) {
    switch (id) {
    case ClassId::PlayerData:
        return kPlayerDataFields;
    case ClassId::Map:
        return kMapFields;
    case ClassId::Level:
        return kLevelFields;
    case ClassId::PlayerFarmer:
        return kPlayerFarmerFields;
    case ClassId::ControlsType:
    case ClassId::Quality:
        return kEnumFields;
    case ClassId::ListOfPlayerFarmer:
        return kListOfPlayerFarmerFields;
    case ClassId::ListOfMap:
        return kListOfMapFields;
    case ClassId::ListOfLevel:
        return kListOfLevelFields;
    case ClassId::Unknown:
        break;
    }
    return {};
}

bool IsSystemClass(ClassId id) {
    return id == ClassId::ListOfPlayerFarmer || id == ClassId::ListOfMap || id == ClassId::ListOfLevel;
}

// List names give Unknown here, since the loop tries just the record classes and the two enums;
// they go through ClassifyListClass.
ClassId ClassifyGameClass(std::string_view name) {
    for (ClassId id : {ClassId::PlayerData, ClassId::Map, ClassId::Level, ClassId::PlayerFarmer,
                       ClassId::ControlsType, ClassId::Quality}) {
        if (name == ClassName(id)) {
            return id;
        }
    }
    return ClassId::Unknown;
}

bool IsGameLibraryName(std::string_view name) {
    constexpr std::string_view kSimpleName = "Assembly-CSharp";
    return name == kSimpleName ||
           (name.starts_with(kSimpleName) && name.substr(kSimpleName.size()).starts_with(","));
}

ClassId ClassifyListClass(std::string_view name) {
    if (!name.starts_with(kListPrefix) || !name.ends_with(kListSuffix)) {
        return ClassId::Unknown;
    }
    // The subtraction cannot wrap: the prefix ends in "[[" and the suffix is "]]", so a name that
    // passed both tests holds them without overlap.
    const std::string_view inner =
        name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - kListSuffix.size());
    const std::size_t comma = inner.find(", ");
    if (comma == std::string_view::npos || !IsGameLibraryName(inner.substr(comma + 2))) {
        return ClassId::Unknown;
    }
    switch (ClassifyGameClass(inner.substr(0, comma))) {
    case ClassId::PlayerFarmer:
        return ClassId::ListOfPlayerFarmer;
    case ClassId::Map:
        return ClassId::ListOfMap;
    case ClassId::Level:
        return ClassId::ListOfLevel;
    default:
        return ClassId::Unknown;
    }
}

ClassId ClassifyArrayType(std::string_view name) {
    for (ClassId id : {ClassId::PlayerFarmer, ClassId::Map, ClassId::Level}) {
        if (name == ArrayTypeName(id)) {
            return id;
        }
    }
    return ClassId::Unknown;
}

} // namespace save::schema
