#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "state/player_data.h"
#include "state/save_schema.h"

// Each record class's members, bound once: name and member pointer, in declaration order, which
// is the order of the save file. The member's kind follows from its type. The save-file reader
// and writer and both JSON directions walk these tables, so a new member is one line here.
// Internal to the save-file code.
namespace save {

template <typename Record, typename T>
struct MemberBinding {
    std::string_view name;
    T Record::*pointer;
};

template <typename Record, typename T>
constexpr MemberBinding<Record, T> Bind(std::string_view name, T Record::*pointer) {
    return {name, pointer};
}

// Specialised for each record class: its class, the class of a list of it, and its members.
template <typename Record>
struct RecordMembers;

template <>
struct RecordMembers<PlayerFarmer> {
    static constexpr schema::ClassId classId = schema::ClassId::PlayerFarmer;
    static constexpr schema::ClassId listClassId = schema::ClassId::ListOfPlayerFarmer;
    static constexpr auto members = std::make_tuple( //
        Bind("id", &PlayerFarmer::id),               //
        Bind("unlockPrice", &PlayerFarmer::unlockPrice), Bind("isLocked", &PlayerFarmer::isLocked),
        Bind("farmerName", &PlayerFarmer::farmerName));
};

template <>
struct RecordMembers<Level> {
    static constexpr schema::ClassId classId = schema::ClassId::Level;
    static constexpr schema::ClassId listClassId = schema::ClassId::ListOfLevel;
    static constexpr auto members = std::make_tuple( //
        Bind("id", &Level::id), Bind("isLocked", &Level::isLocked), Bind("reward", &Level::reward),
        Bind("isPlayed", &Level::isPlayed));
};

template <>
struct RecordMembers<Map> {
    static constexpr schema::ClassId classId = schema::ClassId::Map;
    static constexpr schema::ClassId listClassId = schema::ClassId::ListOfMap;
    static constexpr auto members = std::make_tuple( //
        Bind("id", &Map::id), Bind("isLocked", &Map::isLocked), Bind("mapName", &Map::mapName),
        Bind("unlockPrice", &Map::unlockPrice), Bind("levelCompleted", &Map::levelCompleted),
        Bind("mapDescription", &Map::mapDescription), Bind("routes", &Map::routes));
};

template <>
struct RecordMembers<PlayerData> {
    static constexpr schema::ClassId classId = schema::ClassId::PlayerData;
    static constexpr auto members = std::make_tuple(
        Bind("playerCash", &PlayerData::playerCash),
        Bind("currentPlayerLevel", &PlayerData::currentPlayerLevel), Bind("rateUS", &PlayerData::rateUS),
        Bind("playerExperience", &PlayerData::playerExperience), Bind("playerName", &PlayerData::playerName),
        Bind("totalCashEarned", &PlayerData::totalCashEarned),
        Bind("totalCashSpend", &PlayerData::totalCashSpend),
        Bind("routeCompleted", &PlayerData::routeCompleted),
        Bind("regionsUnlocked", &PlayerData::regionsUnlocked), Bind("farmers", &PlayerData::farmers),
        Bind("currentlySelectedFarmer", &PlayerData::currentlySelectedFarmer),
        Bind("maps", &PlayerData::maps), Bind("currentlySelectedMap", &PlayerData::currentlySelectedMap),
        Bind("giftCounter", &PlayerData::giftCounter), Bind("maxGifts", &PlayerData::maxGifts),
        Bind("luckySpinCounter", &PlayerData::luckySpinCounter), Bind("maxSpin", &PlayerData::maxSpin),
        Bind("isCompanyYoutubeClicked", &PlayerData::isCompanyYoutubeClicked),
        Bind("isCompanyFacebookClicked", &PlayerData::isCompanyFacebookClicked),
        Bind("isCompanyInstagaramClicked", &PlayerData::isCompanyInstagaramClicked),
        Bind("isCompanyTwitterClicked", &PlayerData::isCompanyTwitterClicked),
        Bind("isCompanyLinkedInClicked", &PlayerData::isCompanyLinkedInClicked),
        Bind("isGameInstagaramClicked", &PlayerData::isGameInstagaramClicked),
        Bind("socialReward", &PlayerData::socialReward),
        Bind("isBackgroundMusicOn", &PlayerData::isBackgroundMusicOn),
        Bind("isSoundFxOn", &PlayerData::isSoundFxOn), Bind("isMirrorOn", &PlayerData::isMirrorOn),
        Bind("controlsType", &PlayerData::controlsType),
        Bind("buttonControlLayoutIndex", &PlayerData::buttonControlLayoutIndex),
        Bind("steeringControlLayoutIndex", &PlayerData::steeringControlLayoutIndex),
        Bind("tiltControlLayoutIndex", &PlayerData::tiltControlLayoutIndex),
        Bind("quality", &PlayerData::quality), Bind("gameVolume", &PlayerData::gameVolume),
        Bind("cameraSensitivity", &PlayerData::cameraSensitivity));
};

// The enumerations stored in records: their class in the file and how many values they have
// (0 to count - 1; a stored value outside is refused, since tables are indexed by it).
template <typename E>
struct EnumMembers;

template <>
struct EnumMembers<ControlsType> {
    static constexpr schema::ClassId classId = schema::ClassId::ControlsType;
    static constexpr std::int32_t count = static_cast<std::int32_t>(ControlsType::Tilt) + 1;
};

template <>
struct EnumMembers<Quality> {
    static constexpr schema::ClassId classId = schema::ClassId::Quality;
    static constexpr std::int32_t count = static_cast<std::int32_t>(Quality::High) + 1;
};

template <typename T>
struct IsRecordList : std::false_type {};
template <typename T>
struct IsRecordList<std::optional<std::vector<T>>> : std::true_type {
    using Element = T;
};

// The save-file kind of a member of type T (and, for enumerations and lists, its class).
template <typename T>
constexpr schema::FieldSpec FieldSpecOf(std::string_view name) {
    using schema::ClassId;
    using schema::FieldKind;
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return {name, FieldKind::Int32};
    } else if constexpr (std::is_same_v<T, float>) {
        return {name, FieldKind::Single};
    } else if constexpr (std::is_same_v<T, bool>) {
        return {name, FieldKind::Boolean};
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return {name, FieldKind::String};
    } else if constexpr (std::is_enum_v<T>) {
        return {name, FieldKind::Enum, EnumMembers<T>::classId};
    } else {
        static_assert(IsRecordList<T>::value, "a record member of a type the save file cannot hold");
        return {name, FieldKind::List, RecordMembers<typename IsRecordList<T>::Element>::listClassId};
    }
}

// The schema's view of a record class: its members' names and kinds, in order.
template <typename Record>
constexpr auto FieldSpecsOf() {
    return std::apply(
        [](const auto&... member) {
            return std::array<schema::FieldSpec, sizeof...(member)>{
                FieldSpecOf<std::remove_cvref_t<decltype(std::declval<Record>().*member.pointer)>>(
                    member.name)...};
        },
        RecordMembers<Record>::members);
}

// Calls fn(binding) for each member of Record, in declaration order.
template <typename Record, typename Fn>
constexpr void ForEachMember(Fn&& fn) {
    std::apply([&](const auto&... member) { (fn(member), ...); }, RecordMembers<Record>::members);
}

// Calls fn(binding) for the member named `name`; false when Record has no such member.
template <typename Record, typename Fn>
constexpr bool WithMemberNamed(std::string_view name, Fn&& fn) {
    return std::apply(
        [&](const auto&... member) { return ((member.name == name && (fn(member), true)) || ...); },
        RecordMembers<Record>::members);
}

} // namespace save
