#pragma once
// The interface as triangles: what the renderer draws from the UiSystem's draw list, built on
// the CPU (and read by tests without a GL context).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_system.h"

namespace engine {

struct GuiLabel;
struct TextLayout;

class FontLibrary;
class Image;
class Text;

/// Screen pixels (origin bottom left), texture point (origin top left), colour.
struct UiVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// Consecutive triangles drawn with one texture and one clip rectangle.
struct UiBatch {
    /// The picture sampled; null with fontAtlas < 0 for plain colour.
    std::shared_ptr<const Sprite> sprite;
    /// A glyph atlas of the font library (its coverage is the alpha), or -1.
    int fontAtlas = -1;
    std::optional<UiRect> clip;
    std::size_t first = 0;
    std::size_t count = 0;
    /// Drawn in shades of grey (a CanvasGroup greys it).
    bool greyed = false;
};

/// Lays `text` out in its rectangle as the painter draws it, at `pixelsPerUnit` screen pixels a
/// unit: smaller, down to its smallest size, when at its own size it would not fit.
TextLayout layoutText(FontLibrary& fonts, const Text& text, float pixelsPerUnit, const std::string& language);

class UiPainter {
public:
    /// Turns the draw list into triangles, back to front. `fonts` may be null or empty: texts
    /// are then left out.
    void build(const std::vector<UiDrawItem>& items, FontLibrary* fonts);
    /// Adds the immediate-mode labels of this frame over what build() painted; `screenHeight`
    /// turns their top-left rectangles into the interface's bottom-left pixels.
    void paintLabels(const std::vector<GuiLabel>& labels, int screenHeight, FontLibrary& fonts);
    /// The language the interface's texts are in (UiSystem::textLanguage), for the text path.
    void setTextLanguage(std::string tag) { m_textLanguage = std::move(tag); }

    const std::vector<UiVertex>& vertices() const { return m_vertices; }
    const std::vector<UiBatch>& batches() const { return m_batches; }
    /// Glyphs laid out by the last build.
    std::size_t glyphCount() const { return m_glyphs; }

private:
    void paintImage(const Image& image, const UiDrawItem& item);
    void paintText(const Text& text, const UiDrawItem& item, FontLibrary& fonts);
    UiBatch& batchFor(const std::shared_ptr<const Sprite>& sprite, int fontAtlas,
                      const std::optional<UiRect>& clip, bool greyed);
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

    std::vector<UiVertex> m_vertices;
    std::vector<UiBatch> m_batches;
    std::size_t m_glyphs = 0;
    std::string m_textLanguage;
};

} // namespace engine
