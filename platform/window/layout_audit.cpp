/*
 * Checks a laid-out interface for faults a player would see and returns a line of text per
 * finding. auditLayout walks the draw list in drawing order: clickable images are tested against
 * the screen, the safe margin and the controls already passed, texts for overflow and contrast.
 * The colour beneath a text comes from a captured frame when the settings hold one, otherwise
 * interfaceColourAt rebuilds it from the images drawn earlier. Positions are screen pixels with y
 * counted upward from the bottom, so picture rows are flipped when sampled. An empty result means
 * that nothing was reported.
 */
#include "platform/window/layout_audit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/core/display.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_skin.h"
#include "platform/ui/ui_system.h"
#include "platform/window/font.h"
#include "platform/window/screenshot.h"
#include "platform/window/ui_painter.h"

namespace engine {

namespace {

std::optional<UiRect> intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch share no area: 0 to 10 and 10 to 20 give nothing.
    if (x1 <= x0 || y1 <= y0)
        return std::nullopt;
    return UiRect{x0, y0, x1 - x0, y1 - y0};
}

std::string describe(const UiRect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "at " + n(r.x) + "," + n(r.y) + " size " + n(r.width) + "x" + n(r.height);
}

std::string ratioText(float ratio) {
    // Cut, not rounded: 4.47 reads 4.4:1, so a ratio just short of 4.5 is not printed as if it had
    // reached it.
    const int tenths = static_cast<int>(std::floor(ratio * 10.0f));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + ":1";
}

// Walks up the parents starting with the object itself, so an object counts as below itself; a
// null object is below nothing.
bool isBelow(const Object* o, const Object* ancestor) {
    for (; o != nullptr; o = o->parentObject())
        if (o == ancestor)
            return true;
    return false;
}

Color over(Color top, float alpha, Color below) {
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    return {top.r * a + below.r * (1.0f - a), top.g * a + below.g * (1.0f - a),
            top.b * a + below.b * (1.0f - a), 1.0f};
}

Color grey(Color c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

// The sprite's colour at a point of the image's own rectangle, as the painter maps it; white
// for an image drawn as a plain box.
Color spriteColourAt(const Image& image, Vec2 local) {
    const std::shared_ptr<const Sprite>& sprite = image.sprite();
    if (sprite == nullptr || sprite->pixels.empty() || sprite->width <= 0 || sprite->height <= 0)
        return Color::white();
    const UiRect r = image.rectTransform().rect();
    if (!(r.width > 0.0f) || !(r.height > 0.0f))
        return Color::white();
    const float px = local.x - r.x;
    const float py = local.y - r.y;
    float u = px / r.width;
    float vUp = py / r.height;
    if (image.type() == ImageType::Sliced) {
        SpriteBorder edge = sprite->border;
        if (edge.empty()) {
            // Without a border of its own the sprite gets one of a third of its shorter side:
            // 48x30 pixels give 10 on each edge.
            const int corner = std::min(sprite->width, sprite->height) / 3;
            edge = {corner, corner, corner, corner};
        }
        const float ppu = sprite->pixelsPerUnit;
        // Maps a position along one side to a fraction of the sprite: the borders keep their size
        // and the middle stretches. With size 100, borders of 10 units and border fractions of
        // 0.25, position 5 gives 0.125, 50 gives 0.5 and 95 gives 0.875.
        auto axis = [](float p, float size, float lowUnits, float highUnits, float lowFrac, float highFrac) {
            if (lowUnits + highUnits > size && lowUnits + highUnits > 0.0f) {
                // Borders too big for the side shrink in proportion, which keeps the middle from
                // going negative: 10 and 10 on a side of 10 become 5 and 5.
                const float k = size / (lowUnits + highUnits);
                lowUnits *= k;
                highUnits *= k;
            }
            if (p < lowUnits)
                return lowUnits > 0.0f ? p / lowUnits * lowFrac : 0.0f;
            if (p > size - highUnits)
                return highUnits > 0.0f ? 1.0f - (size - p) / highUnits * highFrac : 1.0f;
            const float middle = size - lowUnits - highUnits;
            return middle > 0.0f ? lowFrac + (p - lowUnits) / middle * (1.0f - lowFrac - highFrac) : lowFrac;
        };
        const float w = static_cast<float>(sprite->width);
        const float h = static_cast<float>(sprite->height);
        u = axis(px, r.width, static_cast<float>(edge.left) / ppu, static_cast<float>(edge.right) / ppu,
                 static_cast<float>(edge.left) / w, static_cast<float>(edge.right) / w);
        vUp = axis(py, r.height, static_cast<float>(edge.bottom) / ppu, static_cast<float>(edge.top) / ppu,
                   static_cast<float>(edge.bottom) / h, static_cast<float>(edge.top) / h);
    }
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(sprite->width)), 0, sprite->width - 1);
    // The pixel rows start at the top while vUp counts from the bottom. The clamp catches the very
    // edge, where the product would land one past the last row.
    const int y = std::clamp(static_cast<int>((1.0f - vUp) * static_cast<float>(sprite->height)), 0,
                             sprite->height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite->width) +
                           static_cast<std::size_t>(x)) *
                          4u;
    return {sprite->pixels[i] / 255.0f, sprite->pixels[i + 1] / 255.0f, sprite->pixels[i + 2] / 255.0f,
            sprite->pixels[i + 3] / 255.0f};
}

