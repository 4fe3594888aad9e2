#pragma once
#include <string>

namespace engine {

/// The app's folders, each without a trailing separator. On the desktop they follow the XDG
/// conventions; each can be overridden by an environment variable so that tests and tools
/// run in a folder of their own:
///   persistent data  FARM_DATA_DIR     else $XDG_DATA_HOME/<app>   else ~/.local/share/<app>
///   temporary cache  FARM_CACHE_DIR    else $XDG_CACHE_HOME/<app>  else ~/.cache/<app>
///   user's desktop   FARM_DESKTOP_DIR  else XDG_DESKTOP_DIR from ~/.config/user-dirs.dirs
///                                      else ~/Desktop
struct AppFolders {
    std::string persistentData;
    std::string temporaryCache;
    std::string desktop;

    static AppFolders fromEnvironment(const std::string& appName = "farm");
    /// All three under one folder (for tests): root/data, root/cache, root/desktop.
    static AppFolders under(const std::string& root);
};

/// Creates `folder` and its parents if missing; false (with `error`) if that fails.
bool ensureFolder(const std::string& folder, std::string* error = nullptr);

} // namespace engine
