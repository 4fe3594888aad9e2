#pragma once
#include <map>
#include <string>
#include <variant>

namespace engine {

class Log;

/// Small values kept by key across runs (kits keep their timers and choices here). Every
/// change is written at once, atomically, to one JSON file; a damaged file is moved aside
/// with an error in the log and the values start empty.
class Preferences {
public:
    Preferences(std::string file, Log& log);

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    const std::string& file() const { return m_file; }

private:
    using Value = std::variant<int, float, std::string>;
    void load() const;
    void set(const std::string& key, Value value);
    void save();

    std::string m_file;
    Log* m_log;
    mutable bool m_loaded = false;
    mutable std::map<std::string, Value> m_values;
};

} // namespace engine