// What the images drawn before item `upTo` show at a screen point, over the view's colour.
Color interfaceColourAt(const std::vector<UiDrawItem>& items, std::size_t upTo, Vec2 point, Color view) {
    Color c = view;
    for (std::size_t j = 0; j < upTo; ++j) {
        const UiDrawItem& item = items[j];
        const auto* image = dynamic_cast<const Image*>(item.graphic.get());
        if (image == nullptr || !image->isActiveAndEnabled() || item.alpha <= 0.0f)
            continue;
        if (item.clip && !item.clip->contains(point))
            continue;
        if (image->sprite() != nullptr && image->sprite()->renderTexture != nullptr)
            continue; // a camera's picture: the view
        if (image->type() == ImageType::Filled && image->fillAmount() <= 0.0f)
            continue;
        const RectTransform& rt = image->rectTransform();
        // The test is made in the image's own space, so a turned image counts only where it really
        // lies, not over its whole screen box.
        const auto local = rt.localPointFromScreen(point);
        if (!local || !rt.rect().contains(*local))
            continue;
        Color drawn = image->drawColor();
        const Color s = spriteColourAt(*image, *local);
        drawn = {drawn.r * s.r, drawn.g * s.g, drawn.b * s.b, drawn.a * s.a};
        if (item.greyed)
            drawn = grey(drawn);
        c = over(drawn, drawn.a * item.alpha, c);
    }
    return c;
}

Color frameColourAt(const ScreenImage& frame, int x, int yFromBottom) {
    // Rows run from the top: in a frame 100 high, 0 from the bottom is row 99.
    const int row = frame.height - 1 - yFromBottom;
    const std::uint32_t p =
        frame.pixel(std::clamp(x, 0, frame.width - 1), std::clamp(row, 0, frame.height - 1));
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
            static_cast<float>(p & 0xff) / 255.0f, 1.0f};
}

} // namespace

float layoutSafeMargin(int width, int height, const LayoutAuditSettings& settings) {
    // The minimum takes over on small screens: with a fraction of 0.03 and a minimum of 16,
    // 1280x720 gives 21.6 and 480x320 gives 16.
    return std::max(settings.minMarginPixels,
                    settings.marginFraction * static_cast<float>(std::min(width, height)));
}

