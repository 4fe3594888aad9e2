#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/save_schema.h"

// How SerializePlayerData lays a record out, for the code that reads that layout back directly.
// Internal to the save-file code.
namespace save {

// The .NET serialiser numbers objects and libraries from one counter in the order it meets them;
// with PlayerData as the root, the game's library is always the second id.
inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kGameLibraryId = 2;

// The rest of a class record after its object id: name, members, member types, library.
const std::vector<std::uint8_t>& LayoutBytes(schema::ClassId id);

// Capacity of a list filled by appending one item at a time: 0, then 4, doubling when full.
std::int32_t AppendedCapacity(std::size_t size);

} // namespace save
