#include "platform/core/preferences.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/log.h"

namespace engine {

Preferences::Preferences(std::string file, Log& log) : m_file(std::move(file)), m_log(&log) {}

void Preferences::load() const {
    if (m_loaded)
        return;
    m_loaded = true;
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return;
    std::string error;
    auto text = readFileText(m_file, &error, 4u << 20);
    bool ok = text.has_value();
    if (ok) {
        // Layout: {"key": {"int": 5}} / {"float": 0.5} / {"string": "text"}.
        auto json = nlohmann::json::parse(*text, nullptr, false);
        ok = json.is_object();
        if (!ok)
            error = "not a JSON object";
        for (auto it = json.begin(); ok && it != json.end(); ++it) {
            const auto& v = it.value();
            if (v.is_object() && v.size() == 1 && v.contains("int") && v["int"].is_number_integer())
                m_values[it.key()] = v["int"].get<int>();
            else if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number())
                m_values[it.key()] = v["float"].get<float>();
            else if (v.is_object() && v.size() == 1 && v.contains("string") && v["string"].is_string())
                m_values[it.key()] = v["string"].get<std::string>();
            else {
                ok = false;
                error = "the value of \"" + it.key() + "\" is not an int, float or string entry";
            }
        }
    }
    if (!ok) {
        m_values.clear();
        std::string moveError;
        auto aside = moveFileAside(m_file, &moveError);
        m_log->error("Preferences file " + m_file + " cannot be read (" + error + "); " +
                     (aside ? "kept as " + aside->string() : "could not move it aside: " + moveError) +
                     "; starting with no stored preferences");
    }
}

int Preferences::getInt(const std::string& key, int fallback) const {
    load();
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                           : fallback;
}

float Preferences::getFloat(const std::string& key, float fallback) const {
    load();
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                             : fallback;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    load();
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : fallback;
}

bool Preferences::hasKey(const std::string& key) const {
    load();
    return m_values.count(key) != 0;
}

void Preferences::setInt(const std::string& key, int value) {
    set(key, value);
}
void Preferences::setFloat(const std::string& key, float value) {
    set(key, value);
}
void Preferences::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

void Preferences::deleteKey(const std::string& key) {
    load();
    if (m_values.erase(key) != 0)
        save();
}

void Preferences::deleteAll() {
    load();
    m_values.clear();
    save();
}

void Preferences::set(const std::string& key, Value value) {
    load();
    m_values[key] = std::move(value);
    save();
}

void Preferences::save() {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        if (std::holds_alternative<int>(value))
            json[key] = {{"int", std::get<int>(value)}};
        else if (std::holds_alternative<float>(value))
            json[key] = {{"float", std::get<float>(value)}};
        else
            json[key] = {{"string", std::get<std::string>(value)}};
    }
    std::string error;
    const std::filesystem::path path(m_file);
    if (!ensureFolder(path.parent_path().string(), &error) ||
        !writeFileAtomically(path, json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace),
                             &error))
        m_log->error("Preferences not saved: " + error);
}

} // namespace engine
