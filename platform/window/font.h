#pragma once
// Texts of the interface: the fonts we ship, glyph atlases, and the layout of rich-text runs
// (measure, wrap, align) into glyph quads. Every run is shaped with HarfBuzz, mixed left-to-right
// and right-to-left text is ordered with FriBidi, and characters a face lacks come from the
// fallback face of their script (Arabic, Devanagari, CJK). No GL here: the renderer uploads the
// atlases and draws the quads, and tests read the layout directly.
//
// Font files are checked (validateFontFile) before stb_truetype reads them: a damaged face is
// replaced by the shipped DejaVu Sans, with an error that names the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/alignment.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"

namespace engine {

/// One face at one pixel size: a single-channel coverage bitmap that glyphs are added to as
/// texts need them.
struct FontAtlas {
    /// Its place in FontLibrary::atlases(), which the renderer keys its textures by.
    int index = 0;
    bool bold = false;
    /// The face's family ("DejaVu Sans", "Noto Sans Arabic").
    std::string family;
    /// Pixel height the glyphs were rasterised at (ascent to descent).
    float pixelHeight = 0.0f;
    int width = 0;
    int height = 0;
    /// width x height bytes, rows from the top.
    std::vector<std::uint8_t> pixels;
    /// Goes up whenever glyphs are added (the renderer uploads the atlas again).
    int revision = 0;
};

/// A glyph to draw, in the text rectangle's own units (y up). Italic glyphs lean: the top
/// corners move `topShift` units to the right, the bottom ones `bottomShift`.
struct GlyphQuad {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f; // left, bottom, right, top
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f; // texture: (u0, v0) at the top left
    float topShift = 0.0f;
    float bottomShift = 0.0f;
    Color color = Color::white();
    int atlas = 0;
};

struct TextLayoutRequest {
    /// The text's runs (Text::runs()).
    const std::vector<TextRun>* runs = nullptr;
    /// Size of runs without a size of their own, in units.
    float fontSize = 14.0f;
    /// The rectangle to lay out in, units.
    UiRect rect = {};
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Screen pixels per unit: picks the atlas so glyphs are rasterised near their drawn size.
    float pixelsPerUnit = 1.0f;
    /// Break lines at the rectangle's width (at spaces, or inside a word longer than a line).
    bool wrap = true;
    /// The face family; empty or unknown: the default family.
    std::string font = {};
    /// BCP 47 language of the text ("ja"): picks the Japanese, Korean or Chinese forms of Han
    /// characters and is handed to the shaper. Empty: by script alone.
    std::string language = {};
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    /// Widest line and the height of all lines, units.
    float width = 0.0f;
    float height = 0.0f;
    int lineCount = 0;
};

/// A face to load: a family name, regular or bold, and the file (face 0 unless it is a
/// collection).
struct FontFaceSpec {
    std::string family = {};
    bool bold = false;
    std::string path = {};
    int faceIndex = 0;
};

/// The faces of the interface: the default family "DejaVu Sans" (regular and bold), more
/// families by name, and the fallback faces per script.
class FontLibrary {
public:
    static constexpr const char* kDefaultFamily = "DejaVu Sans";
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Reads the default family from `folder`. False, with what is wrong in `error`, when the
    /// regular face cannot be read; a missing or damaged face falls back (the shipped DejaVu
    /// Sans, or the regular face for bold), which `error` reports too.
    bool load(const std::string& folder, std::string& error);
    bool loaded() const;
    /// Reads the fallback faces (Noto Sans Arabic, Devanagari, CJK JP, KR and SC, as the build
    /// subsets them) from `folder`; faces that are missing or damaged are left out and named
    /// in `error`. Returns how many were read.
    int loadFallbacks(const std::string& folder, std::string& error);
    /// One more face of a family we ship. False (why in `error`) when it cannot be read.
    bool addFace(const FontFaceSpec& spec, std::string& error);
    bool hasFamily(const std::string& family) const;

    /// The atlas of the default family closest above `pixelHeight` (made on first use).
    const FontAtlas& atlas(bool bold, float pixelHeight);
    /// Atlases made so far; the renderer uploads new and changed ones.
    int atlasCount() const;
    const FontAtlas& atlasAt(int index) const;

    /// Lays the request out; empty (zero lines) when no font is loaded. Layouts are kept by
    /// everything that shapes them (runs, size, rectangle size, alignment, scale, wrap, family,
    /// language), so a text that stays as it is is not shaped again on the next frame.
    TextLayout layout(const TextLayoutRequest& request);
    /// Layouts shaped since the library was made (for benchmarks and tests of the cache).
    long long shapedLayouts() const { return m_shaped; }

    /// The folder of the fonts we ship: $FARM_FONTS_DIR, else the source tree's content/fonts.
    static std::string defaultFolder();
    /// The folder of the fallback faces the build subsets: $FARM_FALLBACK_FONTS_DIR, else the
    /// build's.
    static std::string defaultFallbackFolder();

private:
    struct Face;
    struct PackedAtlas;
    struct Shaped;
    PackedAtlas& packed(const Face& face, float pixelHeight);
    std::unique_ptr<Face> openFace(const FontFaceSpec& spec, std::string& why) const;
    const Face* familyFace(const std::string& family, bool bold) const;
    const Face* faceFor(char32_t cp, const Face& primary, const Face* previous, bool bold,
                        const std::string& language) const;

    struct LayoutKey;
    struct LayoutKeyHash;
    struct LayoutCache;
    /// The layout with its glyphs' rows in atlas pixels and its rectangle at the origin.
    TextLayout shape(const TextLayoutRequest& request);

    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<std::unique_ptr<PackedAtlas>> m_atlases;
    std::unique_ptr<LayoutCache> m_cache;
    long long m_shaped = 0;
};

/// The code points of UTF-8 text; a byte that does not start a well-formed sequence reads as
/// U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

} // namespace engine
