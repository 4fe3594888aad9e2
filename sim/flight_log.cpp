/*
 * Keeps flight samples in memory and turns them into one text on request. addLine appends until
 * the row limit, text() lays out header and rows in the same field order, and saveOnFile checks
 * the name, creates the folder and hands the text to an atomic write. Saving leaves the rows in
 * place, so a later save writes them again unless clear() came between.
 */
#include "sim/flight_log.h"

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "sim/quoted_text.h"

const std::array<const char*, 14> flightLog::columns = {
    "time",     "x",        "y",        "z",        "route_x",  "route_y",  "route_z",
    "target_x", "target_y", "target_z", "power_v1", "power_v2", "power_o1", "power_o2"};

// The order here must match columns, since text() pairs headings and values by position alone.
std::array<float, 14> flightLog::Row::values() const {
    return {time,     position.x, position.y, position.z, route.x,  route.y,  route.z,
            target.x, target.y,   target.z,   power[0],   power[1], power[2], power[3]};
}

bool flightLog::addLine(const Row& row) {
    if (m_rows.size() >= maxRows)
        return false;
    m_rows.push_back(row);
    return true;
}

std::string flightLog::text() const {
    std::string out;
    for (const char* c : columns) {
        out += c;
        out += ", ";
    }
    out += '\n';
    for (const Row& r : m_rows) {
        for (float v : r.values()) {
            out += engine::formatFloat(v);
            out += ", ";
        }
        out += '\n';
    }
    return out;
}

bool flightLog::saveOnFile(const std::string& desktop, const std::string& name, std::string* error,
                           std::string* writtenPath) const {
    // Backslashes become slashes before the path is split; where a backslash is an ordinary file
    // name character, a ".." in front of one would otherwise not show up as a part.
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::filesystem::path rel(relative);
    // A NUL byte would end the name where the system reads it, after the checks below.
    bool bad = relative.empty() || rel.is_absolute() || relative.find('\0') != std::string::npos;
    // Compares whole parts, so a..b is accepted while a/../b is refused.
    for (const auto& part : rel)
        if (part == "..")
            bad = true;
    if (bad) {
        if (error != nullptr)
            *error = "the flight log name " + quotedForMessage(name) +
                     " must be a relative name without \"..\" or a NUL byte";
        return false;
    }
    const std::filesystem::path path = std::filesystem::path(desktop) / (relative + ".csv");
    if (!engine::ensureFolder(path.parent_path().string(), error))
        return false;
    if (writtenPath != nullptr)
        *writtenPath = path.string();
    return engine::writeFileAtomically(path, std::string_view(text()), error);
}
