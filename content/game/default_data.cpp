/*
 * Builds the starting player record, the objective texts, the scene names and the outgoing
 * addresses, as fresh values on each call. The three maps stand in the same order in the map
 * table, the objective lists and the scene names, so a map added or moved in one has to be added
 * or moved in all. Ids, locks and rewards of levels are computed from a map's place and first
 * reward, while the texts are written out by hand.
 */
#include "content/game/default_data.h"

#include "content/game/game_assets.h"

namespace content {

namespace {

// Goes into the app's own store page only; the promoted games spell out their identifiers
// themselves.
const std::string kPackageIdentifier = "com.varnel.farm";
const std::string kStore = "https://apps.store.example";

} // namespace

DefaultPlayerDataValues defaultPlayerData() {
    DefaultPlayerDataValues d;
    d.playerCash = 1000.0f;
    // Locks are written out here, while the maps below derive theirs from the price. A farmer made
    // free by setting the price to 0 needs isLocked cleared as well.
    d.farmers = {
        {.id = 1, .unlockPrice = 0, .isLocked = false, .farmerName = "Jonas"},
        {.id = 2, .unlockPrice = 500, .isLocked = true, .farmerName = "Marta"},
        {.id = 3, .unlockPrice = 1000, .isLocked = true, .farmerName = "Teodor"},
        {.id = 4, .unlockPrice = 1500, .isLocked = true, .farmerName = "Ilse"},
    };
    // The authored part of a map; its id, lock and levels are worked out in the loop below.
    struct MapText {
        const char* name;
        const char* description;
        int price;
        int firstReward;
    };
    const MapText maps[] = {
        {"Green Valley", "Meadows and orchards by the river: sow, spray and bring in the first harvest.", 0,
         100},
        {"Golden Plains", "Wide wheat and corn fields under a dry sky, worked with the harvester.", 2000,
         250},
        {"Frost Ridge", "A cold upland farm of greenhouses and pumpkins, reached by drone.", 5000, 400},
    };
    int mapId = 1;
    for (const MapText& m : maps) {
        // A price of 0 is what opens a map from the start: Green Valley is open, the maps at 2000
        // and 5000 begin locked.
        DataContainerMap map{.id = mapId,
                             .isLocked = m.price > 0,
                             .mapName = m.name,
                             .unlockPrice = m.price,
                             .mapDescription = m.description,
                             .routes = {}};
        // Level ids run on from map to map: map 2 has (2 - 1) * 10 + 0 + 1 = 11 up to 20. A change
        // of kLevelsPerMap thus renumbers the levels of the maps after the first. Rewards rise by
        // 50 a level, so Green Valley pays 100 up to 550 and Frost Ridge 400 up to 850.
        for (int i = 0; i < kLevelsPerMap; ++i)
            map.routes.push_back({.id = (mapId - 1) * kLevelsPerMap + i + 1,
                                  .isLocked = i > 0,
                                  .reward = m.firstReward + 50 * i,
                                  .isPlayed = false});
        d.maps.push_back(std::move(map));
        ++mapId;
    }
    return d;
}

// Texts are matched by position: entry i of list m, both from 0, belongs to the level with id m *
// 10 + i + 1. Each list holds ten, so a change of kLevelsPerMap means adding or removing texts
// here by hand.
std::vector<LevelObjectives> levelObjectives() {
    return {
        {{
            "Sow the <color=yellow>wheat</color> field behind the barn.",
            "Spray the young wheat before the rain comes.",
            "Drive the tractor across the ford to the <b>orchard</b>.",
            "Harvest the wheat field with the harvester.",
            "Unload the harvest into the trailer at the silo.",
            "Plant the <color=green>watermelons</color> along the river bank.",
            "Follow the farmer's path and feed the animals.",
            "Fly the drone through every checkpoint over the valley.",
            "Bring in the watermelons before dusk.",
            "Harvest the whole valley: <b>wheat, corn and melons</b>.",
        }},
        {{
            "Plough the first strip of the plains.",
            "Sow a strip of <color=yellow>corn</color> by the eastern field.",
            "Spray the corn against the summer pests.",
            "Cut the wheat with the harvester before the storm.",
            "Carry three trailer loads to the grain store.",
            "Drive the loader and stack the hay bales.",
            "Race the pickup truck around the field track.",
            "Scout the dry fields with the drone.",
            "Harvest the corn field and fill the trailer.",
            "Bring in the <b>great harvest</b> of the plains.",
        }},
        {{
            "Clear the snow from the greenhouse road.",
            "Plant <color=orange>pumpkins</color> in the warm greenhouse.",
            "Deliver the seed crates by drone.",
            "Water the pumpkins before the frost.",
            "Drive the tractor up the ridge without sliding off.",
            "Fly the drone through the gates over the ridge.",
            "Load the pumpkins and drive them to the greenhouses.",
            "Vaccinate the herd in the high pasture.",
            "Harvest the mixed field at the top of the ridge.",
            "Finish the season: <b>every field of the ridge</b>.",
        }},
    };
}

// Position 0 is the map with id 1, so the index is the map's id less one.
std::vector<std::string> levelSceneNames() {
    return {"GreenValley", "GoldenPlains", "FrostRidge"};
}

std::string appStorePageUrl() {
    return kStore + "/details?id=" + kPackageIdentifier;
}

std::string developerPageUrl() {
    return kStore + "/developer?id=Varnel";
}

// The position tells which page an entry is, so the order must not change. Entries 2 and 3 share
// one photo address, and a change to it reaches both.
std::array<std::string, 6> socialPageUrls() {
    const std::string photos = "https://photos.varnel.example/varnel";
    return {"https://video.varnel.example/c/varnel?sub_confirmation=1",
            "https://social.varnel.example/varnel",
            photos,
            photos,
            "https://short.varnel.example/varnel",
            "https://work.varnel.example/company/varnel"};
}

// An icon's index has to lie below kPromoIcons, the number of icons registerGameAssets draws;
// otherwise the entry names a picture that is not drawn there.
std::vector<engine::CrossPromotionGame> crossPromotionGames() {
    return {
        {.title = "Harbour Haul",
         .storeUrl = kStore + "/details?id=com.varnel.harbour",
         .iconSprite = sprite::promo(0)},
        {.title = "Orchard Rally",
         .storeUrl = kStore + "/details?id=com.varnel.rally",
         .iconSprite = sprite::promo(1)},
        {.title = "Greenhouse Tycoon",
         .storeUrl = kStore + "/details?id=com.varnel.greenhouse",
         .iconSprite = sprite::promo(2)},
    };
}

} // namespace content
