/*
 * Cuts the argument text of a script command into words and typed values, and escapes text for
 * messages. takeWord consumes its view from the front, so repeated calls walk along the line and
 * restText can then read what remains. The parsers accept a word if the whole of it converts and
 * answer nullopt otherwise.
 */
#include "platform/script/script_args.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine::script {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// For "a b" c this returns a b without the quotes and leaves c. As nullopt also means the end of
// the text, a caller that must tell the two apart passes error and looks whether it was filled.
std::optional<std::string> takeWord(std::string_view& args, std::string* error) {
    args = trim(args);
    if (args.empty())
        return std::nullopt;
    std::string word;
    if (args.front() == '"') {
        const auto close = args.find('"', 1);
        if (close == std::string_view::npos) {
            if (error != nullptr)
                *error = "a quote is not closed";
            return std::nullopt;
        }
        word = std::string(args.substr(1, close - 1));
        args.remove_prefix(close + 1);
        if (!args.empty() && !isBlank(args.front())) {
            if (error != nullptr)
                *error = "a blank must follow a closing quote";
            return std::nullopt;
        }
    } else {
        std::size_t end = 0;
        while (end < args.size() && !isBlank(args[end]))
            ++end;
        word = std::string(args.substr(0, end));
        args.remove_prefix(end);
    }
    args = trim(args);
    return word;
}

std::string restText(std::string_view args) {
    args = trim(args);
    // The next quote after the first must be the last character: "a" "b" is two texts and keeps
    // its quotes.
    if (args.size() >= 2 && args.front() == '"' && args.back() == '"' && args.find('"', 1) == args.size() - 1)
        return std::string(args.substr(1, args.size() - 2));
    return std::string(args);
}

std::optional<bool> parseBool(std::string_view word) {
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    return std::nullopt;
}

std::optional<long long> parseInteger(std::string_view word) {
    long long value = 0;
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, value);
    // from_chars skips no leading blanks and takes no plus sign; 12x stops before end, and a value
    // out of range sets ec.
    if (word.empty() || ec != std::errc() || p != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, value);
    // from_chars also reads inf and nan, which isfinite turns away.
    if (word.empty() || ec != std::errc() || p != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string escapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would compare below 0x20; unsigned, they pass
        // through unchanged and UTF-8 text stays readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // A script's bytes reach the terminal in messages: no escape sequence gets through.
            out += "\\x";
            // High four bits, then low four: byte 0x1b is written as \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// Quotes and backslashes inside the text stay as they are, so the result is for reading and cannot
// always be parsed back.
std::string quote(std::string_view text) {
    return "\"" + escapeControls(text) + "\"";
}

} // namespace engine::script
