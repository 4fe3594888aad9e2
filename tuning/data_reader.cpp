/*
 * Turns the text of an experiment file into one or two rows of finite floats of equal length.
 * readFile resolves the name below the desktop folder, loads the file and passes its text to
 * readText, which cuts it into lines and fields and parses them with parseNumber. Failures come
 * back as a Result whose outcome and message tell a missing file from an unusable one. The pieces
 * made while splitting are views into the caller's text, so they hold only as long as that text
 * does.
 */
#include "tuning/data_reader.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/files.h"
#include "sim/quoted_text.h"
#include "tuning/experiment_path.h"

namespace {

std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Blank lines in the middle are kept so that an index plus one is the line number used in errors.
// A piece after the last newline counts only when it is not empty: "a\nb\n" gives two lines,
// "a\n\nb" gives three.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = text.find('\n', begin);
        std::string_view line = text.substr(begin, end == std::string_view::npos ? text.npos : end - begin);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (end == std::string_view::npos) {
            if (!line.empty())
                lines.push_back(line);
            break;
        }
        lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

// The result has at least one field, even for an empty line, so readText may call back() on it
// unchecked. "1, 2, " gives "1", " 2" and " ".
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = line.find(',', begin);
        if (comma == std::string_view::npos) {
            parts.push_back(line.substr(begin));
            return parts;
        }
        parts.push_back(line.substr(begin, comma - begin));
        begin = comma + 1;
    }
}

dataReader::Result unreadable(const std::string& path, std::size_t line, const std::string& why) {
    dataReader::Result r;
    r.outcome = dataReader::Outcome::Unreadable;
    r.path = path;
    r.error = quotedForMessage(path) + ", line " + std::to_string(line) + ": " + why;
    return r;
}

} // namespace

bool dataReader::parseNumber(std::string_view field, float& out) {
    std::string_view s = trimBlanks(field);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    // The writer's names for the special values; from_chars knows "inf" and "nan" itself.
    if (s == "Infinity" || s == "-Infinity") {
        out = s.front() == '-' ? -std::numeric_limits<float>::infinity()
                               : std::numeric_limits<float>::infinity();
        return true;
    }
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be used up: "0.5x" parses as 0.5 but stops early and is refused. A
    // value outside the range of float sets ec. `out` is left untouched on failure.
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    out = v;
    return true;
}

dataReader::Result dataReader::readText(const std::string& text, const std::string& path) {
    const std::vector<std::string_view> lines = splitLines(text);
    // The number reported is that of the first line that is lacking: 1 for an empty text, 2 for a
    // header alone.
    if (lines.size() < 2)
        return unreadable(path, lines.size() + 1, "a header line and at least one row of values are needed");

    std::vector<std::string_view> first = splitFields(lines[1]);
    // The empty field after the trailing ", " is no value. A line written by hand without the
    // trailing separator keeps its last value.
    if (trimBlanks(first.back()).empty())
        first.pop_back();
    // Row 0 fixes the width n; the second row is measured against it, and the header is not.
    const std::size_t n = first.size();
    if (n == 0)
        return unreadable(path, 2, "the row holds no values");

    Result result;
    result.outcome = Outcome::Read;
    result.path = path;
    for (const std::string_view c : splitFields(lines[0]))
        result.columns.emplace_back(trimBlanks(c));
    if (!result.columns.empty() && result.columns.back().empty())
        result.columns.pop_back();
    // A blank third line (an editor's final newline) is no row of changes.
    const std::size_t rowCount = lines.size() >= 3 && !trimBlanks(lines[2]).empty() ? 2 : 1;
    for (std::size_t r = 0; r < rowCount; ++r) {
        const std::vector<std::string_view> parts = r == 0 ? first : splitFields(lines[2]);
        if (parts.size() < n)
            return unreadable(path, r + 2,
                              "the row has " + std::to_string(parts.size()) + " fields, " +
                                  std::to_string(n) + " are needed");
        std::vector<float> row(n);
        for (std::size_t c = 0; c < n; ++c) {
            const std::string field =
                "field " + std::to_string(c + 1) + " (" + quotedForMessage(trimBlanks(parts[c])) + ")";
            if (!parseNumber(parts[c], row[c]))
                return unreadable(path, r + 2, field + " is not a number");
            // parseNumber accepts infinities and NaN, so they have to be turned away here.
            if (!std::isfinite(row[c]))
                return unreadable(path, r + 2, field + " is not a finite number");
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

// The span points into `rows`, so it must not outlive this Result. With "fitness" as first column,
// a row of 12.5, 0.6, 0.1 gives 0.6, 0.1.
std::span<const float> dataReader::Result::gains() const {
    if (rows.empty())
        return {};
    std::span<const float> row = rows[0];
    if (!columns.empty() && columns[0] == "fitness" && !row.empty())
        row = row.subspan(1);
    return row;
}

dataReader::Result dataReader::readFile(const std::string& desktop, const std::string& filename) {
    std::string error;
    const auto path = experimentFilePath(desktop, filename, &error);
    if (!path) {
        Result r;
        r.outcome = Outcome::Unreadable;
        r.path = filename;
        r.error = error;
        return r;
    }
    std::error_code ec;
    // The Result keeps its default outcome, Missing. A folder of that name ends here too, as does
    // a failed status query, because passing `ec` makes the call return false instead of throwing.
    if (!std::filesystem::is_regular_file(*path, ec)) {
        Result r;
        r.path = path->string();
        return r;
    }
    const std::optional<std::string> text = engine::readFileText(*path, &error);
    if (!text) {
        Result r;
        r.outcome = Outcome::Unreadable;
        r.path = path->string();
        r.error = quotedForMessage(path->string()) + ": " + error;
        return r;
    }
    return readText(*text, path->string());
}
