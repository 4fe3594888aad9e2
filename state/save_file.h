#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/player_data.h"

// The save file: one PlayerData graph in the binary stream format of the .NET runtime's
// BinaryFormatter, so that files move between this game and a .NET build of the same records.
namespace save {

// The one size limit of the save file, for the reader and every writer: a bigger file is refused
// unread, and a record that would need more is not written (the previous file stays). A real
// save takes a few kilobytes (2400 levels: about 70 KB), so no player comes near it.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{64} << 20;

struct PlayerDataReadResult {
    std::optional<PlayerData> playerData; // set when the bytes held a valid record
    std::string error;                    // otherwise: what is wrong and where

    explicit operator bool() const { return playerData.has_value(); }
};

// The file bytes for `data`, laid out as the .NET serialiser lays out the same records (record
// kinds, object ids and order), lists as built by appending one item at a time. A text that is
// not valid UTF-8 is written with U+FFFD in place of each bad sequence, as the runtime would
// write it, so that every file written here can be read back. Returns an empty vector (never a
// valid file) when the record would take more than kMaxSaveFileBytes or memory runs out, with
// `error` saying which; never throws.
std::vector<std::uint8_t> SerializePlayerData(const PlayerData& data, std::string* error = nullptr);

// Reads a record from save-file bytes. Accepts only the game's record classes and the system
// types they use; members are matched by name (unknown ones ignored, missing ones keep the
// constructor values), a member of the wrong type is an error. Never throws.
PlayerDataReadResult ReadPlayerData(std::span<const std::uint8_t> bytes);

} // namespace save
