#include "platform/window/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#ifndef FARM_FONTS_DIR
#define FARM_FONTS_DIR "content/fonts"
#endif

namespace engine {

namespace {

// Characters packed into every atlas: Latin with its extensions, Greek, Cyrillic, the common
// punctuation and the replacement character that stands in for anything else.
struct CodeRange {
    int first;
    int count;
};
constexpr std::array<CodeRange, 7> kRanges{{
    {0x20, 0x5F},   // ASCII
    {0xA0, 0xE0},   // Latin-1 supplement and Latin extended-A
    {0x384, 0x4B},  // Greek
    {0x400, 0x60},  // Cyrillic
    {0x2010, 0x17}, // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},    // euro sign
    {0xFFFD, 1},    // replacement character
}};

constexpr std::array<float, 9> kBuckets{12, 16, 20, 24, 32, 40, 48, 64, 80};
constexpr float kItalicLean = 0.2f;

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

struct FontLibrary::Face {
    std::vector<unsigned char> data; // stb_truetype reads from it for the face's whole life
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    bool bold = false;

    float ascentRatio() const { return static_cast<float>(ascent) / static_cast<float>(ascent - descent); }
    float lineRatio() const {
        return static_cast<float>(ascent - descent + lineGap) / static_cast<float>(ascent - descent);
    }
};

struct FontLibrary::PackedAtlas {
    FontAtlas atlas;
    const Face* face = nullptr;
    std::array<std::vector<stbtt_packedchar>, kRanges.size()> chars;

    /// The packed glyph of `cp`, or null when it is outside the ranges or the face lacks it.
    const stbtt_packedchar* find(char32_t cp, int& indexInRange, std::size_t& range) const {
        for (std::size_t r = 0; r < kRanges.size(); ++r) {
            const int offset = static_cast<int>(cp) - kRanges[r].first;
            if (offset >= 0 && offset < kRanges[r].count) {
                if (stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp)) == 0)
                    return nullptr;
                indexInRange = offset;
                range = r;
                return &chars[r][static_cast<std::size_t>(offset)];
            }
        }
        return nullptr;
    }
};

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

std::string FontLibrary::defaultFolder() {
    if (const char* env = std::getenv("FARM_FONTS_DIR"); env != nullptr && *env != '\0')
        return env;
    return FARM_FONTS_DIR;
}

bool FontLibrary::loaded() const {
    return m_regular != nullptr;
}

bool FontLibrary::load(const std::string& folder, std::string& error) {
    auto open = [&](const char* file, bool bold, std::string& why) -> std::unique_ptr<Face> {
        const std::string path = folder + "/" + file;
        auto face = std::make_unique<Face>();
        face->data = readFile(path);
        face->bold = bold;
        if (face->data.empty()) {
            why = "cannot read the font " + path;
            return nullptr;
        }
        const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || stbtt_InitFont(&face->info, face->data.data(), offset) == 0) {
            why = "the font " + path + " is not a TrueType font";
            return nullptr;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        if (face->ascent - face->descent <= 0) {
            why = "the font " + path + " has no height";
            return nullptr;
        }
        return face;
    };
    m_atlases.clear();
    m_regular = open(kRegularFile, false, error);
    if (m_regular == nullptr)
        return false;
    std::string boldError;
    m_bold = open(kBoldFile, true, boldError);
    if (m_bold == nullptr)
        error = boldError + "; bold texts use the regular face";
    return true;
}

int FontLibrary::atlasCount() const {
    return static_cast<int>(m_atlases.size());
}

const FontAtlas& FontLibrary::atlasAt(int index) const {
    return m_atlases.at(static_cast<std::size_t>(index))->atlas;
}

const FontAtlas& FontLibrary::atlas(bool bold, float pixelHeight) {
    return packed(bold, pixelHeight).atlas;
}