std::vector<std::string> auditLayout(World& world, FontLibrary& fonts, const LayoutAuditSettings& settings) {
    std::vector<std::string> findings;
    UiSystem& ui = world.service<UiSystem>();
    // The rectangles and the draw list are read below, so the layout has to be brought up to date
    // first.
    ui.layout();
    const Display& display = world.service<Display>();
    const float width = static_cast<float>(display.width());
    const float height = static_cast<float>(display.height());
    const float margin = layoutSafeMargin(display.width(), display.height(), settings);
    const UiRect screen{0.0f, 0.0f, width, height};
    const UiRect safe{margin, margin, width - 2.0f * margin, height - 2.0f * margin};
    const std::vector<UiDrawItem>& items = ui.drawList();

    // Where each object's graphic comes in the drawing order.
    std::unordered_map<const Object*, std::size_t> drawIndex;
    // An object with more than one graphic keeps the index of the last, which is the topmost.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const Graphic* g = items[i].graphic.get())
            drawIndex[&g->object()] = i;

    struct Control {
        const Object* object;
        UiRect rect;
    };
    // Reachable controls met so far. Each is added after its own comparisons, so a pair is looked
    // at once and none is compared with itself.
    std::vector<Control> controls;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        const Graphic* graphic = item.graphic.get();
        if (graphic == nullptr || !graphic->isActiveAndEnabled() || item.alpha <= 0.0f)
            continue;
        std::optional<UiRect> visible = item.bounds;
        if (item.clip)
            visible = intersect(*visible, *item.clip);
        if (!visible)
            continue; // scrolled out of its view
        const Object& o = graphic->object();

        // Judged only through an image that takes the pointer on the control's own object, so a
        // caption on a child is not taken for a second control.
        if (const auto* selectable = o.getComponent<Selectable>();
            selectable != nullptr && selectable->isInteractable() && graphic->raycastTarget() &&
            dynamic_cast<const Image*>(graphic) != nullptr) {
            // Only what the pointer can reach somewhere (its middle or one of its quarters): a
            // control under a popup's dimmer is not there.
            bool reachable = false;
            for (const Vec2 f : {Vec2(0.5f, 0.5f), Vec2(0.25f, 0.25f), Vec2(0.75f, 0.25f), Vec2(0.25f, 0.75f),
                                 Vec2(0.75f, 0.75f)}) {
                // A hit on a child counts too, since a caption or icon may lie on top of its
                // button.
                const Object* hit =
                    ui.raycast({visible->x + visible->width * f.x, visible->y + visible->height * f.y});
                reachable = reachable || (hit != nullptr && isBelow(hit, &o));
            }
            if (reachable) {
                const std::string where = o.path() + " " + describe(*visible);
                // One finding or the other, not both: on a screen 1280 wide, a control from 1250
                // to 1290 is off screen and is not also reported for the margin.
                if (!intersect(*visible, screen) || visible->x < 0.0f || visible->y < 0.0f ||
                    visible->x + visible->width > width || visible->y + visible->height > height)
                    findings.push_back("off screen: " + where);
                else if (visible->x < safe.x || visible->y < safe.y ||
                         visible->x + visible->width > safe.x + safe.width ||
                         visible->y + visible->height > safe.y + safe.height)
                    findings.push_back("inside the safe margin of " +
                                       std::to_string(static_cast<int>(margin)) + " pixels: " + where);
                for (const Control& other : controls) {
                    if (isBelow(&o, other.object) || isBelow(other.object, &o))
                        continue;
                    // Both sides of the shared area must exceed the tolerance, so a long but thin
                    // contact along an edge is not reported.
                    if (auto both = intersect(*visible, other.rect);
                        both && both->width > settings.overlapPixels && both->height > settings.overlapPixels)
                        findings.push_back("overlapping: " + o.path() + " and " + other.object->path() + " " +
                                           describe(*both));
                }
                controls.push_back({&o, *visible});
            }
        }

        const auto* text = dynamic_cast<const Text*>(graphic);
        if (text == nullptr || text->plainText().find_first_not_of(" \t\n") == std::string::npos ||
            !fonts.loaded())
            continue;
        const Mat4 matrix = text->transform().localToWorldMatrix();
        // Screen pixels per unit, taken as the length of the matrix's first column so that
        // rotation does not alter it: doubled and turned by 90 degrees the column is (0, 2), still
        // 2.
        const float ppu = glm::length(Vec2(matrix[0][0], matrix[0][1]));
        const TextLayout layout = layoutText(fonts, *text, ppu, settings.language);
        const UiRect rect = text->rectTransform().rect();
        const std::string quoted = "\"" + text->plainText() + "\"";
        // One unit of slack: in a box 200 wide, a text of 200.8 passes and one of 201.5 is
        // reported as needing 202.
        if (layout.width > rect.width + 1.0f || layout.height > rect.height + 1.0f)
            findings.push_back("text overflows: " + o.path() + " " + quoted + " needs " +
                               std::to_string(static_cast<int>(std::ceil(layout.width))) + "x" +
                               std::to_string(static_cast<int>(std::ceil(layout.height))) + " in " +
                               std::to_string(static_cast<int>(rect.width)) + "x" +
                               std::to_string(static_cast<int>(rect.height)));
        // A disabled control's caption is greyed on purpose.
        if (layout.quads.empty() || item.greyed)
            continue;
        // A text under a popup's dimmer (or another panel drawn over it that takes the pointer)
        // is not there to be read.
        {
            const UiRect b = item.bounds;
            // Only the middle of the text is tried. A hit on the text or one of its parents, such
            // as its own button, hides nothing; another object hides it only when its graphic is
            // drawn later. The overflow check has been made by then, so only the contrast is
            // skipped.
            const Object* hit = ui.raycast({b.x + b.width * 0.5f, b.y + b.height * 0.5f});
            if (hit != nullptr && !isBelow(&o, hit)) {
                const auto drawn = drawIndex.find(hit);
                if (drawn != drawIndex.end() && drawn->second > i)
                    continue;
            }
        }

        // The glyphs' box in the text's own units, and around it on the screen, clipped as the
        // text is. Points beneath are taken inside the box itself (a turned text's screen box
        // holds more than the text covers).
        Vec2 lo{1e9f}, hi{-1e9f};
        for (const GlyphQuad& q : layout.quads) {
            lo = glm::min(lo, Vec2(std::min(q.x0, q.x1), std::min(q.y0, q.y1)));
            hi = glm::max(hi, Vec2(std::max(q.x0, q.x1), std::max(q.y0, q.y1)));
        }
        auto toScreen = [&](Vec2 local) {
            const Vec4 p = matrix * Vec4(local.x, local.y, 0.0f, 1.0f);
            return Vec2(p.x, p.y);
        };
        auto visibleAt = [&](Vec2 p) { return screen.contains(p) && (!item.clip || item.clip->contains(p)); };

        // The darkest and the lightest of what lies beneath.
        float darkest = 2.0f;
        float lightest = -1.0f;
        Color dark, light;
        auto consider = [&](Color c) {
            const float l = relativeLuminance(c);
            if (l < darkest) {
                darkest = l;
                dark = c;
            }
            if (l > lightest) {
                lightest = l;
                light = c;
            }
        };
        const bool outlined = text->effect() == TextEffect::Outline && text->effectColor().a >= 0.75f;
        if (outlined) {
            // The outline is what the letters stand on.
            consider(over(text->effectColor(), 1.0f, settings.viewColour));
        } else {
            // Points a pixel or two apart over the box, no more than a few thousand.
            const Vec2 extent = (hi - lo) * ppu;
            // A box of 300x24 pixels gives 150 columns and 12 rows. Without a frame every point
            // walks the draw list up to the text, so steps of 12 and 2 cut the 1800 points to 13 x
            // 6 = 78.
            const int columns = std::clamp(static_cast<int>(extent.x / 2.0f), 2, 160);
            const int rows = std::clamp(static_cast<int>(extent.y / 2.0f), 2, 40);
            const bool fromInterface = settings.background == nullptr;
            const int stepColumns = fromInterface ? std::max(1, columns / 12) : 1;
            const int stepRows = fromInterface ? std::max(1, rows / 5) : 1;
            for (int r = 0; r < rows; r += stepRows)
                for (int c = 0; c < columns; c += stepColumns) {
                    // The half puts each point in the middle of its cell, off the edges of the
                    // box.
                    const Vec2 local{
                        lo.x + (hi.x - lo.x) * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns),
                        lo.y + (hi.y - lo.y) * (static_cast<float>(r) + 0.5f) / static_cast<float>(rows)};
                    const Vec2 p = toScreen(local);
                    if (!visibleAt(p))
                        continue;
                    // The frame is indexed with display pixels, so it has to be a picture of the
                    // same size as the display.
                    consider(fromInterface ? interfaceColourAt(items, i, p, settings.viewColour)
                                           : frameColourAt(*settings.background, static_cast<int>(p.x),
                                                           static_cast<int>(p.y)));
                }
        }
        if (lightest < 0.0f)
            continue;
        // Each run in its own colour, faded as drawn; a run faded out of sight is not read.
        float worst = 21.0f;
        // The start value of 21 is the highest contrast there is, black on white, so runs that are
        // skipped cannot lower the result.
        for (const TextRun& run : text->runs()) {
            Color tc = run.color;
            const Color tint = text->tint();
            tc = {tc.r * tint.r, tc.g * tint.g, tc.b * tint.b, tc.a * tint.a * item.alpha};
            if (tc.a < 0.05f)
                continue;
            if (item.greyed)
                tc = grey(tc);
            // A see-through run is blended over the background first: white at 0.5 over black is
            // measured as mid grey, not as white.
            for (const Color& beneath : {dark, light})
                worst = std::min(worst, contrastRatio(over(tc, tc.a, beneath), beneath));
        }
        if (worst < settings.minContrast)
            findings.push_back("poor contrast " + ratioText(worst) + ": " + o.path() + " " + quoted);
    }
    return findings;
}

} // namespace engine
