#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "state/player_data.h"
#include "state/save_file.h"

// ReadPlayerData's two ways of reading, apart, for tests and the fuzz target. Internal to the
// save-file code.
namespace save {

// The record of a file laid out exactly as SerializePlayerData lays it out (as the .NET
// serialiser does for records built the usual way), read in one pass without building a graph;
// nullopt for any other layout and for anything wrong, with no message: the general reader then
// takes the file and says what is wrong.
std::optional<PlayerData> ReadCanonicalPlayerData(std::span<const std::uint8_t> bytes);

// The general reader: any layout the runtime may write, and a message for whatever is refused.
PlayerDataReadResult ReadPlayerDataAnyLayout(std::span<const std::uint8_t> bytes);

} // namespace save
