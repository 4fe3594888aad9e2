/*
 * Splits markup into letters and tags with their byte spans, then builds on that one token list:
 * styled runs for drawing, plain text, a letter count, and a prefix that shows the first letters
 * with its tags closed. Since these all share the tokenizer, they agree on what is a tag and what
 * is text. Anything that is not a well-formed tag stays visible as letters, so malformed markup is
 * never an error. Tags of different kinds may cross, as each closing is matched against the
 * innermost open tag of its own kind.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Markup is parsed here by hand: it is a handful of tags, and the typing tween needs the exact
// byte spans of tags and characters, which no Debian text library hands out.
enum class TagKind { Bold, Italic, Color, Size };

// A span of the markup from begin up to but not including end, in bytes. The colour and size are
// set just on opening tags of their kind.
struct Token {
    enum class Kind { Letter, Open, Close };
    Kind kind = Kind::Letter;
    std::size_t begin = 0;
    std::size_t end = 0;
    TagKind tag = TagKind::Bold;
    Color color;
    float size = 0.0f;
};

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr Color rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

// The array size must match the list. A spare slot would have an empty name, which
// parseRichTextColor() would match for an empty value.
constexpr std::array<NamedColor, 22> kColorNames = {{
    {"aqua", rgb(0, 255, 255)},        {"black", rgb(0, 0, 0)},      {"blue", rgb(0, 0, 255)},
    {"brown", rgb(165, 42, 42)},       {"cyan", rgb(0, 255, 255)},   {"darkblue", rgb(0, 0, 160)},
    {"fuchsia", rgb(255, 0, 255)},     {"green", rgb(0, 128, 0)},    {"grey", rgb(128, 128, 128)},
    {"lightblue", rgb(173, 216, 230)}, {"lime", rgb(0, 255, 0)},     {"magenta", rgb(255, 0, 255)},
    {"maroon", rgb(128, 0, 0)},        {"navy", rgb(0, 0, 128)},     {"olive", rgb(128, 128, 0)},
    {"orange", rgb(255, 165, 0)},      {"purple", rgb(128, 0, 128)}, {"red", rgb(255, 0, 0)},
    {"silver", rgb(192, 192, 192)},    {"teal", rgb(0, 128, 128)},   {"white", rgb(255, 255, 255)},
    {"yellow", rgb(255, 255, 0)},
}};

// Folds ASCII letters alone and does not depend on the locale; the bytes of multi-byte characters
// pass unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Strips one pair of equal quotes. Mismatched ones stay, and the value then fails as a colour or
// number. The length test keeps a lone quote from counting as both ends.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Bytes in the character at i, which must be inside s. The lead byte gives the length: C3 A9
// counts as 2. A cut-off or broken sequence gives 1, so the result is at least 1 and the tokenizer
// moves forward.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (lead >= 0xC0 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3;
    else if (lead >= 0xF0 && lead <= 0xF7)
        n = 4;
    if (i + n > s.size())
        return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 1; // not a valid sequence: the byte stands alone
    return n;
}

/// The tag written inside '<' and '>', if it is one.
std::optional<Token> tagOf(std::string_view inner) {
    Token t;
    // The whole inner text must match, so a space inside the brackets makes it ordinary text.
    if (equalsIgnoreCase(inner, "b") || equalsIgnoreCase(inner, "i")) {
        t.kind = Token::Kind::Open;
        t.tag = lower(inner[0]) == 'b' ? TagKind::Bold : TagKind::Italic;
        return t;
    }
    if (equalsIgnoreCase(inner, "/b") || equalsIgnoreCase(inner, "/i") || equalsIgnoreCase(inner, "/color") ||
        equalsIgnoreCase(inner, "/size")) {
        t.kind = Token::Kind::Close;
        // The letter after the slash is enough to tell the four closings apart.
        const char c = lower(inner[1]);
        t.tag = c == 'b'   ? TagKind::Bold
                : c == 'i' ? TagKind::Italic
                : c == 'c' ? TagKind::Color
                           : TagKind::Size;
        return t;
    }
    if (startsWithIgnoreCase(inner, "color=")) {
        const auto color = parseRichTextColor(unquote(inner.substr(6)));
        // An unknown colour means this is no tag, so the brackets and their content stay in the
        // text.
        if (!color)
            return std::nullopt;
        t.kind = Token::Kind::Open;
        t.tag = TagKind::Color;
        t.color = *color;
        return t;
    }
    if (startsWithIgnoreCase(inner, "size=")) {
        const std::string_view v = unquote(inner.substr(5));
        float size = 0.0f;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
        // The number must use up the whole value: 12 passes, 12px does not. from_chars can also
        // read infinities and NaN, hence the finite test.
        if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(size) || size <= 0.0f)
            return std::nullopt;
        t.kind = Token::Kind::Open;
        t.tag = TagKind::Size;
        t.size = size;
        return t;
    }
    return std::nullopt;
}

/// Characters and tags in order. `open` receives the tags left open at the end.
std::vector<Token> tokenize(std::string_view s, std::vector<TagKind>* open = nullptr) {
    std::vector<Token> tokens;
    std::vector<TagKind> stack;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const std::size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto tag = tagOf(s.substr(i + 1, close - i - 1))) {
                    bool take = true;
                    if (tag->kind == Token::Kind::Close) {
                        // Searching from the back finds the innermost tag of this kind, even under
                        // others: with bold then italic open, a bold closing leaves italic. With
                        // none open, the closing is kept as text.
                        const auto it = std::find(stack.rbegin(), stack.rend(), tag->tag);
                        if (it == stack.rend())
                            take = false;
                        else
                            stack.erase(std::next(it).base());
                    } else {
                        stack.push_back(tag->tag);
                    }
                    if (take) {
                        tag->begin = i;
                        tag->end = close + 1;
                        tokens.push_back(*tag);
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // A '<' that starts no tag becomes one letter, and scanning resumes right after it. In
        // "<<b>" the first '<' is therefore text and the bold tag behind it is still found.
        Token letter;
        letter.begin = i;
        letter.end = i + utf8Length(s, i);
        tokens.push_back(letter);
        i = letter.end;
    }
    if (open != nullptr)
        *open = std::move(stack);
    return tokens;
}

std::string_view closingTag(TagKind kind) {
    switch (kind) {
    case TagKind::Bold:
        return "</b>";
    case TagKind::Italic:
        return "</i>";
    case TagKind::Color:
        return "</color>";
    case TagKind::Size:
        return "</size>";
    }
    return "";
}

} // namespace

std::optional<Color> parseRichTextColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        // Checked up front because the arithmetic below would otherwise mix in the -1 of a bad
        // digit.
        for (const char c : hex)
            if (hexValue(c) < 0)
                return std::nullopt;
        // Alpha stays 1 when the value has 3 or 6 digits.
        std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
        const bool shortForm = hex.size() <= 4;
        const std::size_t count = shortForm ? hex.size() : hex.size() / 2;
        for (std::size_t k = 0; k < count; ++k) {
            // A short digit stands for itself doubled: 8 * 17 = 136, the same as the pair 88, and
            // f * 17 = 255.
            const int v =
                shortForm ? hexValue(hex[k]) * 17 : hexValue(hex[2 * k]) * 16 + hexValue(hex[2 * k + 1]);
            channels[k] = static_cast<float>(v) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    for (const NamedColor& n : kColorNames)
        if (equalsIgnoreCase(value, n.name))
            return n.color;
    return std::nullopt;
}

// Walks the tokens with the current style and starts a new run when a letter's style differs from
// the last run's. An empty pair of tags thus splits nothing, and markup without letters gives no
// runs.
std::vector<TextRun> parseRichText(std::string_view markup, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    std::vector<float> sizes;
    // Counters rather than flags, so that nested bold stays bold until the outer tag closes.
    int bold = 0;
    int italic = 0;
    for (const Token& t : tokenize(markup)) {
        switch (t.kind) {
        case Token::Kind::Open:
            if (t.tag == TagKind::Bold)
                ++bold;
            else if (t.tag == TagKind::Italic)
                ++italic;
            else if (t.tag == TagKind::Color)
                colors.push_back(t.color);
            else
                sizes.push_back(t.size);
            break;
        case Token::Kind::Close:
            // The tokenizer passes only closings with something of their kind open.
            if (t.tag == TagKind::Bold)
                --bold;
            else if (t.tag == TagKind::Italic)
                --italic;
            else if (t.tag == TagKind::Color)
                colors.pop_back();
            else
                sizes.pop_back();
            break;
        case Token::Kind::Letter: {
            TextRun style;
            style.color = colors.empty() ? baseColor : colors.back();
            style.bold = bold > 0;
            style.italic = italic > 0;
            // Size 0 stands for no size tag in force.
            style.size = sizes.empty() ? 0.0f : sizes.back();
            if (runs.empty() || runs.back().color != style.color || runs.back().bold != style.bold ||
                runs.back().italic != style.italic || runs.back().size != style.size)
                runs.push_back(std::move(style));
            runs.back().text.append(markup.substr(t.begin, t.end - t.begin));
            break;
        }
        }
    }
    return runs;
}

std::string richTextPlain(std::string_view markup) {
    std::string out;
    for (const Token& t : tokenize(markup))
        if (t.kind == Token::Kind::Letter)
            out.append(markup.substr(t.begin, t.end - t.begin));
    return out;
}

// Counts encoded characters, not bytes: spaces and line breaks count, and so does each code point
// of a combined character.
std::size_t richTextLetterCount(std::string_view markup) {
    const auto tokens = tokenize(markup);
    return static_cast<std::size_t>(std::count_if(
        tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Token::Kind::Letter; }));
}

// Cuts the markup right after the given letter and closes what is open there: 2 letters of
// "a<b>bc</b>d" give "a<b>b</b>".
std::string richTextPrefix(std::string_view markup, std::size_t letters) {
    // Zero needs its own exit, since the count below is raised before it is compared and would
    // never equal 0.
    if (letters == 0)
        return {};
    const auto tokens = tokenize(markup);
    const auto total = static_cast<std::size_t>(std::count_if(
        tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Token::Kind::Letter; }));
    // Returned as written, including tags the markup itself leaves open.
    if (letters >= total)
        return std::string(markup);
    std::vector<TagKind> open;
    std::size_t shown = 0;
    std::size_t end = 0;
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::Open) {
            open.push_back(t.tag);
        } else if (t.kind == Token::Kind::Close) {
            // The search cannot fail: tokenize() drops closings with nothing of their kind open,
            // and this list follows the same rule as its stack.
            open.erase(std::next(std::find(open.rbegin(), open.rend(), t.tag)).base());
        } else if (++shown == letters) {
            end = t.end;
            break;
        }
    }
    std::string out(markup.substr(0, end));
    // Closes the innermost tag first, so the added closings nest properly.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        out.append(closingTag(*it));
    return out;
}

} // namespace engine