const FontLibrary::PackedAtlas& FontLibrary::packed(bool bold, float pixelHeight) {
    const Face* face = bold && m_bold != nullptr ? m_bold.get() : m_regular.get();
    float bucket = kBuckets.back();
    for (float b : kBuckets)
        if (b >= pixelHeight - 0.01f) {
            bucket = b;
            break;
        }
    for (const auto& a : m_atlases)
        if (a->face == face && a->atlas.pixelHeight == bucket)
            return *a;

    auto entry = std::make_unique<PackedAtlas>();
    entry->face = face;
    entry->atlas.index = static_cast<int>(m_atlases.size());
    entry->atlas.bold = face->bold;
    entry->atlas.pixelHeight = bucket;
    // Small sizes are oversampled across for crisper stems once they are scaled.
    const unsigned oversample = bucket <= 32.0f ? 2u : 1u;
    int width = 512;
    int height = 256;
    for (;;) {
        entry->atlas.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        std::array<stbtt_pack_range, kRanges.size()> ranges{};
        for (std::size_t r = 0; r < kRanges.size(); ++r) {
            entry->chars[r].assign(static_cast<std::size_t>(kRanges[r].count), stbtt_packedchar{});
            ranges[r].font_size = bucket;
            ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
            ranges[r].num_chars = kRanges[r].count;
            ranges[r].chardata_for_range = entry->chars[r].data();
        }
        stbtt_pack_context context;
        if (stbtt_PackBegin(&context, entry->atlas.pixels.data(), width, height, 0, 1, nullptr) == 0)
            break;
        stbtt_PackSetOversampling(&context, oversample, 1);
        stbtt_PackSetSkipMissingCodepoints(&context, 1);
        const int ok = stbtt_PackFontRanges(&context, face->data.data(), 0, ranges.data(),
                                            static_cast<int>(ranges.size()));
        stbtt_PackEnd(&context);
        if (ok != 0 || height >= 4096)
            break;
        // Too small for every glyph: grow, keeping the atlas about twice as wide as tall.
        if (width <= height)
            width *= 2;
        else
            height *= 2;
    }
    entry->atlas.width = width;
    entry->atlas.height = height;
    m_atlases.push_back(std::move(entry));
    return *m_atlases.back();
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool good = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                good = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr std::array<char32_t, 4> kMin{0, 0x80, 0x800, 0x10000};
        if (good &&
            (cp < kMin[static_cast<std::size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            good = false;
        if (!good) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout FontLibrary::layout(const TextLayoutRequest& request) {
    TextLayout result;
    if (m_regular == nullptr || request.runs == nullptr)
        return result;

    struct Item {
        char32_t cp;
        const PackedAtlas* atlas;
        const stbtt_packedchar* glyph; // null: nothing to draw (line break, unknown and no fallback)
        int glyphIndex;
        std::size_t range;
        float size;
        float advance;
        Color color;
        bool italic;
    };
    std::vector<Item> items;
    const float ppu =
        request.pixelsPerUnit > 0.0f && std::isfinite(request.pixelsPerUnit) ? request.pixelsPerUnit : 1.0f;
    for (const TextRun& run : *request.runs) {
        const float size = run.size > 0.0f ? run.size : request.fontSize;
        const PackedAtlas& atlas = packed(run.bold, size * ppu);
        const float scale = size / atlas.atlas.pixelHeight;
        for (char32_t cp : decodeUtf8(run.text)) {
            if (cp == '\r')
                continue;
            const bool tab = cp == '\t';
            if (tab)
                cp = ' ';
            Item item{cp, &atlas, nullptr, 0, 0, size, 0.0f, run.color, run.italic};
            if (cp != '\n') {
                item.glyph = atlas.find(cp, item.glyphIndex, item.range);
                if (item.glyph == nullptr)
                    item.glyph = atlas.find(0xFFFD, item.glyphIndex, item.range);
                if (item.glyph == nullptr)
                    item.glyph = atlas.find('?', item.glyphIndex, item.range);
                if (item.glyph != nullptr)
                    item.advance = item.glyph->xadvance * scale * (tab ? 4.0f : 1.0f);
            }
            items.push_back(item);
        }
    }

    // Kerning between neighbours of one face and size, in units.
    auto kern = [](const Item& a, const Item& b) {
        if (a.atlas != b.atlas || a.glyph == nullptr || b.glyph == nullptr || a.size != b.size)
            return 0.0f;
        const stbtt_fontinfo& info = a.atlas->face->info;
        const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a.cp), static_cast<int>(b.cp));
        return k == 0 ? 0.0f : static_cast<float>(k) * stbtt_ScaleForPixelHeight(&info, a.size);
    };

    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };
    std::vector<Line> lines;
    const float maxWidth = request.wrap ? request.rect.width : INFINITY;
    std::size_t start = 0;
    while (start <= items.size()) {
        float x = 0.0f;
        std::size_t i = start;
        std::size_t breakAt = std::string::npos; // a space where the line may end
        std::size_t end = items.size();
        std::size_t next = items.size() + 1;
        for (; i < items.size(); ++i) {
            const Item& it = items[i];
            if (it.cp == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            if (it.cp == ' ') {
                breakAt = i;
                x += it.advance + (i > start ? kern(items[i - 1], it) : 0.0f);
                continue;
            }
            const float after = x + it.advance + (i > start ? kern(items[i - 1], it) : 0.0f);
            if (after > maxWidth + 0.01f && i > start) {
                if (breakAt != std::string::npos) {
                    end = breakAt;
                    next = breakAt + 1;
                } else {
                    end = i; // a word longer than the line breaks where it overflows
                    next = i;
                }
                break;
            }
            x = after;
        }
        // Trailing spaces take no room in alignment.
        std::size_t last = end;
        while (last > start && items[last - 1].cp == ' ')
            --last;
        float width = 0.0f;
        for (std::size_t k = start; k < last; ++k)
            width += items[k].advance + (k > start ? kern(items[k - 1], items[k]) : 0.0f);
        lines.push_back({start, end, width});
        if (next > items.size())
            break;
        start = next;
    }

    // Vertical metrics per line: the tallest glyph size on it (the text's size when empty).
    const Face& regular = *m_regular;
    std::vector<float> lineHeights(lines.size());
    std::vector<float> lineAscents(lines.size());
    float total = 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float size = 0.0f;
        for (std::size_t k = lines[l].begin; k < lines[l].end; ++k)
            size = std::max(size, items[k].size);
        if (size == 0.0f)
            size = request.fontSize;
        lineHeights[l] = size * regular.lineRatio();
        lineAscents[l] = size * regular.ascentRatio();
        total += lineHeights[l];
        result.width = std::max(result.width, lines[l].width);
    }
    result.height = total;
    result.lineCount = static_cast<int>(lines.size());

    const UiRect& r = request.rect;
    const auto column = static_cast<int>(request.alignment) % 3; // left, centre, right
    const auto row = static_cast<int>(request.alignment) / 3;    // upper, middle, lower
    float top = r.y + r.height;
    if (row == 1)
        top = r.y + r.height * 0.5f + total * 0.5f;
    else if (row == 2)
        top = r.y + total;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float baseline = top - lineAscents[l];
        float pen = r.x;
        if (column == 1)
            pen = r.x + (r.width - line.width) * 0.5f;
        else if (column == 2)
            pen = r.x + r.width - line.width;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items[k];
            if (k > line.begin)
                pen += kern(items[k - 1], it);
            if (it.glyph != nullptr && it.cp != ' ') {
                const FontAtlas& atlas = it.atlas->atlas;
                float px = 0.0f;
                float py = 0.0f;
                stbtt_aligned_quad q;
                stbtt_GetPackedQuad(it.atlas->chars[it.range].data(), atlas.width, atlas.height,
                                    it.glyphIndex, &px, &py, &q, 0);
                const float s = it.size / atlas.pixelHeight;
                GlyphQuad g;
                g.x0 = pen + q.x0 * s;
                g.x1 = pen + q.x1 * s;
                g.y1 = baseline - q.y0 * s;
                g.y0 = baseline - q.y1 * s;
                g.u0 = q.s0;
                g.v0 = q.t0;
                g.u1 = q.s1;
                g.v1 = q.t1;
                if (it.italic) {
                    g.topShift = kItalicLean * (g.y1 - baseline);
                    g.bottomShift = kItalicLean * (g.y0 - baseline);
                }
                g.color = it.color;
                g.atlas = atlas.index;
                if (g.x1 > g.x0 && g.y1 > g.y0)
                    result.quads.push_back(g);
            }
            pen += it.advance;
        }
        top -= lineHeights[l];
    }
    return result;
}

} // namespace engine
