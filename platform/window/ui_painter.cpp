/*
 * Turns the interface's draw list into one run of triangles, with batches marking where texture,
 * clip or greying changes. UiPainter::build empties both lists and walks the items in order,
 * sending texts to paintText and images to paintImage; paintLabels appends to the same lists, so
 * it has to come after build. Each painter calls batchFor to settle the batch and then triangle,
 * which adds to whatever batch is last. Corners of images and texts are worked out in the
 * rectangle's own units and carried to screen pixels by Placement, y running up on screen and v
 * down in textures.
 */
#include "platform/window/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text.h"
#include "platform/window/font.h"

namespace engine {

namespace {

// Clamped before scaling: 1.2 would otherwise become 306 and wrap to 50 as a byte. Rounds to the
// nearest step, so 0.5 gives 127.5 and then 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Alpha is multiplied like the colours, so opaque white leaves the other colour as it is.
Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Maps points of a rectangle's own space to screen pixels.
struct Placement {
    Mat4 matrix;
    // Takes the point at z 0 and drops z and w of the result. No perspective divide is made, so
    // the matrix has to be affine.
    Vec2 toScreen(float x, float y) const {
        const Vec4 p = matrix * Vec4(x, y, 0.0f, 1.0f);
        return {p.x, p.y};
    }
};

UiVertex vertex(Vec2 p, float u, float v, Color c) {
    return {p.x, p.y, u, v, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Two absent clips are equal. The has_value test comes first so that *b is read only when both
// hold a rectangle.
bool sameClip(const std::optional<UiRect>& a, const std::optional<UiRect>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

// Tries the text's own size first, then smaller ones until it fits. At the smallest size the
// layout is returned even if it still overflows.
TextLayout layoutText(FontLibrary& fonts, const Text& text, float pixelsPerUnit,
                      const std::string& language) {
    const std::vector<TextRun>& runs = text.runs();
    TextLayoutRequest request;
    // The request holds a pointer, so `runs` has to outlive every layout call below.
    request.runs = &runs;
    request.fontSize = static_cast<float>(text.fontSize());
    request.rect = text.rectTransform().rect();
    request.alignment = text.alignment();
    request.pixelsPerUnit = pixelsPerUnit;
    request.font = text.font();
    request.language = language;
    TextLayout layout = fonts.layout(request);
    const float smallest = static_cast<float>(text.minFontSize());
    // A little slack: a line that fits to the rounding of its glyphs fits.
    auto fits = [&](const TextLayout& l) {
        return l.width <= request.rect.width + 0.5f && l.height <= request.rect.height + 0.5f;
    };
    // Each pass takes 8% off and rounds down, so whole sizes drop by at least 1 and the loop ends:
    // 40 gives 36.8 and so 36, then 33. With a smallest size of 35 the second pass stops at 35. A
    // smallest size of 0 switches shrinking off.
    while (smallest > 0.0f && !fits(layout) && request.fontSize > smallest) {
        request.fontSize = std::max(smallest, std::floor(request.fontSize * 0.92f));
        layout = fonts.layout(request);
    }
    return layout;
}

// Items are painted in list order because overlap is settled by triangle order alone: what comes
// later covers what came before.
void UiPainter::build(const std::vector<UiDrawItem>& items, FontLibrary* fonts) {
    m_vertices.clear();
    m_batches.clear();
    m_glyphs = 0;
    for (const UiDrawItem& item : items) {
        const Graphic* graphic = item.graphic.get();
        if (graphic == nullptr || !graphic->isActiveAndEnabled())
            continue;
        if (item.clip && (item.clip->width <= 0.0f || item.clip->height <= 0.0f))
            continue; // clipped away whole
        if (item.alpha <= 0.0f)
            continue;
        // Told apart by dynamic type; a graphic of another kind adds nothing.
        if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            if (fonts != nullptr && fonts->loaded())
                paintText(*text, item, *fonts);
        } else if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            paintImage(*image, item);
        }
    }
}

// Only the last batch can be extended. Joining an earlier one would break the consecutive run of
// its vertices and change what covers what, so sprites A, B, A make three batches and A, A, B make
// two. The returned reference holds until the next batch is pushed, which may move the vector.
UiBatch& UiPainter::batchFor(const std::shared_ptr<const Sprite>& sprite, int fontAtlas,
                             const std::optional<UiRect>& clip, bool greyed) {
    if (!m_batches.empty()) {
        UiBatch& last = m_batches.back();
        if (last.sprite == sprite && last.fontAtlas == fontAtlas && sameClip(last.clip, clip) &&
            last.greyed == greyed)
            return last;
    }
    m_batches.push_back(UiBatch{sprite, fontAtlas, clip, m_vertices.size(), 0, greyed});
    return m_batches.back();
}

// Needs a batch to exist, so batchFor comes first: back() on an empty vector is undefined. The
// count is in vertices, not triangles.
void UiPainter::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
    m_batches.back().count += 3;
}

// Draws one of three shapes: a fan for a partial radial fill, nine cells for a sliced sprite, one
// quad for the rest. The early returns stand before batchFor so that an invisible image leaves no
// empty batch behind.
void UiPainter::paintImage(const Image& image, const UiDrawItem& item) {
    const std::optional<UiRect>& clip = item.clip;
    Color color = image.drawColor();
    color.a *= item.alpha;
    if (color.a <= 0.0f)
        return;
    const RectTransform& rt = image.rectTransform();
    UiRect r = rt.rect();
    // The negated comparison turns away NaN as well as zero and negative sizes; the divisions
    // below rely on that.
    if (!(r.width > 0.0f) || !(r.height > 0.0f))
        return;
    // A sprite without pixels (headless content) draws as a plain box in its colour; one that
    // shows a camera's picture has none of its own.
    std::shared_ptr<const Sprite> sprite = image.sprite();
    if (sprite != nullptr && sprite->renderTexture == nullptr &&
        (sprite->pixels.empty() || sprite->width <= 0 || sprite->height <= 0))
        sprite = nullptr;
    // Shrinks the side that is too long and centres it: a 200 x 100 rectangle with a square sprite
    // has ratio 2 against 1, so the width becomes 100 and x moves by 50.
    if (sprite != nullptr && image.preserveAspect()) {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const Placement place{image.transform().localToWorldMatrix()};
    // A point of the rectangle by its fractions (fx right, fy up); textures run from the top.
    auto at = [&](float fx, float fy) {
        // The same fractions give the place and the texture point, so a quad cut short shows part
        // of the picture instead of squeezing all of it.
        return vertex(place.toScreen(r.x + fx * r.width, r.y + fy * r.height), fx, 1.0f - fy, color);
    };
    if (image.type() == ImageType::Filled && image.fillAmount() <= 0.0f)
        return;
    batchFor(sprite, -1, clip, item.greyed);
    float fx = 1.0f;
    float fy = 1.0f;
    if (image.type() == ImageType::Filled) {
        const float amount = image.fillAmount();
        // A full radial fill skips the fan and ends in the plain quad, with fx and fy still 1.
        if (image.fillMethod() == FillMethod::Radial360 && amount < 1.0f) {
            // A fan from the centre, clockwise from the top, to the filled angle.
            const int steps = std::max(2, static_cast<int>(std::ceil(amount * 48.0f)));
            const UiVertex centre = at(0.5f, 0.5f);
            auto rim = [&](float turn) {
                const float a = turn * 2.0f * kPi;
                // Out to the rectangle's edge along the direction, so a full fill is the box.
                const float dx = std::sin(a);
                const float dy = std::cos(a);
                // Stretches the direction until its larger component is 0.5, half the box. At 1/8
                // turn both are 0.707, so reach is 0.707 and the point is (1, 1), the top right
                // corner. Sine and cosine are not 0 together, so the divisor is not 0.
                const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
                return at(0.5f + dx * reach, 0.5f + dy * reach);
            };
            UiVertex previous = rim(0.0f);
            for (int i = 1; i <= steps; ++i) {
                const UiVertex next = rim(amount * static_cast<float>(i) / static_cast<float>(steps));
                triangle(centre, previous, next);
                previous = next;
            }
            return;
        }
        if (image.fillMethod() == FillMethod::Horizontal)
            fx = amount;
        else if (image.fillMethod() == FillMethod::Vertical)
            fy = amount;
    }
    // Without a sprite there is no border to keep, and the plain quad at the end is used.
    if (image.type() == ImageType::Sliced && sprite != nullptr) {
        // The sprite's border stays unstretched, at its own scale (fewer units when the
        // rectangle is too small for both edges); a sprite without one keeps corners a third of
        // its smaller side across.
        SpriteBorder edge = sprite->border;
        if (edge.empty()) {
            // Whole-number division: a 48 x 32 sprite gets corners of 10 pixels.
            const int corner = std::min(sprite->width, sprite->height) / 3;
            edge = {corner, corner, corner, corner};
        }
        const float ppu = sprite->pixelsPerUnit;
        float left = static_cast<float>(edge.left) / ppu;
        float right = static_cast<float>(edge.right) / ppu;
        float bottom = static_cast<float>(edge.bottom) / ppu;
        float top = static_cast<float>(edge.top) / ppu;
        // Both edges shrink by one factor so that they meet without crossing: 30 and 30 in a width
        // of 40 give k = 2/3 and 20 each, and the middle column has no width. The texture cuts
        // below keep the full pixel border, so the corners are squeezed, not cropped.
        if (left + right > r.width && left + right > 0.0f) {
            const float k = r.width / (left + right);
            left *= k;
            right *= k;
        }
        if (bottom + top > r.height && bottom + top > 0.0f) {
            const float k = r.height / (bottom + top);
            bottom *= k;
            top *= k;
        }
        // Four cuts in each direction, left to right and bottom to top: xs and ys as fractions of
        // the rectangle, us and vs of the sprite. vs counts from the bottom like ys and is turned
        // over in `sliced`.
        const std::array<float, 4> xs{0.0f, left / r.width, 1.0f - right / r.width, 1.0f};
        const std::array<float, 4> ys{0.0f, bottom / r.height, 1.0f - top / r.height, 1.0f};
        const float w = static_cast<float>(sprite->width);
        const float h = static_cast<float>(sprite->height);
        const std::array<float, 4> us{0.0f, static_cast<float>(edge.left) / w,
                                      1.0f - static_cast<float>(edge.right) / w, 1.0f};
        const std::array<float, 4> vs{0.0f, static_cast<float>(edge.bottom) / h,
                                      1.0f - static_cast<float>(edge.top) / h, 1.0f};
        auto sliced = [&](std::size_t i, std::size_t j) {
            return vertex(place.toScreen(r.x + xs[i] * r.width, r.y + ys[j] * r.height), us[i], 1.0f - vs[j],
                          color);
        };
        // Nine cells between neighbouring cuts: 18 triangles or 54 vertices, also where a cell has
        // no area.
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t i = 0; i < 3; ++i) {
                const UiVertex a = sliced(i, j);
                const UiVertex b = sliced(i, j + 1);
                const UiVertex c = sliced(i + 1, j + 1);
                const UiVertex d = sliced(i + 1, j);
                triangle(a, b, c);
                triangle(a, c, d);
            }
        return;
    }
    // fx and fy are below 1 only for a partial straight fill, which grows from the left or the
    // bottom edge.
    const UiVertex bl = at(0.0f, 0.0f);
    const UiVertex tl = at(0.0f, fy);
    const UiVertex tr = at(fx, fy);
    const UiVertex br = at(fx, 0.0f);
    triangle(bl, tl, tr);
    triangle(bl, tr, br);
}

// Slant and effect offsets are added before Placement, so a turned or scaled text carries its
// shadow with it.
void UiPainter::paintText(const Text& text, const UiDrawItem& item, FontLibrary& fonts) {
    const std::optional<UiRect>& clip = item.clip;
    Color tint = text.tint();
    tint.a *= item.alpha;
    if (tint.a <= 0.0f)
        return;
    const std::vector<TextRun>& runs = text.runs();
    if (runs.empty())
        return;
    const Placement place{text.transform().localToWorldMatrix()};
    // The length of the matrix's first column is the horizontal scale whatever the rotation:
    // scaled by 2 and turned by 90 degrees it is (0, 2), length 2.
    const float pixelsPerUnit = glm::length(Vec2(place.matrix[0][0], place.matrix[0][1]));
    const TextLayout layout = layoutText(fonts, text, pixelsPerUnit, m_textLanguage);
    // Counts each laid-out glyph once, without the copies an effect adds.
    m_glyphs += layout.quads.size();
    auto glyph = [&](const GlyphQuad& g, Color c, Vec2 offset) {
        // Asked for each glyph, because neighbours may lie in different atlases.
        batchFor(nullptr, g.atlas, clip, item.greyed);
        // Lower and upper corners have shifts of their own, which lean the glyph sideways. The top
        // edge y1 goes with v0, since v runs downwards.
        const UiVertex bl =
            vertex(place.toScreen(g.x0 + g.bottomShift + offset.x, g.y0 + offset.y), g.u0, g.v1, c);
        const UiVertex tl =
            vertex(place.toScreen(g.x0 + g.topShift + offset.x, g.y1 + offset.y), g.u0, g.v0, c);
        const UiVertex tr =
            vertex(place.toScreen(g.x1 + g.topShift + offset.x, g.y1 + offset.y), g.u1, g.v0, c);
        const UiVertex br =
            vertex(place.toScreen(g.x1 + g.bottomShift + offset.x, g.y0 + offset.y), g.u1, g.v1, c);
        triangle(bl, tl, tr);
        triangle(bl, tr, br);
    };
    // The effect first, under every glyph, so that it never covers a neighbour.
    if (text.effect() != TextEffect::None) {
        const float d = text.effectDistance();
        static const std::array<Vec2, 1> kShadow{Vec2(1.0f, -1.0f)};
        static const std::array<Vec2, 8> kOutline{Vec2(-1, -1), Vec2(0, -1), Vec2(1, -1), Vec2(-1, 0),
                                                  Vec2(1, 0),   Vec2(-1, 1), Vec2(0, 1),  Vec2(1, 1)};
        // A shadow is one copy to the right and down; any other effect takes the eight places
        // around the glyph. Ten outlined glyphs make up to 80 quads here and 10 below.
        const Vec2* offsets = text.effect() == TextEffect::Shadow ? kShadow.data() : kOutline.data();
        const std::size_t count = text.effect() == TextEffect::Shadow ? kShadow.size() : kOutline.size();
        for (const GlyphQuad& g : layout.quads) {
            Color c = text.effectColor();
            // The effect keeps its own hue and takes only alpha from glyph and tint, so it fades
            // with the text: 0.5 x 1 x 0.5 gives 0.25.
            c.a *= multiply(g.color, tint).a;
            if (c.a <= 0.0f)
                continue;
            for (std::size_t i = 0; i < count; ++i)
                glyph(g, c, offsets[i] * d);
        }
    }
    for (const GlyphQuad& g : layout.quads) {
        const Color c = multiply(g.color, tint);
        if (c.a <= 0.0f)
            continue;
        glyph(g, c, Vec2(0.0f));
    }
}

// Adds to build's glyph count as well as to its lists. Label rectangles are in screen pixels
// already, so no Placement is needed.
void UiPainter::paintLabels(const std::vector<GuiLabel>& labels, int screenHeight, FontLibrary& fonts) {
    if (!fonts.loaded())
        return;
    for (const GuiLabel& label : labels) {
        const std::vector<TextRun> runs{TextRun{.text = label.text, .color = label.style.color}};
        TextLayoutRequest request;
        request.runs = &runs;
        request.fontSize = static_cast<float>(label.style.fontSize);
        // On a screen 720 high, a label at y 10 and 20 high has its bottom edge at 720 - 10 - 20 =
        // 690.
        request.rect = {static_cast<float>(label.rect.x),
                        static_cast<float>(screenHeight - label.rect.y - label.rect.height),
                        static_cast<float>(label.rect.width), static_cast<float>(label.rect.height)};
        request.alignment = label.style.alignment;
        request.wrap = false;
        request.language = m_textLanguage;
        const TextLayout layout = fonts.layout(request);
        m_glyphs += layout.quads.size();
        for (const GlyphQuad& g : layout.quads) {
            // Can still extend the last batch left by build, if that one has the same atlas, no
            // clip and no greying.
            batchFor(nullptr, g.atlas, std::nullopt, false);
            const UiVertex bl = vertex({g.x0, g.y0}, g.u0, g.v1, g.color);
            const UiVertex tl = vertex({g.x0, g.y1}, g.u0, g.v0, g.color);
            const UiVertex tr = vertex({g.x1, g.y1}, g.u1, g.v0, g.color);
            const UiVertex br = vertex({g.x1, g.y0}, g.u1, g.v1, g.color);
            triangle(bl, tl, tr);
            triangle(bl, tr, br);
        }
    }
}

} // namespace engine
