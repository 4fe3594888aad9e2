#include "tuning/experiment_path.h"

std::optional<std::filesystem::path> experimentFilePath(const std::string& desktop, const std::string& name,
                                                        std::string* error) {
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    // A folder left empty ("" + "\" + name) gives a leading separator: still below the desktop.
    while (!relative.empty() && relative.front() == '/')
        relative.erase(relative.begin());
    const std::filesystem::path rel(relative);
    bool bad = relative.empty() || relative.back() == '/' || rel.is_absolute();
    for (const auto& part : rel)
        if (part == "..")
            bad = true;
    if (bad) {
        if (error != nullptr)
            *error = "the experiment file name \"" + name +
                     "\" must name a file below the desktop folder, without \"..\"";
        return std::nullopt;
    }
    return std::filesystem::path(desktop) / (relative + ".csv");
}

std::string joinExperimentName(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}
