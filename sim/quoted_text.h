#pragma once
// Text from files and command lines as the simulation's messages show it.
#include <string>
#include <string_view>

/// `text` in double quotes, with control bytes, bytes past ASCII and double quotes written as
/// \xNN: a damaged file or a hostile name cannot write to the terminal. Backslashes stay, as
/// the tuners' own names join folders with them.
inline std::string quotedForMessage(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}
