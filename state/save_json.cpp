#include "state/save_json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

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

Json TextToJson(const std::optional<std::string>& text) {
    if (!text) {
        return nullptr;
    }
    return *text;
}

Json FarmerToJson(const PlayerFarmer& farmer) {
    Json json = Json::object();
    json["id"] = farmer.id;
    json["unlockPrice"] = farmer.unlockPrice;
    json["isLocked"] = farmer.isLocked;
    json["farmerName"] = TextToJson(farmer.farmerName);
    return json;
}

Json LevelToJson(const Level& level) {
    Json json = Json::object();
    json["id"] = level.id;
    json["isLocked"] = level.isLocked;
    json["reward"] = level.reward;
    json["isPlayed"] = level.isPlayed;
    return json;
}

Json MapToJson(const Map& map) {
    Json json = Json::object();
    json["id"] = map.id;
    json["isLocked"] = map.isLocked;
    json["mapName"] = TextToJson(map.mapName);
    json["unlockPrice"] = map.unlockPrice;
    json["levelCompleted"] = map.levelCompleted;
    json["mapDescription"] = TextToJson(map.mapDescription);
    if (map.routes) {
        Json routes = Json::array();
        for (const Level& level : *map.routes) {
            routes.push_back(LevelToJson(level));
        }
        json["routes"] = std::move(routes);
    } else {
        json["routes"] = nullptr;
    }
    return json;
}

// --- reading ---

class JsonReader {
public:
    explicit JsonReader(std::string& error) : error_(error) {}

    bool record(const Json& json, PlayerData& out);

private:
    bool fail(const std::string& path, std::string_view message) {
        error_ = fmt::format("{}: {}", path, message);
        return false;
    }

    bool readInt(const Json& json, const std::string& path, std::int32_t& out) {
        if (json.is_number_integer()) {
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
    bool readEnum(const Json& json, const std::string& path, std::int32_t count, E& out) {
        std::int32_t value = 0;
        if (!readInt(json, path, value)) {
            return false;
        }
        if (value < 0 || value >= count) {
            return fail(path, fmt::format("{} is not a valid value (0 to {})", value, count - 1));
        }
        out = static_cast<E>(value);
        return true;
    }

    template <typename T, typename ReadItem>
    bool readList(const Json& json, const std::string& path, std::optional<std::vector<T>>& out,
                  ReadItem&& readItem) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        if (!json.is_array()) {
            return fail(path, "must be a list or null");
        }
        out.emplace();
        out->reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (!readItem(json[i], fmt::format("{}[{}]", path, i), out->emplace_back())) {
                return false;
            }
        }
        return true;
    }

    // Calls field(name, value, path) for every member; unknown names are errors.
    template <typename Field>
    bool members(const Json& json, const std::string& path, Field&& field) {
        if (!json.is_object()) {
            return fail(path, "must be an object");
        }
        for (const auto& [name, value] : json.items()) {
            const std::string memberPath = fmt::format("{}.{}", path, name);
            bool known = true;
            if (!field(name, value, memberPath, known)) {
                return false;
            }
            if (!known) {
                return fail(memberPath, "is not a member of the record");
            }
        }
        return true;
    }

    bool level(const Json& json, const std::string& path, Level& out) {
        return members(json, path,
                       [&](const std::string& name, const Json& value, const std::string& at, bool& known) {
                           if (name == "id") {
                               return readInt(value, at, out.id);
                           }
                           if (name == "isLocked") {
                               return readBool(value, at, out.isLocked);
                           }
                           if (name == "reward") {
                               return readInt(value, at, out.reward);
                           }
                           if (name == "isPlayed") {
                               return readBool(value, at, out.isPlayed);
                           }
                           known = false;
                           return true;
                       });
    }

    bool farmer(const Json& json, const std::string& path, PlayerFarmer& out) {
        return members(json, path,
                       [&](const std::string& name, const Json& value, const std::string& at, bool& known) {
                           if (name == "id") {
                               return readInt(value, at, out.id);
                           }
                           if (name == "unlockPrice") {
                               return readInt(value, at, out.unlockPrice);
                           }
                           if (name == "isLocked") {
                               return readBool(value, at, out.isLocked);
                           }
                           if (name == "farmerName") {
                               return readText(value, at, out.farmerName);
                           }
                           known = false;
                           return true;
                       });
    }

