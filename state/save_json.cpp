/*
 * Turns a progress record into JSON and back by walking the record's member tables, so neither
 * direction spells out a member by hand. Writing picks an overload of ValueToJson by the member's
 * type and recurses through lists of records; reading goes through JsonReader, where record()
 * looks up each key and read() checks the value before storing it. Errors carry the path of the
 * member, built up on the way down. A record that fails to read is dropped whole, so callers get
 * either a complete record or an error.
 */
#include "state/save_json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include <fmt/format.h>

#include "platform/core/json_depth.h"
#include "state/record_members.h"

namespace save {

namespace {

using Json = nlohmann::ordered_json;

Json FloatToJson(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    // Integral values print without a fraction, as the fixtures write cash (1500, not 1500.0);
    // -0 keeps its sign as a float.
    if (value == std::trunc(value) && std::fabs(value) < 1e15f && !(value == 0.0f && std::signbit(value))) {
        return static_cast<std::int64_t>(value);
    }
    // The shortest text that reads back as this float, held as the double of that text, so that
    // 0.8f prints as 0.8 rather than 0.800000011920929. Reading goes text -> double -> float, and
    // for a few floats (7.038531e-26f) that double rounding lands on a neighbour; more digits are
    // then taken until it does not (at 17 the double is the float itself).
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Each pass tests the text made by the pass before it. The first tests the shortest form, the
    // pass with digits at 10 tests the 9-digit text, and the pass at 18 tests the 17-digit text
    // and returns in any case, so the loop ends.
    for (int digits = 9;; ++digits) {
        double candidate = 0.0;
        std::from_chars(buffer, written.ptr, candidate);
        if (static_cast<float>(candidate) == value || digits > 17) {
            return candidate;
        }
        written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::general, digits);
    }
}

// One member value as JSON, by the member's type.
Json ValueToJson(std::int32_t value) {
    return value;
}
Json ValueToJson(float value) {
    return FloatToJson(value);
}
Json ValueToJson(bool value) {
    return value;
}
Json ValueToJson(const std::optional<std::string>& text) {
    if (!text) {
        return nullptr;
    }
    return *text;
}
template <typename E>
requires std::is_enum_v<E> Json ValueToJson(E value) {
    return static_cast<std::int32_t>(value);
}
// Declared ahead of its body because it and RecordToJson call each other: a record holds lists,
// and the items of a list are records.
template <typename T>
Json ValueToJson(const std::optional<std::vector<T>>& list);

template <typename Record>
Json RecordToJson(const Record& record) {
    Json json = Json::object();
    // An ordered_json object keeps its keys in the order they are added, so the order of this walk
    // is the order in the text.
    ForEachMember<Record>(
        [&](const auto& binding) { json[std::string(binding.name)] = ValueToJson(record.*binding.pointer); });
    return json;
}

template <typename T>
Json ValueToJson(const std::optional<std::vector<T>>& list) {
    // An absent list and an empty one stay distinct: null for the first, [] for the second.
    if (!list) {
        return nullptr;
    }
    Json items = Json::array();
    for (const T& item : *list) {
        items.push_back(RecordToJson(item));
    }
    return items;
}

// The first float member, in any record of the graph, that is NaN or infinite: its path.
template <typename Record>
bool FindNonFinite(const Record& record, const std::string& path, std::string& found) {
    // The visitor returns nothing and so cannot end the walk. Once this is set, the calls for the
    // remaining members return at once, and `found` keeps the first path.
    bool stop = false;
    ForEachMember<Record>([&](const auto& binding) {
        using T = std::remove_cvref_t<decltype(record.*binding.pointer)>;
        const T& value = record.*binding.pointer;
        if (stop) {
            return;
        }
        if constexpr (std::is_same_v<T, float>) {
            if (!std::isfinite(value)) {
                found = fmt::format("{}.{}", path, binding.name);
                stop = true;
            }
        } else if constexpr (IsRecordList<T>::value) {
            if (value) {
                for (std::size_t i = 0; i < value->size() && !stop; ++i) {
                    // The index goes into the path, so a bad float in the third map is reported
                    // under "PlayerData.maps[2]". The result also ends the loop over the items.
                    stop = FindNonFinite((*value)[i], fmt::format("{}.{}[{}]", path, binding.name, i), found);
                }
            }
        }
    });
    return stop;
}

// --- reading ---

class JsonReader {
public:
    // The error string belongs to the caller and must outlive the reader.
    explicit JsonReader(std::string& error) : error_(error) {}

    // Every member of `json` by name; unknown names are errors, missing ones keep their values.
    template <typename Record>
    bool record(const Json& json, const std::string& path, Record& out);

private:
    bool fail(const std::string& path, std::string_view message) {
        error_ = fmt::format("{}: {}", path, message);
        return false;
    }

    // Accepts a number by its value, not its spelling: 3, 3.0 and 3e0 all give 3, while 3.5 and
    // 2147483648 are refused. `out` is written only on success.
    bool readInt(const Json& json, const std::string& path, std::int32_t& out) {
        if (json.is_number_integer()) {
            // An unsigned value is compared as unsigned, since one above the signed 64-bit range
            // would turn negative in the other comparison and might look small enough.
            if (json.is_number_unsigned()
                    ? json.get<std::uint64_t>() > std::uint64_t{INT32_MAX}
                    : (json.get<std::int64_t>() < INT32_MIN || json.get<std::int64_t>() > INT32_MAX)) {
                return fail(path, "is out of the range of a 32-bit integer");
            }
            out = static_cast<std::int32_t>(json.get<std::int64_t>());
            return true;
        }
        if (json.is_number_float()) {
            const double value = json.get<double>();
            // The first test turns away fractions and NaN, the range tests turn away infinities.
            // Both must come before the cast, which is undefined for a double that does not fit.
            if (value != std::trunc(value) || value < INT32_MIN || value > INT32_MAX) {
                return fail(path, "must be a 32-bit integer");
            }
            out = static_cast<std::int32_t>(value);
            return true;
        }
        return fail(path, "must be an integer");
    }

