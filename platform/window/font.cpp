/*
 * Turns styled text runs into positioned, textured quads, keeping the font faces and the glyph
 * atlases that the quads point into. Faces enter through openFace(), which checks the bytes before
 * stb_truetype and HarfBuzz read them. A call to layout() looks in a cache of texts shaped at the
 * origin; on a miss shape() decodes UTF-8, picks a face per character, orders the directions with
 * FriBidi, shapes with HarfBuzz, breaks lines and draws missing glyphs into atlases. Cached quads
 * name atlases by index and keep their vertical texture coordinates in pixels, so layout()
 * finishes a copy against the current atlas heights. Whatever changes the faces must therefore
 * empty the cache, and a regular face of the default family has to be loaded before text comes
 * out.
 */
#include "platform/window/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <unordered_map>

#include <fribidi.h>
#include <hb.h>
#include <stb/stb_truetype.h>

#include "platform/window/font_file.h"

#ifndef FARM_FONTS_DIR
#define FARM_FONTS_DIR "content/fonts"
#endif
#ifndef FARM_FALLBACK_FONTS_DIR
#define FARM_FALLBACK_FONTS_DIR "fonts"
#endif

namespace engine {

namespace {

// Characters rasterised into a default-family atlas when it is made: Latin with its
// extensions, Greek, Cyrillic, the common punctuation and the replacement character. Anything
// else is added when a text first needs it.
struct CodeRange {
    int first;
    // The range ends before first + count: 0x20 with a count of 0x5F covers 0x20 to 0x7E.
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

// Pixel heights at which atlases are made, in rising order because packed() takes the first one
// that is large enough. A height of 18 uses the 20 atlas and is drawn smaller; a height of 100
// uses the 80 atlas and is drawn larger.
constexpr std::array<float, 9> kBuckets{12, 16, 20, 24, 32, 40, 48, 64, 80};
// Sideways shift per unit of height above the baseline, for italic runs.
constexpr float kItalicLean = 0.2f;
constexpr int kAtlasWidth = 1024;
// Atlases grow by doubling from 128 or 256 rows, so they meet this bound exactly.
constexpr int kMaxAtlasHeight = 4096;
// A copy of the default face that Debian's fonts-dejavu-core installs: the last resort when the
// shipped files are damaged.
constexpr const char* kSystemDejaVu = "/usr/share/fonts/truetype/dejavu/";

/// The scripts that have fallback faces.
enum class Script { Common, Arabic, Devanagari, Hangul, Kana, Han };

// Sorts a character by fixed Unicode blocks. The halfwidth and fullwidth block is split: 0xFF66 to
// 0xFF9F is Kana and the rest up to 0xFFEF counts as Han, as does the CJK punctuation from 0x3000.
// A character outside the listed blocks is Common, which makes faceFor() keep it with the
// surrounding text.
Script scriptOf(char32_t cp) {
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
        (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
        return Script::Arabic;
    if ((cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF))
        return Script::Devanagari;
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xAC00 && cp <= 0xD7AF))
        return Script::Hangul;
    if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF66 && cp <= 0xFF9F))
        return Script::Kana;
    if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x3000 && cp <= 0x303F) ||
        (cp >= 0xFF00 && cp <= 0xFF65) || (cp >= 0xFFA0 && cp <= 0xFFEF))
        return Script::Han;
    return Script::Common;
}

// Returns the whole file, or an empty vector when it cannot be opened, is empty or is read short.
// The caller can't tell these cases apart.
std::vector<unsigned char> readFile(const std::string& path) {
    // Opened at the end, so that tellg() gives the size; the seek back to 0 below is needed before
    // reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    // In one read: a byte at a time through a stream buffer is slow for fonts of megabytes.
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    return bytes;
}

/// The fallback faces the build subsets, with the script each stands for and, for Han, the
/// language whose forms it draws.
struct FallbackFile {
    const char* family;
    bool bold;
    const char* file;
    Script script;
    // Empty for faces that are not CJK: faceFor() takes a non-empty language as the sign that a
    // face may stand in for Han.
    const char* language;
};
// Order counts where faceFor() keeps the first match: the Japanese faces come before the Korean
// ones as the last choice for a Han character.
constexpr std::array<FallbackFile, 10> kFallbacks{{
    {"Noto Sans Arabic", false, "NotoSansArabic-Regular.ttf", Script::Arabic, ""},
    {"Noto Sans Arabic", true, "NotoSansArabic-Bold.ttf", Script::Arabic, ""},
    {"Noto Sans Devanagari", false, "NotoSansDevanagari-Regular.ttf", Script::Devanagari, ""},
    {"Noto Sans Devanagari", true, "NotoSansDevanagari-Bold.ttf", Script::Devanagari, ""},
    {"Noto Sans CJK JP", false, "NotoSansCJKjp-Regular.otf", Script::Kana, "ja"},
    {"Noto Sans CJK JP", true, "NotoSansCJKjp-Bold.otf", Script::Kana, "ja"},
    {"Noto Sans CJK KR", false, "NotoSansCJKkr-Regular.otf", Script::Hangul, "ko"},
    {"Noto Sans CJK KR", true, "NotoSansCJKkr-Bold.otf", Script::Hangul, "ko"},
    {"Noto Sans CJK SC", false, "NotoSansCJKsc-Regular.otf", Script::Han, "zh"},
    {"Noto Sans CJK SC", true, "NotoSansCJKsc-Bold.otf", Script::Han, "zh"},
}};