    bool map(const Json& json, const std::string& path, Map& out) {
        return members(json, path,
                       [&](const std::string& name, const Json& value, const std::string& at, bool& known) {
                           if (name == "id") {
                               return readInt(value, at, out.id);
                           }
                           if (name == "isLocked") {
                               return readBool(value, at, out.isLocked);
                           }
                           if (name == "mapName") {
                               return readText(value, at, out.mapName);
                           }
                           if (name == "unlockPrice") {
                               return readInt(value, at, out.unlockPrice);
                           }
                           if (name == "levelCompleted") {
                               return readInt(value, at, out.levelCompleted);
                           }
                           if (name == "mapDescription") {
                               return readText(value, at, out.mapDescription);
                           }
                           if (name == "routes") {
                               return readList(value, at, out.routes,
                                               [&](const Json& item, const std::string& itemPath,
                                                   Level& level_) { return level(item, itemPath, level_); });
                           }
                           known = false;
                           return true;
                       });
    }

    std::string& error_;
};

bool JsonReader::record(const Json& json, PlayerData& out) {
    struct IntField {
        std::string_view name;
        std::int32_t PlayerData::*member;
    };
    struct FloatField {
        std::string_view name;
        float PlayerData::*member;
    };
    struct BoolField {
        std::string_view name;
        bool PlayerData::*member;
    };
    static constexpr IntField kInts[] = {
        {"currentPlayerLevel", &PlayerData::currentPlayerLevel},
        {"rateUS", &PlayerData::rateUS},
        {"playerExperience", &PlayerData::playerExperience},
        {"routeCompleted", &PlayerData::routeCompleted},
        {"regionsUnlocked", &PlayerData::regionsUnlocked},
        {"currentlySelectedFarmer", &PlayerData::currentlySelectedFarmer},
        {"currentlySelectedMap", &PlayerData::currentlySelectedMap},
        {"giftCounter", &PlayerData::giftCounter},
        {"maxGifts", &PlayerData::maxGifts},
        {"luckySpinCounter", &PlayerData::luckySpinCounter},
        {"maxSpin", &PlayerData::maxSpin},
        {"socialReward", &PlayerData::socialReward},
        {"buttonControlLayoutIndex", &PlayerData::buttonControlLayoutIndex},
        {"steeringControlLayoutIndex", &PlayerData::steeringControlLayoutIndex},
        {"tiltControlLayoutIndex", &PlayerData::tiltControlLayoutIndex},
    };
    static constexpr FloatField kFloats[] = {
        {"playerCash", &PlayerData::playerCash},
        {"totalCashEarned", &PlayerData::totalCashEarned},
        {"totalCashSpend", &PlayerData::totalCashSpend},
        {"gameVolume", &PlayerData::gameVolume},
        {"cameraSensitivity", &PlayerData::cameraSensitivity},
    };
    static constexpr BoolField kBools[] = {
        {"isCompanyYoutubeClicked", &PlayerData::isCompanyYoutubeClicked},
        {"isCompanyFacebookClicked", &PlayerData::isCompanyFacebookClicked},
        {"isCompanyInstagaramClicked", &PlayerData::isCompanyInstagaramClicked},
        {"isCompanyTwitterClicked", &PlayerData::isCompanyTwitterClicked},
        {"isCompanyLinkedInClicked", &PlayerData::isCompanyLinkedInClicked},
        {"isGameInstagaramClicked", &PlayerData::isGameInstagaramClicked},
        {"isBackgroundMusicOn", &PlayerData::isBackgroundMusicOn},
        {"isSoundFxOn", &PlayerData::isSoundFxOn},
        {"isMirrorOn", &PlayerData::isMirrorOn},
    };

    return members(json, "PlayerData",
                   [&](const std::string& name, const Json& value, const std::string& at, bool& known) {
                       for (const IntField& field : kInts) {
                           if (name == field.name) {
                               return readInt(value, at, out.*field.member);
                           }
                       }
                       for (const FloatField& field : kFloats) {
                           if (name == field.name) {
                               return readFloat(value, at, out.*field.member);
                           }
                       }
                       for (const BoolField& field : kBools) {
                           if (name == field.name) {
                               return readBool(value, at, out.*field.member);
                           }
                       }
                       if (name == "playerName") {
                           return readText(value, at, out.playerName);
                       }
                       if (name == "controlsType") {
                           return readEnum(value, at, 3, out.controlsType);
                       }
                       if (name == "quality") {
                           return readEnum(value, at, 3, out.quality);
                       }
                       if (name == "farmers") {
                           return readList(value, at, out.farmers,
                                           [&](const Json& item, const std::string& itemPath,
                                               PlayerFarmer& f) { return farmer(item, itemPath, f); });
                       }
                       if (name == "maps") {
                           return readList(value, at, out.maps,
                                           [&](const Json& item, const std::string& itemPath, Map& m) {
                                               return map(item, itemPath, m);
                                           });
                       }
                       known = false;
                       return true;
                   });
}

} // namespace

