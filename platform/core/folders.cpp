/*
 * Resolves the app's data, cache and desktop paths from environment variables and creates folders
 * on request. Each path is tried from the most specific source to the most general, with an empty
 * string meaning that a source has nothing to offer and the next is asked. Resolving a path
 * touches no folder; ensureFolder is the separate step that creates one.
 */
#include "platform/core/folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

// Stops at one character so that the root "/" survives; "/data//" becomes "/data".
std::string trimTrailingSeparators(std::string p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string home() {
    std::string h = env("HOME");
    return h.empty() ? std::string("/tmp") : h;
}

// XDG_DESKTOP_DIR="$HOME/Desktop" in ~/.config/user-dirs.dirs.
std::string xdgDesktop() {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty())
        config = home() + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        // Matches only at the very start of the line, so commented-out entries are passed over.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // No shell reads this file, so a leading $HOME is expanded here: its five characters are
        // replaced by home(), and the rest of the path stays.
        if (value.rfind("$HOME", 0) == 0)
            value = home() + value.substr(5);
        return value;
    }
    return {};
}
} // namespace

AppFolders AppFolders::fromEnvironment(const std::string& appName) {
    AppFolders f;
    f.persistentData = env("FARM_DATA_DIR");
    if (f.persistentData.empty()) {
        const std::string xdg = env("XDG_DATA_HOME");
        f.persistentData = (xdg.empty() ? home() + "/.local/share" : xdg) + "/" + appName;
    }
    f.temporaryCache = env("FARM_CACHE_DIR");
    if (f.temporaryCache.empty()) {
        const std::string xdg = env("XDG_CACHE_HOME");
        f.temporaryCache = (xdg.empty() ? home() + "/.cache" : xdg) + "/" + appName;
    }
    f.desktop = env("FARM_DESKTOP_DIR");
    if (f.desktop.empty())
        f.desktop = xdgDesktop();
    if (f.desktop.empty())
        f.desktop = home() + "/Desktop";
    // Trimming comes last so that it also covers overrides taken straight from the environment.
    f.persistentData = trimTrailingSeparators(f.persistentData);
    f.temporaryCache = trimTrailingSeparators(f.temporaryCache);
    f.desktop = trimTrailingSeparators(f.desktop);
    return f;
}

AppFolders AppFolders::under(const std::string& root) {
    const std::string r = trimTrailingSeparators(root);
    return {r + "/data", r + "/cache", r + "/desktop"};
}

bool ensureFolder(const std::string& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An error does not matter if the folder is there all the same.
    if (ec && !std::filesystem::is_directory(folder)) {
        if (error != nullptr)
            *error = "cannot create folder " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace engine
