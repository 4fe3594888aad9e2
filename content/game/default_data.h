#pragma once
// The game's authored data: the first-run contents of the progress record, the objective
// texts and level scenes of the maps, and the outgoing addresses.
#include <array>
#include <string>
#include <vector>

#include "platform/kits/cross_promotion.h"
#include "state/player_data.h"

namespace content {

/// Starting cash, 4 farmers, 3 maps of 10 levels each (the first map open, the first level of
/// every map open).
DefaultPlayerDataValues defaultPlayerData();

/// One objective text per level, one list per map (as many as the maps' levels).
std::vector<LevelObjectives> levelObjectives();

/// The level scene of each map, by map position. Retry and next level reload it by name.
std::vector<std::string> levelSceneNames();

/// The app's page in the platform's app store: the store's app-details address with the
/// app's package identifier as "id".
std::string appStorePageUrl();
/// The developer's page in the platform's app store.
std::string developerPageUrl();
/// The developer's social pages, in the free-cash popup's entry order: video channel (asking
/// the visitor to subscribe), social-network page, photo page, the game's photo page (the
/// company's address), short-message page, professional-network page.
std::array<std::string, 6> socialPageUrls();
/// The developer's other games, for the cross-promotion popup.
std::vector<engine::CrossPromotionGame> crossPromotionGames();

inline constexpr int kLevelsPerMap = 10;

} // namespace content
