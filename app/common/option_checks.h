#pragma once
// Checks for the numeric options of the command-line tools. CLI11's own ranges let NaN through
// (every comparison with NaN is false), accept infinities and print their bounds with six
// decimals; these refuse anything that is not a finite number in range, show the range in the
// help in shortest form, and never echo control bytes of the input back to the terminal.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace options {

/// `value` in the shortest digits that read back the same, written out in full while that
/// takes at most 12 characters ("0.0001", "10000000"), in exponent form beyond ("1e+30").
inline std::string shortest(double value) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec == std::errc{} && result.ptr - buffer <= 12)
        return std::string(buffer, result.ptr);
    result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// `text` with control bytes and bytes past ASCII written as \xNN, quoted.
inline std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

/// A finite number from `low` to `high`, both included.
inline CLI::Validator FiniteRange(double low, double high) {
    const std::string range = shortest(low) + " to " + shortest(high);
    return CLI::Validator(
        [low, high, range](std::string& input) -> std::string {
            double value = 0.0;
            if (!CLI::detail::lexical_cast(input, value) || !std::isfinite(value))
                return "Value " + printable(input) + " is not a finite number";
            if (value < low || value > high)
                return "Value " + printable(input) + " not in range " + range;
            return {};
        },
        "in " + range);
}

} // namespace options
