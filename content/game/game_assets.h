#pragma once
// The game's generated assets: pictures for the menus, short sound clips for the audio
// manager, and the showroom's materials. Made from a few lines of arithmetic each, so that
// the splash is ready at once; registered once per world under the names below.
#include <string>

namespace engine {
class World;
}

namespace content {

namespace clip {
inline const std::string kMenuMusic = "music/menu";
inline const std::string kLevelMusic = "music/level";
inline const std::string kClick = "sfx/click";
inline const std::string kTyping = "sfx/typing";
/// Loops of a vehicle's engine and the harvester's cutter.
inline const std::string kEngine = "sfx/engine";
inline const std::string kCutter = "sfx/cutter";
/// The lucky-spin wheel's tick as a piece passes the pointer.
inline const std::string kTick = "sfx/tick";
} // namespace clip

namespace sprite {
/// "menu/map_<i>", one per map.
std::string map(int index);
/// "menu/level_<m>_<i>", one per level of each map (see map_pictures.h).
std::string level(int map, int index);
inline const std::string kDot = "menu/dot";
inline const std::string kFrame = "menu/level_frame";
inline const std::string kFrameSelected = "menu/level_frame_selected";
inline const std::string kLock = "menu/lock";
inline const std::string kCoin = "menu/coin";
inline const std::string kSpinBadge = "menu/spin_badge";
/// "promo/game_<i>", the cross-promotion icons.
std::string promo(int index);
// The level HUD's shapes: a round button or stick, a ring round the minimap, the caution sign,
// and the pause menu's switch (background off and on, handle).
inline const std::string kRound = "hud/round";
inline const std::string kRing = "hud/ring";
inline const std::string kCaution = "hud/caution";
inline const std::string kSwitchOff = "hud/switch_off";
inline const std::string kSwitchOn = "hud/switch_on";
inline const std::string kHandle = "hud/switch_handle";
} // namespace sprite

inline constexpr int kPromoIcons = 3;

/// Registers every asset above (and the showroom's materials) with the world's registries,
/// unless they are there already.
void registerGameAssets(engine::World& world);

} // namespace content
