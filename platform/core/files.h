#pragma once
// Small file helpers shared by the engine's services and the game's save file.
#include <chrono>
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

/// The file that a write meant for `path` should replace: `path` itself when nothing is there
/// or a regular file is; with `followLinks`, the final target of a symbolic link (relative
/// links are taken from the link's folder; the target may be missing, and is then created).
/// Anything else (a folder, a FIFO, a device, a socket, a link when links are not followed)
/// is refused, with `error` saying what is there.
std::optional<std::filesystem::path> replaceableFile(const std::filesystem::path& path, bool followLinks,
                                                     std::string* error = nullptr);

/// Removes what writeFileAtomically leaves beside `path` when the process dies mid-write (the
/// regular files ".NAME.tmp-XXXXXX"), once they are older than `minimumAge`: a younger one may
/// be another process's write in progress. Returns how many were removed.
int removeStaleTemporaryFiles(const std::filesystem::path& path,
                              std::chrono::seconds minimumAge = std::chrono::seconds(60));

/// Moves a damaged file aside in its own folder, as "<name>.damaged-<n>" with the first n
/// that is free, so no earlier copy is overwritten. Returns the new path, or nullopt.
std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& path,
                                                   std::string* error = nullptr);

namespace testhooks {
/// Test hook: when set, writeFileAtomically fails right before the rename, as a crash would.
void failNextAtomicRename(bool fail);
/// Test hook: when set, the next moveFileAside fails, as on a folder that takes no new names.
void failNextMoveAside(bool fail);
} // namespace testhooks

} // namespace engine