// Cuts a tag at its first separator: "zh-Hant" and "pt_BR" give "zh" and "pt". A tag without one
// comes back whole, since find_first_of() then returns npos.
std::string primaryLanguage(const std::string& tag) {
    return tag.substr(0, tag.find_first_of("-_"));
}

} // namespace

// One opened font, shared by stb_truetype for outlines and HarfBuzz for shaping. Atlases and
// shaped characters hold plain pointers to it, so it lives on the heap behind a unique_ptr and
// keeps its address when m_faces grows.
struct FontLibrary::Face {
    std::string family;
    bool bold = false;
    std::string path;
    // Common means that it is no script's fallback, which holds for the default family and for
    // faces from addFace().
    Script script = Script::Common;  // the script it is the fallback for
    std::string language;            // Han forms: "ja", "ko", "zh"
    std::vector<unsigned char> data; // stb_truetype and HarfBuzz read from it for the face's whole life
    stbtt_fontinfo info{};
    // Vertical metrics in font units. The descent is normally negative, being below the baseline,
    // hence the subtractions in height() and lineRatio().
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    // Font units per em, which openFace() also sets as HarfBuzz's scale.
    int upem = 1000;

    // The body runs before the members are destroyed, so HarfBuzz lets go of its objects while
    // data still exists. A face refused early by openFace() gets here with null pointers, which
    // these calls accept.
    ~Face() {
        hb_font_destroy(hbFont);
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
    }
    // Ascent to descent in font units. openFace() refuses a face where this is not positive, so
    // the two ratios below can divide by it. With an ascent of 900, a descent of -300 and a line
    // gap of 60 the height is 1200, the ascent ratio 0.75 and the line ratio 1.05.
    float height() const { return static_cast<float>(ascent - descent); }
    float ascentRatio() const { return static_cast<float>(ascent) / height(); }
    float lineRatio() const { return static_cast<float>(ascent - descent + lineGap) / height(); }
    // Glyph 0 is the font's "missing" glyph, so it counts as not having the character.
    bool hasGlyph(char32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0; }
};

// An atlas with the state needed to add glyphs to it. Glyphs go left to right on shelves, each
// shelf as tall as its tallest glyph, with a pixel left free between neighbours so that filtering
// does not mix them.
struct FontLibrary::PackedAtlas {
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;
        int xoff = 0, yoff = 0; // from the pen on the baseline, pixels, y down
    };
    FontAtlas atlas;
    const Face* face = nullptr;
    float scale = 1.0f; // font units to atlas pixels
    // Keyed by glyph index and not by character, because shaping can yield glyphs, such as
    // ligatures, that no single character maps to. A map also keeps references to its slots good
    // while others are inserted.
    std::map<int, Slot> slots;
    // Where the next glyph goes, and the tallest glyph on the current shelf so far. Starting at 1
    // leaves a free border at the left and top.
    int shelfX = 1, shelfY = 1, shelfHeight = 0;

    // Finds the glyph's place, drawing it on first use. Blank glyphs, and glyphs that do not fit,
    // are remembered too with a size of zero, so they are not tried again; callers must skip
    // those. Needs face, scale and the atlas size and pixels set beforehand.
    const Slot& slot(int glyph) {
        auto it = slots.find(glyph);
        if (it != slots.end())
            return it->second;
        Slot s;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&face->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        s.w = std::max(0, x1 - x0);
        s.h = std::max(0, y1 - y0);
        s.xoff = x0;
        s.yoff = y0;
        // The width test leaves room for a free column on both sides, so a glyph that passes it
        // fits on a fresh shelf.
        if (s.w > 0 && s.h > 0 && s.w + 2 < atlas.width) {
            // Start a new shelf below the tallest glyph of this one: after a shelf at y 1 whose
            // tallest glyph is 14 rows, the next begins at 16.
            if (shelfX + s.w + 1 > atlas.width) {
                shelfX = 1;
                shelfY += shelfHeight + 1;
                shelfHeight = 0;
            }
            // Only the height grows. With the width unchanged, the pixels already drawn keep their
            // offsets in the row-by-row buffer, so resizing moves no glyph within the image.
            // Normalised vertical coordinates do change, which is why quads hold pixels until
            // layout() divides them.
            while (shelfY + s.h + 1 > atlas.height && atlas.height < kMaxAtlasHeight) {
                atlas.height *= 2;
                atlas.pixels.resize(
                    static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height), 0);
            }
            if (shelfY + s.h + 1 <= atlas.height) {
                s.x = shelfX;
                s.y = shelfY;
                // The atlas width is passed as the stride, so the glyph's rows land under one
                // another inside the larger image.
                stbtt_MakeGlyphBitmap(&face->info,
                                      &atlas.pixels[static_cast<std::size_t>(s.y * atlas.width + s.x)], s.w,
                                      s.h, atlas.width, scale, scale, glyph);
                shelfX += s.w + 1;
                shelfHeight = std::max(shelfHeight, s.h);
                // Goes up once for each glyph drawn into the pixels; blank and unplaced glyphs
                // leave it as it is.
                ++atlas.revision;
            } else {
                s.w = s.h = 0; // the atlas is full: nothing drawn for it
            }
        } else {
            s.w = s.h = 0;
        }
        return slots.emplace(glyph, s).first->second;
    }
};

