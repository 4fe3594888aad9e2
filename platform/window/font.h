#pragma once
// Texts of the interface: the fonts we ship, glyph atlases packed with stb_truetype's packing
// API, and the layout of rich-text runs (measure, wrap, align) into glyph quads. No GL here:
// the renderer uploads the atlases and draws the quads, and tests read the layout directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/alignment.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"

namespace engine {

/// One face at one pixel size: a single-channel coverage bitmap with the glyphs of the
/// character ranges the interface uses.
struct FontAtlas {
    /// Its place in FontLibrary::atlases(), which the renderer keys its textures by.
    int index = 0;
    bool bold = false;
    /// Pixel height the glyphs were rasterised at (ascent to descent).
    float pixelHeight = 0.0f;
    int width = 0;
    int height = 0;
    /// width x height bytes, rows from the top.
    std::vector<std::uint8_t> pixels;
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
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    /// Widest line and the height of all lines, units.
    float width = 0.0f;
    float height = 0.0f;
    int lineCount = 0;
};

/// The shipped fonts: a regular and a bold face, read from one folder. Only our own font files
/// are loaded: stb_truetype does not defend against hostile ones.
class FontLibrary {
public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Reads both faces from `folder`. False, with what is wrong in `error`, when the regular
    /// face cannot be read; a missing bold face falls back to the regular one (also reported).
    bool load(const std::string& folder, std::string& error);
    bool loaded() const;

    /// The atlas of that face closest above `pixelHeight` (packed on first use).
    const FontAtlas& atlas(bool bold, float pixelHeight);
    /// Atlases packed so far; the renderer uploads new ones.
    int atlasCount() const;
    const FontAtlas& atlasAt(int index) const;

    /// Lays the request out; empty (zero lines) when no font is loaded.
    TextLayout layout(const TextLayoutRequest& request);

    /// The folder of the fonts we ship: $FARM_FONTS_DIR, else the source tree's content/fonts.
    static std::string defaultFolder();

private:
    struct Face;
    struct PackedAtlas;
    const PackedAtlas& packed(bool bold, float pixelHeight);

    std::unique_ptr<Face> m_regular;
    std::unique_ptr<Face> m_bold;
    std::vector<std::unique_ptr<PackedAtlas>> m_atlases;
};

/// The code points of UTF-8 text; a byte that does not start a well-formed sequence reads as
/// U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

} // namespace engine
