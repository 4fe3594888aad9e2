#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Whole-file reads and writes for the save file and its tools (POSIX).
namespace save {

// Replaces the file at `path` with `bytes` so that a crash or power loss leaves either the old
// file or the new one, never a mix: the bytes go to a temporary file in the same folder, which is
// flushed to disk, closed (both checked), renamed over `path`, and the folder is flushed. On
// failure returns false with `error` set; the old file is then untouched and no temporary file
// is left behind.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// Reads the whole file. Fails (with `error` set) when it cannot be opened or read, or when it is
// larger than `maxBytes`, without reading it.
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error);

} // namespace save