    bool readFloat(const Json& json, const std::string& path, float& out) {
        if (!json.is_number()) {
            return fail(path, "must be a number");
        }
        const double value = json.get<double>();
        // From here up a double rounds to infinity as a float (the largest float plus half a step).
        constexpr double kFloatOverflow = 0x1.ffffffp127;
        // 3.5e38 is refused here, but a value too small for a float, such as 1e-50, is accepted
        // and becomes 0.
        if (std::fabs(value) >= kFloatOverflow) {
            return fail(path, "is out of the range of a single-precision float");
        }
        out = static_cast<float>(value);
        return true;
    }

    bool readBool(const Json& json, const std::string& path, bool& out) {
        if (!json.is_boolean()) {
            return fail(path, "must be true or false");
        }
        out = json.get<bool>();
        return true;
    }

    bool readText(const Json& json, const std::string& path, std::optional<std::string>& out) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        if (!json.is_string()) {
            return fail(path, "must be a string or null");
        }
        out = json.get<std::string>();
        return true;
    }

    template <typename E>
    requires std::is_enum_v<E>
    bool read(const Json& json, const std::string& path, E& out) {
        constexpr std::int32_t count = EnumMembers<E>::count;
        std::int32_t value = 0;
        if (!readInt(json, path, value)) {
            return false;
        }
        // With a count of 3 the values 0, 1 and 2 pass. The check comes before the cast, so the
        // record never receives an enumeration value outside its members.
        if (value < 0 || value >= count) {
            return fail(path, fmt::format("{} is not a valid value (0 to {})", value, count - 1));
        }
        out = static_cast<E>(value);
        return true;
    }

    bool read(const Json& json, const std::string& path, std::int32_t& out) {
        return readInt(json, path, out);
    }
    bool read(const Json& json, const std::string& path, float& out) { return readFloat(json, path, out); }
    bool read(const Json& json, const std::string& path, bool& out) { return readBool(json, path, out); }
    bool read(const Json& json, const std::string& path, std::optional<std::string>& out) {
        return readText(json, path, out);
    }

    template <typename T>
    bool read(const Json& json, const std::string& path, std::optional<std::vector<T>>& out) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        if (!json.is_array()) {
            return fail(path, "must be a list or null");
        }
        // Makes the list present before any item is read, so [] gives an empty list and not an
        // absent one.
        out.emplace();
        out->reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            // The item is created first and filled in place. The reference stays good because
            // reading the item only adds to lists inside it, never to this one.
            if (!record(json[i], fmt::format("{}[{}]", path, i), out->emplace_back())) {
                return false;
            }
        }
        return true;
    }

    std::string& error_;
};

template <typename Record>
bool JsonReader::record(const Json& json, const std::string& path, Record& out) {
    if (!json.is_object()) {
        return fail(path, "must be an object");
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& name = it.key();
        const Json& value = it.value();
        const std::string memberPath = fmt::format("{}.{}", path, name);
        bool ok = true;
        // The member's type selects the overload of read(), and a list member leads back into
        // record() for each item.
        const bool known = WithMemberNamed<Record>(
            name, [&](const auto& binding) { ok = read(value, memberPath, out.*binding.pointer); });
        if (!known) {
            return fail(memberPath, "is not a member of the record");
        }
        // The failing read has already set the error with the deeper path, so it is passed up
        // untouched.
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

Json PlayerDataToJson(const PlayerData& data) {
    return RecordToJson(data);
}

std::string PlayerDataToJsonText(const PlayerData& data) {
    try {
        return PlayerDataToJson(data).dump(4, ' ', false, Json::error_handler_t::replace) + "\n";
    } catch (const std::exception&) {
        return {}; // out of memory
    }
}

std::string FindNonFiniteFloat(const PlayerData& data) {
    std::string found;
    FindNonFinite(data, "PlayerData", found);
    return found;
}

PlayerDataReadResult PlayerDataFromJson(const Json& json) {
    PlayerDataReadResult result;
    try {
        // Filled on the side and moved into the result only after the whole record has been read,
        // so an error halfway never hands out a partly filled one.
        PlayerData data;
        JsonReader reader(result.error);
        if (reader.record(json, "PlayerData", data)) {
            result.playerData = std::move(data);
        }
    } catch (const std::exception& e) {
        result.playerData.reset();
        result.error = e.what();
    }
    return result;
}

PlayerDataReadResult PlayerDataFromJsonText(std::string_view text) {
    // A record nests five deep (PlayerData, maps, a map, its routes, a level); a little room past
    // that keeps the message about the member for near misses.
    constexpr int kMaxDepth = 8;
    // This runs on the raw text, so input nested too deeply is turned away before the parser
    // builds anything from it.
    if (std::optional<std::string> deep = engine::jsonNestingError(text, kMaxDepth)) {
        PlayerDataReadResult result;
        result.error = "not a record: " + *deep;
        return result;
    }
    Json json;
    try {
        json = Json::parse(text);
    } catch (const std::exception& e) {
        PlayerDataReadResult result;
        result.error = fmt::format("not valid JSON: {}", e.what());
        return result;
    }
    return PlayerDataFromJson(json);
}

} // namespace save