Json PlayerDataToJson(const PlayerData& data) {
    Json json = Json::object();
    json["playerCash"] = FloatToJson(data.playerCash);
    json["currentPlayerLevel"] = data.currentPlayerLevel;
    json["rateUS"] = data.rateUS;
    json["playerExperience"] = data.playerExperience;
    json["playerName"] = TextToJson(data.playerName);
    json["totalCashEarned"] = FloatToJson(data.totalCashEarned);
    json["totalCashSpend"] = FloatToJson(data.totalCashSpend);
    json["routeCompleted"] = data.routeCompleted;
    json["regionsUnlocked"] = data.regionsUnlocked;
    if (data.farmers) {
        Json farmers = Json::array();
        for (const PlayerFarmer& farmer : *data.farmers) {
            farmers.push_back(FarmerToJson(farmer));
        }
        json["farmers"] = std::move(farmers);
    } else {
        json["farmers"] = nullptr;
    }
    json["currentlySelectedFarmer"] = data.currentlySelectedFarmer;
    if (data.maps) {
        Json maps = Json::array();
        for (const Map& map : *data.maps) {
            maps.push_back(MapToJson(map));
        }
        json["maps"] = std::move(maps);
    } else {
        json["maps"] = nullptr;
    }
    json["currentlySelectedMap"] = data.currentlySelectedMap;
    json["giftCounter"] = data.giftCounter;
    json["maxGifts"] = data.maxGifts;
    json["luckySpinCounter"] = data.luckySpinCounter;
    json["maxSpin"] = data.maxSpin;
    json["isCompanyYoutubeClicked"] = data.isCompanyYoutubeClicked;
    json["isCompanyFacebookClicked"] = data.isCompanyFacebookClicked;
    json["isCompanyInstagaramClicked"] = data.isCompanyInstagaramClicked;
    json["isCompanyTwitterClicked"] = data.isCompanyTwitterClicked;
    json["isCompanyLinkedInClicked"] = data.isCompanyLinkedInClicked;
    json["isGameInstagaramClicked"] = data.isGameInstagaramClicked;
    json["socialReward"] = data.socialReward;
    json["isBackgroundMusicOn"] = data.isBackgroundMusicOn;
    json["isSoundFxOn"] = data.isSoundFxOn;
    json["isMirrorOn"] = data.isMirrorOn;
    json["controlsType"] = static_cast<std::int32_t>(data.controlsType);
    json["buttonControlLayoutIndex"] = data.buttonControlLayoutIndex;
    json["steeringControlLayoutIndex"] = data.steeringControlLayoutIndex;
    json["tiltControlLayoutIndex"] = data.tiltControlLayoutIndex;
    json["quality"] = static_cast<std::int32_t>(data.quality);
    json["gameVolume"] = FloatToJson(data.gameVolume);
    json["cameraSensitivity"] = FloatToJson(data.cameraSensitivity);
    return json;
}

std::string PlayerDataToJsonText(const PlayerData& data) {
    try {
        return PlayerDataToJson(data).dump(4, ' ', false, Json::error_handler_t::replace) + "\n";
    } catch (const std::exception&) {
        return {}; // out of memory
    }
}

std::string FindNonFiniteFloat(const PlayerData& data) {
    const std::pair<std::string_view, float> floats[] = {
        {"playerCash", data.playerCash},
        {"totalCashEarned", data.totalCashEarned},
        {"totalCashSpend", data.totalCashSpend},
        {"gameVolume", data.gameVolume},
        {"cameraSensitivity", data.cameraSensitivity},
    };
    for (const auto& [name, value] : floats) {
        if (!std::isfinite(value)) {
            return fmt::format("PlayerData.{}", name);
        }
    }
    return {};
}

PlayerDataReadResult PlayerDataFromJson(const Json& json) {
    PlayerDataReadResult result;
    try {
        PlayerData data;
        JsonReader reader(result.error);
        if (reader.record(json, data)) {
            result.playerData = std::move(data);
        }
    } catch (const std::exception& e) {
        result.playerData.reset();
        result.error = e.what();
    }
    return result;
}

PlayerDataReadResult PlayerDataFromJsonText(std::string_view text) {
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
