#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Log;

/// Small values kept by key across runs (kits keep their timers and choices here). Every
/// change is written at once, atomically, to one JSON file; a damaged file is moved aside
/// with an error in the log and the values start empty.
///
/// A setter returns false when the change is refused (a float that is not finite, a text that
/// is not UTF-8) or cannot be written; the error is in the log and the value stays what it was,
/// in memory and on disk. Integers are 64-bit throughout.
class Preferences {
public:
    using Value = std::variant<std::int64_t, float, std::string>;
    using Values = std::map<std::string, Value>;

    /// Several changes that reach the disk in one write, all or none (a kit that keeps two
    /// keys in step, such as a calendar's day and its time, never stores one without the other).
    class Batch {
    public:
        Batch& setInt(std::string key, std::int64_t value);
        Batch& setFloat(std::string key, float value);
        Batch& setString(std::string key, std::string value);
        Batch& deleteKey(std::string key);
        bool empty() const { return m_changes.empty(); }

    private:
        friend class Preferences;
        // In order; a later change of the same key wins. nullopt deletes the key.
        std::vector<std::pair<std::string, std::optional<Value>>> m_changes;
    };

    Preferences(std::string file, Log& log);

    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    bool hasKey(const std::string& key) const;

    bool setInt(const std::string& key, std::int64_t value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);
    bool deleteKey(const std::string& key);
    bool deleteAll();
    /// Applies every change of `batch` in one write, or none of them.
    bool write(const Batch& batch);

    const std::string& file() const { return m_file; }

    /// The file's contents as values, or nullopt with `error` set when they are not all ours:
    /// {"key": {"int": 5}}, {"key": {"float": 0.5}}, {"key": {"string": "text"}}.
    static std::optional<Values> parseText(std::string_view text, std::string* error);
    /// The file's contents for `values`, which hold finite floats and UTF-8 texts only.
    static std::string formatText(const Values& values);

private:
    void load() const;
    bool save(const Values& values, const std::string& what);

    std::string m_file;
    Log* m_log;
    mutable bool m_loaded = false;
    mutable Values m_values;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    mutable std::string m_writeBlocked;
};

} // namespace engine