// The environment variable wins over the folder built in, and an empty value counts as unset.
std::string FontLibrary::defaultFolder() {
    if (const char* env = std::getenv("FARM_FONTS_DIR"); env != nullptr && *env != '\0')
        return env;
    return FARM_FONTS_DIR;
}

std::string FontLibrary::defaultFallbackFolder() {
    if (const char* env = std::getenv("FARM_FALLBACK_FONTS_DIR"); env != nullptr && *env != '\0')
        return env;
    return FARM_FALLBACK_FONTS_DIR;
}

// Asks for the regular face: familyFace() does not answer that with a bold one, so a bold file
// alone is not enough.
bool FontLibrary::loaded() const {
    return familyFace(kDefaultFamily, false) != nullptr;
}

// Reads, checks and opens one face, or returns null with the reason in why. On success why is left
// untouched. The caller adds the face to m_faces and sets its script if it is a fallback.
std::unique_ptr<FontLibrary::Face> FontLibrary::openFace(const FontFaceSpec& spec, std::string& why) const {
    auto face = std::make_unique<Face>();
    face->family = spec.family;
    face->bold = spec.bold;
    face->path = spec.path;
    face->data = readFile(spec.path);
    if (face->data.empty()) {
        why = "cannot read the font " + spec.path;
        return nullptr;
    }
    std::string damage;
    // Must come before any stb_truetype call, because that library does not check the offsets it
    // reads from the file against the file's size.
    if (!validateFontFile(std::span<const unsigned char>(face->data), spec.faceIndex, damage)) {
        // load() searches for the words "is damaged" here and "not a TrueType" below to decide
        // whether to try another copy. Changing either text changes that choice.
        why = "the font " + spec.path + " is damaged: " + damage;
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), spec.faceIndex);
    if (offset < 0 || stbtt_InitFont(&face->info, face->data.data(), offset) == 0) {
        why = "the font " + spec.path + " is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    if (face->ascent - face->descent <= 0) {
        why = "the font " + spec.path + " has no height";
        return nullptr;
    }
    // The blob points into data without copying it, so data must not be resized or replaced from
    // here on. No destroy callback is given, as the vector keeps ownership.
    face->blob =
        hb_blob_create(reinterpret_cast<const char*>(face->data.data()),
                       static_cast<unsigned>(face->data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->hbFace = hb_face_create(face->blob, static_cast<unsigned>(spec.faceIndex));
    face->hbFont = hb_font_create(face->hbFace);
    face->upem = static_cast<int>(hb_face_get_upem(face->hbFace));
    // Makes HarfBuzz give advances and offsets in font units, which shape() then scales to the
    // text's size. One font object thus serves each size.
    hb_font_set_scale(face->hbFont, face->upem, face->upem);
    return face;
}

// What a shaped text depends on. The position of the rectangle is left out, so the same text drawn
// elsewhere, or moving, finds the same entry. A new request field that shape() reads has to be
// added here and in layout(), or texts differing only in it would share a layout.
struct FontLibrary::LayoutKey {
    std::vector<TextRun> runs;
    float fontSize = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float pixelsPerUnit = 0.0f;
    bool wrap = true;
    std::string font;
    std::string language;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

// Needs only to give equal keys equal hashes; operator== settles the rest. Colours are folded into
// one weighted sum, so red 0.6 and green 0.2, each with the same alpha, meet at the same value and
// are told apart by the comparison.
struct FontLibrary::LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const {
        std::size_t h = std::hash<float>{}(k.fontSize);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        for (const TextRun& run : k.runs) {
            mix(std::hash<std::string>{}(run.text));
            mix(std::hash<float>{}(run.color.r + run.color.g * 3.0f + run.color.b * 7.0f +
                                   run.color.a * 11.0f));
            mix(std::hash<float>{}(run.size) ^ (run.bold ? 1u : 0u) ^ (run.italic ? 2u : 0u));
        }
        mix(std::hash<float>{}(k.width));
        mix(std::hash<float>{}(k.height));
        mix(std::hash<float>{}(k.pixelsPerUnit));
        // Alignment and wrap share one number: an alignment of 4 with wrapping gives 9, without it
        // 8.
        mix(static_cast<std::size_t>(k.alignment) * 2u + (k.wrap ? 1u : 0u));
        mix(std::hash<std::string>{}(k.font));
        mix(std::hash<std::string>{}(k.language));
        return h;
    }
};

struct FontLibrary::LayoutCache {
    // Bounded: a text that changes every frame (a timer, a growing count) would grow it
    // without end; past the bound it starts again empty.
    static constexpr std::size_t kMaxLayouts = 2048;
    std::unordered_map<LayoutKey, TextLayout, LayoutKeyHash> layouts;
};

// Replaces the default family, leaving other faces in place. Returns false only when no regular
// face could be opened, and the old default faces are gone by then. A missing bold face is not a
// failure, so error can hold notes although the result is true.
bool FontLibrary::load(const std::string& folder, std::string& error) {
    // Other faces may lay cached texts out differently.
    if (m_cache != nullptr)
        m_cache->layouts.clear();
    error.clear();
    // Atlases point to faces and packed() matches them by address, so they go before the faces do.
    // Emptying them also restarts the atlas indices, which the cached quads refer to; the cache
    // was emptied above for that reason too.
    m_atlases.clear();
    std::erase_if(m_faces, [](const std::unique_ptr<Face>& f) { return f->family == kDefaultFamily; });
    auto note = [&](const std::string& what) { error += (error.empty() ? "" : "; ") + what; };
    // Tried in this order: the folder asked for, the one built in, then the system's copy.
    const std::vector<std::string> folders{folder, FARM_FONTS_DIR, kSystemDejaVu};
    // Regular comes first, as without it the bold face is not worth opening.
    for (const bool bold : {false, true}) {
        const char* file = bold ? kBoldFile : kRegularFile;
        // The first failure for this weight, kept for the message even if later copies fail
        // differently. It is cleared on success, so after the inner loop a non-empty value means
        // that no face was opened.
        std::string first;
        for (std::size_t i = 0; i < folders.size(); ++i) {
            std::string why;
            auto face =
                openFace({.family = kDefaultFamily, .bold = bold, .path = folders[i] + "/" + file}, why);
            if (face == nullptr) {
                if (first.empty())
                    first = why;
                // Only a damaged file makes it worth trying another copy; a missing folder is
                // the caller's to see.
                if (why.find("is damaged") == std::string::npos &&
                    why.find("not a TrueType") == std::string::npos)
                    break;
                continue;
            }
            if (i > 0)
                note(first + "; using the shipped copy " + face->path);
            m_faces.push_back(std::move(face));
            first.clear();
            break;
        }
        if (!first.empty()) {
            if (!bold) {
                note(first);
                return false;
            }
            note(first + "; bold texts use the regular face");
        }
    }
    return true;
}

// Opens each file in the fallback table and returns how many worked. A failed file adds its reason
// to error and the rest are still tried. Faces are appended, so existing atlases and their indices
// stay valid.
int FontLibrary::loadFallbacks(const std::string& folder, std::string& error) {
    // Other faces may lay cached texts out differently.
    if (m_cache != nullptr)
        m_cache->layouts.clear();
    error.clear();
    int count = 0;
    for (const FallbackFile& f : kFallbacks) {
        std::string why;
        auto face = openFace({.family = f.family, .bold = f.bold, .path = folder + "/" + f.file}, why);
        if (face == nullptr) {
            error += (error.empty() ? "" : "; ") + why;
            continue;
        }
        // Set after opening because FontFaceSpec does not carry them here; faceFor() chooses by
        // these two fields.
        face->script = f.script;
        face->language = f.language;
        m_faces.push_back(std::move(face));
        ++count;
    }
    return count;
}

// The added face keeps the Common script, so a text reaches it by its family name, or when
// faceFor() has no better face for a character. On success error is not cleared.
bool FontLibrary::addFace(const FontFaceSpec& spec, std::string& error) {
    // Other faces may lay cached texts out differently.
    if (m_cache != nullptr)
        m_cache->layouts.clear();
    auto face = openFace(spec, error);
    if (face == nullptr)
        return false;
    m_faces.push_back(std::move(face));
    return true;
}

// Both weights are asked for, since a lookup of the regular weight does not report a family that
// has only a bold face.
bool FontLibrary::hasFamily(const std::string& family) const {
    return familyFace(family, false) != nullptr || familyFace(family, true) != nullptr;
}

// The first face with the wanted weight, else the family's regular one, else null. Bold may thus
// fall back to regular, but regular does not fall back to bold.
const FontLibrary::Face* FontLibrary::familyFace(const std::string& family, bool bold) const {
    const Face* regular = nullptr;
    for (const auto& f : m_faces) {
        if (f->family != family)
            continue;
        if (f->bold == bold)
            return f.get();
        if (!f->bold)
            regular = f.get();
    }
    return regular;
}

// Chooses the face for one character. A character of a known script goes to that script's fallback
// faces first, even if the primary face has it, in the wanted weight and then in the other. After
// that come the previous character's face (for Common characters), the primary face, and finally
// whichever face has the glyph, in loading order. Null means that no face draws it.
const FontLibrary::Face* FontLibrary::faceFor(char32_t cp, const Face& primary, const Face* previous,
                                              bool bold, const std::string& language) const {
    const Script script = scriptOf(cp);
    if (script != Script::Common) {
        const std::string lang = primaryLanguage(language);
        // Looks among the fallback faces of one weight that have the glyph. For Han the text's
        // language decides: with "ja-JP" the Japanese face is taken, with "en" the one whose
        // script is Han, and failing both the first CJK face.
        auto pick = [&](bool wantBold) -> const Face* {
            const Face* sameScript = nullptr;
            const Face* ofLanguage = nullptr;
            const Face* anyCjk = nullptr;
            for (const auto& f : m_faces) {
                if (f->script == Script::Common || f->bold != wantBold || !f->hasGlyph(cp))
                    continue;
                if (script != Script::Han) {
                    if (f->script == script)
                        return f.get();
                    continue;
                }
                // Han takes the forms of the text's language; any CJK face can draw it.
                if (!lang.empty() && f->language == lang)
                    ofLanguage = f.get();
                if (f->script == Script::Han)
                    sameScript = f.get();
                if (!f->language.empty() && anyCjk == nullptr)
                    anyCjk = f.get();
            }
            return ofLanguage != nullptr ? ofLanguage : sameScript != nullptr ? sameScript : anyCjk;
        };
        if (const Face* f = pick(bold))
            return f;
        // The right script in the wrong weight is preferred to a face outside the script's
        // fallbacks.
        if (const Face* f = pick(!bold))
            return f;
    }
    // Spaces, digits and punctuation stay with the face of the text around them.
    if (previous != nullptr && previous != &primary && script == Script::Common && previous->hasGlyph(cp))
        return previous;
    if (primary.hasGlyph(cp))
        return &primary;
    for (const auto& f : m_faces)
        if (f->hasGlyph(cp))
            return f.get();
    return nullptr;
}

int FontLibrary::atlasCount() const {
    return static_cast<int>(m_atlases.size());
}

// The index is the one stored in a quad. An index out of range, negative ones included, makes at()
// throw.
const FontAtlas& FontLibrary::atlasAt(int index) const {
    return m_atlases.at(static_cast<std::size_t>(index))->atlas;
}

// Needs a loaded regular face, as the lookup is dereferenced. May create the atlas. The reference
// holds while other atlases are added, because each is owned through a pointer, and ends with the
// next load().
const FontAtlas& FontLibrary::atlas(bool bold, float pixelHeight) {
    return packed(*familyFace(kDefaultFamily, bold), pixelHeight).atlas;
}

// Returns the atlas for a face at the bucket that suits pixelHeight, making it on first use.
// Heights above the last bucket get the last one.
FontLibrary::PackedAtlas& FontLibrary::packed(const Face& face, float pixelHeight) {
    float bucket = kBuckets.back();
    for (float b : kBuckets)
        if (b >= pixelHeight - 0.01f) {
            bucket = b;
            break;
        }
    for (const auto& a : m_atlases)
        if (a->face == &face && a->atlas.pixelHeight == bucket)
            return *a;

    auto entry = std::make_unique<PackedAtlas>();
    entry->face = &face;
    entry->scale = stbtt_ScaleForPixelHeight(&face.info, bucket);
    // Must equal the entry's position in m_atlases, since layout() and atlasAt() use it as a
    // subscript. That holds because the entry is pushed at the end and nothing else is added in
    // between.
    entry->atlas.index = static_cast<int>(m_atlases.size());
    entry->atlas.bold = face.bold;
    entry->atlas.family = face.family;
    entry->atlas.pixelHeight = bucket;
    entry->atlas.width = kAtlasWidth;
    entry->atlas.height = bucket <= 24.0f ? 128 : 256;
    entry->atlas.pixels.assign(static_cast<std::size_t>(entry->atlas.width * entry->atlas.height), 0);
    // Script fallbacks start empty and are filled as texts need their glyphs.
    if (face.script == Script::Common)
        for (const CodeRange& r : kRanges)
            for (int cp = r.first; cp < r.first + r.count; ++cp)
                if (const int glyph = stbtt_FindGlyphIndex(&face.info, cp); glyph != 0)
                    entry->slot(glyph);
    m_atlases.push_back(std::move(entry));
    return *m_atlases.back();
}

// Decodes UTF-8, giving U+FFFD for each byte that does not start a valid sequence and going on at
// the next byte. A broken sequence thus costs one byte at a time, and good text after it is still
// read. For example, C3 A9 gives 0xE9: 0x03 shifted by six, joined with 0x29.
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
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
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

// Here, where the cache is a complete type.
FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

// Returns the text's quads at the requested place, shaping only if the same text was not laid out
// before. Null runs give an empty layout.
TextLayout FontLibrary::layout(const TextLayoutRequest& request) {
    if (request.runs == nullptr)
        return {};
    if (m_cache == nullptr)
        m_cache = std::make_unique<LayoutCache>();
    LayoutKey key{.runs = *request.runs,
                  .fontSize = request.fontSize,
                  .width = request.rect.width,
                  .height = request.rect.height,
                  .alignment = request.alignment,
                  .pixelsPerUnit = request.pixelsPerUnit,
                  .wrap = request.wrap,
                  .font = request.font,
                  .language = request.language};
    auto found = m_cache->layouts.find(key);
    if (found == m_cache->layouts.end()) {
        if (m_cache->layouts.size() >= LayoutCache::kMaxLayouts)
            m_cache->layouts.clear();
        // Shaped at the origin, so that the entry serves any position; the real one is added to
        // the copy below.
        TextLayoutRequest atOrigin = request;
        atOrigin.rect.x = 0.0f;
        atOrigin.rect.y = 0.0f;
        found = m_cache->layouts.emplace(std::move(key), shape(atOrigin)).first;
    }
    // A copy, because the cached quads must keep their pixel rows. A row of 64 is 0.5 in an atlas
    // of 128 rows and 0.25 after it grows to 256, so dividing the cached values themselves would
    // be wrong on the next call.
    TextLayout result = found->second;
    // An atlas may have grown since (or while) the glyphs were added: rows are placed against
    // its height now.
    for (GlyphQuad& q : result.quads) {
        const auto h = static_cast<float>(m_atlases[static_cast<std::size_t>(q.atlas)]->atlas.height);
        q.v0 /= h;
        q.v1 /= h;
        q.x0 += request.rect.x;
        q.x1 += request.rect.x;
        q.y0 += request.rect.y;
        q.y1 += request.rect.y;
    }
    return result;
}

// Does the full work for one text in five steps. The y axis points up, advances are in the text's
// units, and the quads' v coordinates stay in atlas pixels. Drawing new glyphs may add atlases or
// make them taller.
TextLayout FontLibrary::shape(const TextLayoutRequest& request) {
    // Counts the texts shaped; those found in the cache do not add to it.
    ++m_shaped;
    TextLayout result;
    const Face* regular = familyFace(request.font.empty() ? kDefaultFamily : request.font, false);
    if (regular == nullptr)
        regular = familyFace(kDefaultFamily, false);
    if (regular == nullptr || request.runs == nullptr)
        return result;
    // The name of the family really in use, which is the default one when the requested family has
    // no regular face.
    const std::string family = regular->family;
    // Affects only the resolution of the atlas picked, not sizes or positions. Zero, negative and
    // non-finite values count as 1.
    const float ppu =
        request.pixelsPerUnit > 0.0f && std::isfinite(request.pixelsPerUnit) ? request.pixelsPerUnit : 1.0f;

    // 1. The characters in logical order, each with its run, its face and its bidi level.
    struct Char {
        char32_t cp;
        std::size_t run;
        const Face* face; // null for a line break
        float size;
        float advance = 0.0f; // units, given to the first character of each shaped cluster
    };
    std::vector<Char> chars;
    for (std::size_t r = 0; r < request.runs->size(); ++r) {
        const TextRun& run = (*request.runs)[r];
        const float size = run.size > 0.0f ? run.size : request.fontSize;
        // Not null: the family has a regular face, and familyFace() falls back to it for bold.
        const Face* primary = familyFace(family, run.bold);
        const Face* previous = nullptr;
        for (char32_t cp : decodeUtf8(run.text)) {
            // Dropping the carriage return makes "\r\n" a single line break.
            if (cp == '\r')
                continue;
            if (cp == '\t')
                cp = ' ';
            if (cp == '\n') {
                // The break stays in the list so that indices match across the arrays below. Its
                // null face keeps it out of shaping, and its size still counts towards a line's
                // height only if it lies within that line.
                chars.push_back({cp, r, nullptr, size});
                previous = nullptr;
                continue;
            }
            const Face* face = faceFor(cp, *primary, previous, run.bold, request.language);
            if (face == nullptr) {
                // Nothing draws it: the replacement character, or a question mark.
                cp = primary->hasGlyph(0xFFFD) ? 0xFFFD : '?';
                face = primary;
            }
            chars.push_back({cp, r, face, size});
            previous = face;
        }
    }
    // One embedding level per character: even is left to right, odd is right to left. Line breaks
    // keep level 0.
    std::vector<FriBidiLevel> levels(chars.size(), 0);
    {
        std::vector<FriBidiChar> text(chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i)
            text[i] = chars[i].cp;
        // Each paragraph (between line breaks) is ordered on its own.
        std::size_t begin = 0;
        while (begin < chars.size()) {
            std::size_t end = begin;
            while (end < chars.size() && chars[end].cp != '\n')
                ++end;
            const auto n = static_cast<FriBidiStrIndex>(end - begin);
            if (n > 0) {
                std::vector<FriBidiCharType> types(static_cast<std::size_t>(n));
                std::vector<FriBidiBracketType> brackets(static_cast<std::size_t>(n));
                fribidi_get_bidi_types(&text[begin], n, types.data());
                fribidi_get_bracket_types(&text[begin], n, types.data(), brackets.data());
                // Neutral, so the paragraph's direction comes from its first strongly directed
                // character.
                FriBidiParType direction = FRIBIDI_PAR_ON;
                // On failure (out of memory) the paragraph stays left to right.
                if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                                        &levels[begin]) == 0)
                    std::fill(levels.begin() + static_cast<std::ptrdiff_t>(begin),
                              levels.begin() + static_cast<std::ptrdiff_t>(end), FriBidiLevel{0});
            }
            begin = end + 1;
        }
    }

    // 2. Shaping: runs of one text run, one face and one level, each shaped whole.
    struct Glyph {
        int index;
        // An index into chars, covering the whole text and not just the segment.
        std::size_t cluster;             // the character it belongs to
        float advance, xOffset, yOffset; // units
    };
    struct Segment {
        std::size_t begin, end;
        const Face* face;
        FriBidiLevel level;
        std::vector<Glyph> glyphs; // in visual order within the segment
    };
    std::vector<Segment> segments;
    {
        // The whole text is handed to HarfBuzz with the segment's offset and length. It can then
        // see the neighbouring characters, which matters for joining scripts, and its cluster
        // values come back as indices into chars.
        std::vector<hb_codepoint_t> codes(chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i)
            codes[i] = chars[i].cp;
        hb_buffer_t* buffer = hb_buffer_create();
        const hb_language_t language = request.language.empty()
                                           ? hb_language_get_default()
                                           : hb_language_from_string(request.language.c_str(), -1);
        std::size_t i = 0;
        while (i < chars.size()) {
            if (chars[i].face == nullptr) {
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            while (j < chars.size() && chars[j].face == chars[i].face && chars[j].run == chars[i].run &&
                   levels[j] == levels[i])
                ++j;
            Segment seg{i, j, chars[i].face, levels[i], {}};
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_codepoints(buffer, codes.data(), static_cast<int>(codes.size()),
                                     static_cast<unsigned>(i), static_cast<int>(j - i));
            // Set before the guess below, which fills in only what is still unset, here the
            // script. The direction must come from the bidi level.
            hb_buffer_set_direction(buffer, (seg.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_language(buffer, language);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(seg.face->hbFont, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            // The em cancels out, leaving size divided by the face's height, the same rule
            // stbtt_ScaleForPixelHeight() uses for the atlas. With a size of 24 and a height of
            // 1200 a font unit is 0.02, so an advance of 600 becomes 12.
            const float units = chars[i].size / static_cast<float>(seg.face->upem) *
                                (static_cast<float>(seg.face->upem) / seg.face->height());
            for (unsigned g = 0; g < count; ++g) {
                // Kept within the segment, as it is used as a subscript.
                const std::size_t cluster = std::clamp<std::size_t>(info[g].cluster, i, j - 1);
                const float advance = static_cast<float>(pos[g].x_advance) * units;
                seg.glyphs.push_back({static_cast<int>(info[g].codepoint), cluster, advance,
                                      static_cast<float>(pos[g].x_offset) * units,
                                      static_cast<float>(pos[g].y_offset) * units});
                // A ligature's whole advance lands on its first character and the others keep 0.
                // Line breaking therefore sees the full width at once and has no reason to split
                // the ligature after it.
                chars[cluster].advance += advance;
            }
            segments.push_back(std::move(seg));
            i = j;
        }
        hb_buffer_destroy(buffer);
    }

    // 3. Lines, in logical order: break at spaces, or inside a word longer than a line.
    struct Line {
        std::size_t begin;
        std::size_t end;
        // Without the trailing spaces, so that centred and right-aligned lines sit by their
        // visible text.
        float width;
    };
    std::vector<Line> lines;
    const float maxWidth = request.wrap ? request.rect.width : INFINITY;
    std::size_t start = 0;
    // The end itself is a valid start: an empty text gives one empty line, and "a\n" gives two
    // lines, the second empty.
    while (start <= chars.size()) {
        float x = 0.0f;
        std::size_t breakAt = std::string::npos;
        std::size_t end = chars.size();
        // One past the end marks that no line follows.
        std::size_t next = chars.size() + 1;
        for (std::size_t i = start; i < chars.size(); ++i) {
            const Char& c = chars[i];
            if (c.cp == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            // A space can't overflow a line by itself; it only marks a place to break. Spaces may
            // hang past the edge.
            if (c.cp == ' ') {
                breakAt = i;
                x += c.advance;
                continue;
            }
            // Having i > start puts at least one character on the line, so the loop advances even
            // when the width is 0. With advances of 10 and a width of 35, "ab cd" reaches 40 at
            // the "c", goes back to the space and gives "ab" and "cd". The space broken at belongs
            // to neither line.
            if (x + c.advance > maxWidth + 0.01f && i > start) {
                if (breakAt != std::string::npos) {
                    end = breakAt;
                    next = breakAt + 1;
                } else {
                    end = i;
                    next = i;
                }
                break;
            }
            x += c.advance;
        }
        std::size_t last = end;
        while (last > start && chars[last - 1].cp == ' ')
            --last;
        float width = 0.0f;
        for (std::size_t k = start; k < last; ++k)
            width += chars[k].advance;
        lines.push_back({start, end, width});
        if (next > chars.size())
            break;
        start = next;
    }

    // 4. Vertical metrics per line: the tallest size on it (the text's size when empty).
    std::vector<float> lineHeights(lines.size());
    std::vector<float> lineAscents(lines.size());
    float total = 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float size = 0.0f;
        for (std::size_t k = lines[l].begin; k < lines[l].end; ++k)
            size = std::max(size, chars[k].size);
        if (size == 0.0f)
            size = request.fontSize;
        // The regular face's ratios are used even for bold and fallback characters, so a foreign
        // word does not change the line spacing.
        lineHeights[l] = size * regular->lineRatio();
        lineAscents[l] = size * regular->ascentRatio();
        total += lineHeights[l];
        result.width = std::max(result.width, lines[l].width);
    }
    result.height = total;
    result.lineCount = static_cast<int>(lines.size());

    const UiRect& rect = request.rect;
    // Relies on the anchors being numbered row by row from the upper left: 5 gives column 2 and
    // row 1, the middle right.
    const auto column = static_cast<int>(request.alignment) % 3; // left, centre, right
    const auto row = static_cast<int>(request.alignment) / 3;    // upper, middle, lower
    // The top edge of the text block, with rect.y as the lower edge. For a rectangle of height 100
    // at 0 and a total of 40, the middle row starts at 70 and ends at 30. Text taller than the
    // rectangle runs past it.
    float top = rect.y + rect.height;
    if (row == 1)
        top = rect.y + rect.height * 0.5f + total * 0.5f;
    else if (row == 2)
        top = rect.y + total;

    // 5. Each line's pieces of segments in visual order (the bidi rule: reverse every run of
    //    pieces at or above each level, from the highest level down to the lowest odd one).
    struct Piece {
        // Points into segments, which must not change from here on.
        const Segment* segment;
        std::size_t begin, end;
    };
    std::vector<Piece> pieces;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        pieces.clear();
        for (const Segment& seg : segments) {
            // The overlap of segment and line, so a segment wrapped over several lines gives a
            // piece to each.
            const std::size_t b = std::max(seg.begin, line.begin);
            const std::size_t e = std::min(seg.end, line.end);
            if (b < e)
                pieces.push_back({&seg, b, e});
        }
        if (!pieces.empty()) {
            int highest = 0;
            // Stays at 255 when nothing runs right to left, and the reordering loop is then
            // skipped.
            int lowestOdd = 255;
            for (const Piece& p : pieces) {
                highest = std::max(highest, static_cast<int>(p.segment->level));
                if ((p.segment->level & 1) != 0)
                    lowestOdd = std::min(lowestOdd, static_cast<int>(p.segment->level));
            }
            // For pieces A, B, C, D at levels 0, 1, 2, 1, level 2 turns C alone and level 1 turns
            // B, C, D, giving A, D, C, B. Only whole pieces move, because HarfBuzz already put the
            // glyphs inside each segment in visual order.
            for (int level = highest; level >= lowestOdd && level > 0; --level)
                for (std::size_t i = 0; i < pieces.size();) {
                    if (static_cast<int>(pieces[i].segment->level) < level) {
                        ++i;
                        continue;
                    }
                    std::size_t j = i;
                    while (j < pieces.size() && static_cast<int>(pieces[j].segment->level) >= level)
                        ++j;
                    std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                                 pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    i = j;
                }
        }
        const float baseline = top - lineAscents[l];
        float pen = rect.x;
        if (column == 1)
            pen = rect.x + (rect.width - line.width) * 0.5f;
        else if (column == 2)
            pen = rect.x + rect.width - line.width;
        // Trailing spaces take no room: skip them where the line ends in logical order.
        std::size_t drawnEnd = line.end;
        while (drawnEnd > line.begin && chars[drawnEnd - 1].cp == ' ')
            --drawnEnd;
        for (const Piece& p : pieces) {
            const Face& face = *p.segment->face;
            for (const Glyph& g : p.segment->glyphs) {
                // The segment's glyph list covers its whole length, so glyphs of other lines are
                // passed over here, as are trailing spaces. They must not move the pen, or the
                // line would no longer match its measured width.
                if (g.cluster < p.begin || g.cluster >= p.end || g.cluster >= drawnEnd)
                    continue;
                const Char& c = chars[g.cluster];
                const TextRun& run = (*request.runs)[c.run];
                // The atlas follows the size on screen: a size of 18 at 2 pixels per unit asks for
                // 36 and gets the 40 atlas.
                PackedAtlas& atlas = packed(face, c.size * ppu);
                const PackedAtlas::Slot& slot = atlas.slot(g.index);
                if (slot.w > 0 && slot.h > 0 && c.cp != ' ') {
                    // Text units per atlas pixel. For a size of 18 in the 40 atlas it is 0.45, so
                    // a slot 20 pixels wide is drawn 9 units wide.
                    const float s = c.size / atlas.atlas.pixelHeight;
                    const float gx = pen + g.xOffset;
                    const float gy = baseline + g.yOffset;
                    GlyphQuad q;
                    q.x0 = gx + static_cast<float>(slot.xoff) * s;
                    q.x1 = q.x0 + static_cast<float>(slot.w) * s;
                    // Slot offsets run downwards and the layout upwards, hence the minus. With
                    // yoff -14, a height of 18 and a scale of 0.5, the quad goes from 7 above the
                    // baseline to 2 below it.
                    q.y1 = gy - static_cast<float>(slot.yoff) * s;
                    q.y0 = q.y1 - static_cast<float>(slot.h) * s;
                    const auto w = static_cast<float>(atlas.atlas.width);
                    // The atlas width is fixed, so u can be normalised at once, unlike v.
                    q.u0 = static_cast<float>(slot.x) / w;
                    q.v0 = static_cast<float>(slot.y); // pixels until the atlases stop growing
                    q.u1 = static_cast<float>(slot.x + slot.w) / w;
                    q.v1 = static_cast<float>(slot.y + slot.h);
                    if (run.italic) {
                        // Measured from the baseline, so that points on it stay put: a top 7 above
                        // leans 1.4 to the right and a bottom 2 below leans 0.4 to the left. The
                        // advance is not changed.
                        q.topShift = kItalicLean * (q.y1 - baseline);
                        q.bottomShift = kItalicLean * (q.y0 - baseline);
                    }
                    q.color = run.color;
                    q.atlas = atlas.atlas.index;
                    result.quads.push_back(q);
                }
                // Outside the drawing test, so spaces and glyphs without a slot still take their
                // room.
                pen += g.advance;
            }
        }
        top -= lineHeights[l];
    }
    return result;
}

} // namespace engine
