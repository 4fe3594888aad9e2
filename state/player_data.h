#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/enums.h"

// The player's progress record and its parts. Members are in declaration order, which is also
// the order of the save file's members; the initialisers are the constructor values. An absent
// text or list (nullopt) is distinct from an empty one and survives a save and a load.

struct PlayerFarmer {
    std::int32_t id = 0;
    std::int32_t unlockPrice = 0;
    bool isLocked = false;
    std::optional<std::string> farmerName;

    bool operator==(const PlayerFarmer&) const = default;
};

struct Level {
    std::int32_t id = 0;
    bool isLocked = false;
    std::int32_t reward = 0;
    bool isPlayed = false;

    bool operator==(const Level&) const = default;
};

struct Map {
    std::int32_t id = 0;
    bool isLocked = false;
    std::optional<std::string> mapName;
    std::int32_t unlockPrice = 0;
    std::int32_t levelCompleted = 0;
    std::optional<std::string> mapDescription;
    // The map's levels in play order; a level is addressed by its position here.
    std::optional<std::vector<Level>> routes;

    bool operator==(const Map&) const = default;
};

struct PlayerData {
    float playerCash = 0.0f; // coins
    std::int32_t currentPlayerLevel = 0;
    std::int32_t rateUS = 0;
    std::int32_t playerExperience = 0;
    std::optional<std::string> playerName;
    float totalCashEarned = 0.0f;
    float totalCashSpend = 0.0f;
    std::int32_t routeCompleted = 0;
    std::int32_t regionsUnlocked = 0;
    std::optional<std::vector<PlayerFarmer>> farmers;
    std::int32_t currentlySelectedFarmer = 0; // position in farmers
    std::optional<std::vector<Map>> maps;
    std::int32_t currentlySelectedMap = 0; // position in maps
    std::int32_t giftCounter = 0;
    std::int32_t maxGifts = 10;
    std::int32_t luckySpinCounter = 0;
    std::int32_t maxSpin = 5;
    bool isCompanyYoutubeClicked = false;
    bool isCompanyFacebookClicked = false;
    bool isCompanyInstagaramClicked = false;
    bool isCompanyTwitterClicked = false;
    bool isCompanyLinkedInClicked = false;
    bool isGameInstagaramClicked = false;
    std::int32_t socialReward = 150; // coins per social page
    bool isBackgroundMusicOn = true;
    bool isSoundFxOn = true;
    bool isMirrorOn = true;
    ControlsType controlsType = ControlsType::Buttons;
    std::int32_t buttonControlLayoutIndex = 0;
    std::int32_t steeringControlLayoutIndex = 0;
    std::int32_t tiltControlLayoutIndex = 0;
    Quality quality = Quality::Low;
    float gameVolume = 0.5f;        // 0 to 1
    float cameraSensitivity = 0.5f; // 0 to 1

    // Compares floats with ==, so a record holding a NaN never equals itself.
    bool operator==(const PlayerData&) const = default;
};

// One objective text per level of a map, indexed by level position (editor-made data).
struct LevelObjectives {
    std::vector<std::string> objectives;
};

// The first-run contents authored in the editor. Member types are those of the saved records;
// they are read once, on the first run only.
struct DataContainerPlayerFarmer {
    std::int32_t id = 0;
    std::int32_t unlockPrice = 0;
    bool isLocked = false;
    std::optional<std::string> farmerName;
};

struct DataContainerLevel {
    std::int32_t id = 0;
    bool isLocked = false;
    std::int32_t reward = 0;
    bool isPlayed = false;
};

struct DataContainerMap {
    std::int32_t id = 0;
    bool isLocked = false;
    std::optional<std::string> mapName;
    std::int32_t unlockPrice = 0;
    std::optional<std::string> mapDescription;
    std::vector<DataContainerLevel> routes;
};

// What the default-data component (DataContainerPlayerData) holds, as plain data.
struct DefaultPlayerDataValues {
    float playerCash = 0.0f; // starting cash, coins
    std::vector<DataContainerPlayerFarmer> farmers;
    std::vector<DataContainerMap> maps;
};

// The first-run record built from the default data: constructor values, the default cash,
// currentPlayerLevel 1, and the farmers, maps and levels copied in list order (every map gets a
// list of routes, empty when its default data has none; levelCompleted stays 0). Saving it is
// the caller's business.
PlayerData MakeFirstRunPlayerData(const DefaultPlayerDataValues& defaults);

// Red, green and blue as six upper-case hexadecimal digits, red first; alpha is ignored.
// (18, 171, 3) gives "12AB03".
std::string ColorToHex(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
