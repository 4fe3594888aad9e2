#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "state/player_data.h"
#include "state/save_file.h"

// The progress record as JSON, in the shape of the save-file fixtures: every member by name in
// declaration order, enumerations as their integers, absent texts and lists as null, floats with
// the fewest digits that give the same float back (integral ones without a fraction).
namespace save {

// A float that is not finite becomes null (JSON has no such number); FindNonFiniteFloat tells
// whether that would happen. May throw std::bad_alloc, like any nlohmann::json.
nlohmann::ordered_json PlayerDataToJson(const PlayerData& data);
// PlayerDataToJson as text, indented by four spaces, ending in a newline. Invalid UTF-8 in a text
// comes out as U+FFFD. Never throws; empty (never valid JSON) only when memory runs out.
std::string PlayerDataToJsonText(const PlayerData& data);

// Name of the first float member that is NaN or infinite ("PlayerData.playerCash"), or empty.
std::string FindNonFiniteFloat(const PlayerData& data);

// Reads a record from JSON of that shape. Missing members keep the constructor values; an unknown
// member, a value of the wrong type or out of range is an error naming the member; text nested
// deeper than a record can be is refused before it is parsed. Never throws.
PlayerDataReadResult PlayerDataFromJson(const nlohmann::ordered_json& json);
PlayerDataReadResult PlayerDataFromJsonText(std::string_view text);

} // namespace save
