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
//                               true/false and null as written. Other folders teach it more
//                               owners (addExpectFieldOwner).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "state/enums.h"

namespace engine {
class ScriptRunner;
class World;
} // namespace engine

void addGameScriptCommands(engine::ScriptRunner& runner);

/// Reads `member` (the dotted rest of "Owner.member...") of an owner for expect-field: its value
/// as JSON (texts, numbers, true/false; objects as their path or "none"), or nullopt with
/// `error` saying what is missing.
using ExpectFieldReader = std::function<std::optional<nlohmann::ordered_json>(
    engine::World& world, std::string_view member, std::string& error)>;
/// Teaches expect-field the owner `owner` ("HudMenuManager"), process-wide; adding it again
/// replaces the reader.
void addExpectFieldOwner(std::string owner, ExpectFieldReader reader);

std::string_view MenuNamesText(MenuNames value);
std::optional<MenuNames> MenuNamesFromText(std::string_view text);
std::string_view PopupNamesText(PopupNames value);
std::optional<PopupNames> PopupNamesFromText(std::string_view text);
