#pragma once
// The game's own commands for scripted runs (farm --headless --script FILE):
//   expect-menu NAME            the navigator's current screen, a MenuNames member (MAIN_MENU ...)
//   expect-popup NAME|none      the open popup, a PopupNames member, or none open
//   expect-field Name.field VALUE
//                               a value worth checking from outside: GameConstants.<member>, or
//                               PlayerData.<member> of the live record, where a member of a
//                               list element is reached through its position
//                               (PlayerData.maps.1.isLocked, PlayerData.farmers.2.farmerName).
//                               Numbers compare as single-precision values, texts exactly,
//                               true/false and null as written.
#include <optional>
#include <string_view>

#include "state/enums.h"

namespace engine {
class ScriptRunner;
}

void addGameScriptCommands(engine::ScriptRunner& runner);

std::string_view MenuNamesText(MenuNames value);
std::optional<MenuNames> MenuNamesFromText(std::string_view text);
std::string_view PopupNamesText(PopupNames value);
std::optional<PopupNames> PopupNamesFromText(std::string_view text);
