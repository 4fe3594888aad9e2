#pragma once
// Rich-text markup of interface texts: <color=yellow>...</color>, <color=#RRGGBB>,
// <color=#RRGGBBAA> (also #RGB and #RGBA, quotes allowed), <b>, <i> and <size=N>, nested
// freely. A '<' that does not open one of these tags, and a closing tag with nothing of its
// kind open, are ordinary characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

/// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
    /// Font size in canvas units; 0 keeps the text's own size.
    float size = 0.0f;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// The runs of `markup`; text outside colour tags takes `baseColor`.
std::vector<TextRun> parseRichText(std::string_view markup, Color baseColor);
/// The characters shown, markup left out.
std::string richTextPlain(std::string_view markup);
/// How many characters are shown (UTF-8 code points; markup left out).
std::size_t richTextLetterCount(std::string_view markup);
/// The markup of the first `letters` characters shown, for typing text out: each tag before
/// the last of them is written whole, and the tags still open are closed at the end. With all
/// the characters (or more) it is `markup` itself; with 0 it is empty.
std::string richTextPrefix(std::string_view markup, std::size_t letters);
/// A colour tag's value: a name ("yellow", "red", ...) or "#" and 3, 4, 6 or 8 hex digits.
std::optional<Color> parseRichTextColor(std::string_view value);

} // namespace engine
