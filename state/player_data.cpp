/*
 * Builds the first-run progress record by copying the default data into the saved record types,
 * and separately formats a colour as hex text; both functions work from their arguments alone and
 * keep no state.
 */
#include "state/player_data.h"

PlayerData MakeFirstRunPlayerData(const DefaultPlayerDataValues& defaults) {
    PlayerData data;
    data.playerCash = defaults.playerCash;
    data.currentPlayerLevel = 1;
    // Both lists start as nullopt, so they are created here before anything goes through ->; empty
    // default data therefore gives empty lists, not absent ones.
    data.farmers.emplace();
    data.maps.emplace();

    data.farmers->reserve(defaults.farmers.size());
    for (const DataContainerPlayerFarmer& source : defaults.farmers) {
        data.farmers->push_back(PlayerFarmer{.id = source.id,
                                             .unlockPrice = source.unlockPrice,
                                             .isLocked = source.isLocked,
                                             .farmerName = source.farmerName});
    }

    data.maps->reserve(defaults.maps.size());
    for (const DataContainerMap& source : defaults.maps) {
        // The routes start as an empty vector, not nullopt, because the lines below dereference
        // them. The reference is used only until the next emplace_back.
        Map& map = data.maps->emplace_back(Map{.id = source.id,
                                               .isLocked = source.isLocked,
                                               .mapName = source.mapName,
                                               .unlockPrice = source.unlockPrice,
                                               .levelCompleted = 0,
                                               .mapDescription = source.mapDescription,
                                               .routes = std::vector<Level>{}});
        map.routes->reserve(source.routes.size());
        for (const DataContainerLevel& level : source.routes) {
            // A field not named here silently keeps its initialiser.
            map.routes->push_back(Level{.id = level.id,
                                        .isLocked = level.isLocked,
                                        .reward = level.reward,
                                        .isPlayed = level.isPlayed});
        }
    }
    return data;
}

std::string ColorToHex(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t /*a*/) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex(6, '0');
    const std::uint8_t channels[3] = {r, g, b};
    // Channel i fills digits 2i and 2i + 1, high four bits first: g = 171 is 10 * 16 + 11, so 'A'
    // goes to hex[2] and 'B' to hex[3].
    for (int i = 0; i < 3; ++i) {
        hex[2 * i] = kDigits[channels[i] >> 4];
        hex[2 * i + 1] = kDigits[channels[i] & 0x0F];
    }
    return hex;
}
