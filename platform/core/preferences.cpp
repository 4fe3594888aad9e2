/*
 * Keeps typed preference values in memory, backed by a JSON file that is read on first use and
 * rewritten whole when something changes. Each setter makes a batch of one change and passes it to
 * write, which checks the batch, applies it to a copy of the values, saves the copy and only then
 * adopts it, so a failed save leaves memory as it was. In the file each value is an object whose
 * single key names its type, which keeps the int 5 and the float 5 apart.
 */
#include "platform/core/preferences.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/json_depth.h"
#include "platform/core/log.h"

namespace engine {

namespace {

// 4 * 2^20 = 4,194,304 bytes, the limit given to readFileText.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
// {"key": {"int": 5}}: two levels; anything deeper is not ours.
constexpr int kMaxDepth = 2;

// Runs the same strict dump that formatText uses, which throws on invalid UTF-8, so text accepted
// here cannot make the later save throw for that reason.
bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Why `value` cannot be stored under `key`, or empty.
std::string RefusalOf(const std::string& key, const std::optional<Preferences::Value>& value) {
    // Tested first because the messages below quote the key; it applies to deletions too, which
    // carry no value.
    if (!IsUtf8(key))
        return "the key is not valid UTF-8";
    if (!value)
        return {};
    // JSON has no NaN or infinity. The library would write null, which EntryValue rejects, and the
    // whole file would then be refused at the next load.
    if (const float* f = std::get_if<float>(&*value); f != nullptr && !std::isfinite(*f))
        return fmt::format("\"{}\" is {}, not a finite number", key, *f);
    if (const std::string* s = std::get_if<std::string>(&*value); s != nullptr && !IsUtf8(*s))
        return fmt::format("the text of \"{}\" is not valid UTF-8", key);
    return {};
}

// The stored value of one entry, or nullopt when the entry is not one of ours.
std::optional<Preferences::Value> EntryValue(const nlohmann::json& v) {
    // {"int": 5} gives the integer 5 and {"float": 5} gives 5.0f, but {"int": 5.0} is refused
    // because the parser holds 5.0 as a floating-point number.
    if (!v.is_object() || v.size() != 1)
        return std::nullopt;
    const auto entry = v.begin();
    const std::string& kind = entry.key();
    const nlohmann::json& inner = entry.value();
    if (kind == "int" && inner.is_number_integer()) {
        // The parser holds non-negative integers as unsigned, so 9223372036854775808, one above
        // the int64 maximum, would otherwise turn negative in the conversion.
        if (inner.is_number_unsigned() &&
            inner.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return inner.get<std::int64_t>();
    }
    if (kind == "float" && inner.is_number()) {
        const double d = inner.get<double>();
        // Checked as a double before narrowing: 1e39 is a finite double but lies beyond the
        // largest float, about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(d);
    }
    if (kind == "string" && inner.is_string())
        return inner.get<std::string>();
    return std::nullopt;
}

} // namespace

// Batch methods only append, without merging, so when a key occurs twice the later change wins
// once write applies them in order.
Preferences::Batch& Preferences::Batch::setInt(std::string key, std::int64_t value) {
    m_changes.emplace_back(std::move(key), Value(value));
    return *this;
}
Preferences::Batch& Preferences::Batch::setFloat(std::string key, float value) {
    m_changes.emplace_back(std::move(key), Value(value));
    return *this;
}
Preferences::Batch& Preferences::Batch::setString(std::string key, std::string value) {
    m_changes.emplace_back(std::move(key), Value(std::move(value)));
    return *this;
}
Preferences::Batch& Preferences::Batch::deleteKey(std::string key) {
    // An empty optional marks a deletion; write erases the key when it meets one.
    m_changes.emplace_back(std::move(key), std::nullopt);
    return *this;
}

// Does not touch the file; the log is kept by pointer and must outlive this object.
Preferences::Preferences(std::string file, Log& log) : m_file(std::move(file)), m_log(&log) {}

void Preferences::load() const {
    if (m_loaded)
        return;
    // Set before the work, so a missing or damaged file is not tried again on every later call.
    m_loaded = true;
    // Through a symbolic link to the file it names (kept aside there when damaged), so that the
    // link stays; anything else as it stands.
    const std::filesystem::path file = replaceableFile(m_file, /*followLinks=*/true).value_or(m_file);
    removeStaleTemporaryFiles(file);
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // present. A missing file is the normal first run and leaves the values empty without an
    // error.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return;
    std::string error;
    std::optional<Values> values;
    if (auto text = readFileText(file, &error, kMaxFileBytes))
        values = parseText(*text, &error);
    if (values) {
        m_values = std::move(*values);
        return;
    }
    std::string moveError;
    auto aside = moveFileAside(file, &moveError);
    // Makes save refuse from here on, so that the damaged file still in place is not overwritten
    // by a nearly empty one.
    if (!aside)
        m_writeBlocked = "the damaged file " + m_file + " could not be moved aside";
    m_log->error("Preferences file " + m_file + " cannot be read (" + error + "); " +
                 (aside ? "kept as " + aside->string() : "could not move it aside: " + moveError) +
                 "; starting with no stored preferences");
}

// The stored type must match exactly: a key written by setFloat yields the fallback here, although
// hasKey reports it. The other getters work the same way.
std::int64_t Preferences::getInt(const std::string& key, std::int64_t fallback) const {
    load();
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<std::int64_t>(it->second)
               ? std::get<std::int64_t>(it->second)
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

bool Preferences::setInt(const std::string& key, std::int64_t value) {
    return write(Batch().setInt(key, value));
}
bool Preferences::setFloat(const std::string& key, float value) {
    return write(Batch().setFloat(key, value));
}
bool Preferences::setString(const std::string& key, const std::string& value) {
    return write(Batch().setString(key, value));
}
bool Preferences::deleteKey(const std::string& key) {
    return write(Batch().deleteKey(key));
}

bool Preferences::deleteAll() {
    load();
    if (m_values.empty())
        return true;
    // Saved before the map is cleared, so a failure keeps the old values in memory.
    if (!save({}, "all keys")) {
        return false;
    }
    m_values.clear();
    return true;
}

bool Preferences::write(const Batch& batch) {
    load();
    std::string keys;
    // The whole batch is checked before anything is applied, so one refused change drops all of
    // them.
    for (const auto& [key, value] : batch.m_changes) {
        if (std::string why = RefusalOf(key, value); !why.empty()) {
            m_log->error("Preferences not saved: " + why);
            return false;
        }
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    }
    Values next = m_values;
    for (const auto& [key, value] : batch.m_changes) {
        if (value)
            next[key] = *value;
        else
            next.erase(key);
    }
    // Setting a key to its present value or deleting an absent one succeeds without a disk write.
    // The comparison includes the type, so replacing int 5 with float 5 is saved.
    if (next == m_values)
        return true;
    if (!save(next, keys))
        return false;
    m_values = std::move(next);
    return true;
}

std::optional<Preferences::Values> Preferences::parseText(std::string_view text, std::string* error) {
    if (auto deep = jsonNestingError(text, kMaxDepth)) {
        *error = *deep;
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // With exceptions off, bad text parses to a discarded value, which is not an object either, so
    // this test catches both cases.
    if (!json.is_object()) {
        *error = json.is_discarded() ? "not JSON" : "not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (auto it = json.begin(); it != json.end(); ++it) {
        auto value = EntryValue(it.value());
        // One bad entry rejects the whole file, and load then moves it aside instead of dropping
        // that entry at the next save.
        if (!value) {
            *error = "the value of \"" + it.key() + "\" is not an int, float or string entry";
            return std::nullopt;
        }
        values[it.key()] = std::move(*value);
    }
    return values;
}

std::string Preferences::formatText(const Values& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (std::holds_alternative<std::int64_t>(value))
            json[key] = {{"int", std::get<std::int64_t>(value)}};
        else if (std::holds_alternative<float>(value))
            json[key] = {{"float", std::get<float>(value)}};
        else
            json[key] = {{"string", std::get<std::string>(value)}};
    }
    // Strict: the setters let only UTF-8 through, so nothing is ever replaced on the way out.
    return json.dump(1, ' ', false, nlohmann::json::error_handler_t::strict);
}

bool Preferences::save(const Values& values, const std::string& what) {
    if (!m_writeBlocked.empty()) {
        m_log->error("Preferences not saved (" + what + "): " + m_writeBlocked);
        return false;
    }
    std::string error;
    const std::filesystem::path path(m_file);
    std::optional<std::filesystem::path> target;
    // The order matters: the folder must exist first, and `target` is set before it is
    // dereferenced. The first failing step ends the chain, leaving its reason in `error`.
    if (!ensureFolder(path.parent_path().string(), &error) ||
        !(target = replaceableFile(path, /*followLinks=*/true, &error)) ||
        !writeFileAtomically(*target, formatText(values), &error)) {
        m_log->error("Preferences not saved (" + what + "): " + error);
        return false;
    }
    return true;
}

} // namespace engine
