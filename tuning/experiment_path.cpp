#include "tuning/experiment_path.h"

#include "sim/quoted_text.h"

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
    // A NUL byte would end the name where the system reads it, after the checks below.
    bool bad = relative.empty() || relative.back() == '/' || rel.is_absolute() ||
               relative.find('\0') != std::string::npos;
    for (const auto& part : rel)
        if (part == "..")
            bad = true;
    if (bad) {
        if (error != nullptr)
            *error = "the experiment file name " + quotedForMessage(name) +
                     " must name a file below the desktop folder, without \"..\" or a NUL byte";
        return std::nullopt;
    }
    return std::filesystem::path(desktop) / (relative + ".csv");
}

std::string joinExperimentName(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}
