#pragma once
// Small file helpers shared by the engine's services and the game's save file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file
/// or the new one: the bytes go to a temporary file in the same folder, which is flushed to
/// disk and renamed over `path`; then the folder itself is flushed. On failure the old file
/// is untouched, the temporary file is removed and `error` says what went wrong.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string* error = nullptr);

/// Whole file, or nullopt with `error` set. Files over `maxBytes` are refused.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                       std::string* error = nullptr,
                                                       std::uintmax_t maxBytes = 64u << 20);
std::optional<std::string> readFileText(const std::filesystem::path& path, std::string* error = nullptr,
                                        std::uintmax_t maxBytes = 64u << 20);

/// Moves a damaged file aside in its own folder, as "<name>.damaged-<n>" with the first n
/// that is free, so no earlier copy is overwritten. Returns the new path, or nullopt.
std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& path,
                                                   std::string* error = nullptr);

namespace testhooks {
/// Test hook: when set, writeFileAtomically fails right before the rename, as a crash would.
void failNextAtomicRename(bool fail);
} // namespace testhooks

} // namespace engine
