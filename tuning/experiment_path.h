#pragma once
// Where an experiment file lives: below the desktop folder, under a relative name whose
// folder parts are joined by '\' (the tuners' own habit) or '/'.
#include <filesystem>
#include <optional>
#include <string>

/// desktop/<name>.csv with every '\' of `name` read as a folder separator. An empty name, an
/// absolute one or one with a ".." part is refused (nullopt, `error` says why), so that no
/// name from a scene or a command line reaches outside the desktop folder.
std::optional<std::filesystem::path> experimentFilePath(const std::string& desktop, const std::string& name,
                                                        std::string* error = nullptr);

/// `folder` + "\" + `name`, the way the tuners join a folder and a file name.
std::string joinExperimentName(const std::string& folder, const std::string& name);
