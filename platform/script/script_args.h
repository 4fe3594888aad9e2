#pragma once
// Reading the arguments of a script command. An argument is a word (no blanks) or a text in
// double quotes, which may hold blanks and keeps leading and trailing ones; quotes have no
// escapes ("a""b" is two texts). Texts at the end of a line ("expect-text PATH TEXT") are the
// rest of the line, or, when the rest is one quoted text, what lies between the quotes.
#include <optional>
#include <string>
#include <string_view>

namespace engine::script {

/// Takes the first argument off `args` (and the blanks after it). Nullopt when none is left,
/// or when a quote is not closed (then `error` says so).
std::optional<std::string> takeWord(std::string_view& args, std::string* error = nullptr);

/// The rest of a line as one text: without the quotes when it is one quoted text.
std::string restText(std::string_view args);

/// "true" or "false".
std::optional<bool> parseBool(std::string_view word);
/// A whole decimal number, nothing else around it.
std::optional<long long> parseInteger(std::string_view word);
/// A finite decimal number, nothing else around it.
std::optional<double> parseNumber(std::string_view word);

/// `text` for messages: line breaks as \n, tabs as \t, other control bytes as \xNN, so that no
/// escape sequence of a script reaches the terminal.
std::string escapeControls(std::string_view text);
/// escapeControls(text) in double quotes.
std::string quote(std::string_view text);

/// `text` without blanks (spaces, tabs, carriage returns) at either end.
std::string_view trim(std::string_view text);

} // namespace engine::script
