/*
 * Draws the game's interface art in code: button faces, panels, icons, the prize wheel and its
 * pointer. Each picture is painted on a VectorCanvas from back to front, as shadow, then dark
 * outline, then colours, because later shapes cover earlier ones, and the pixels then go under a
 * name into the world's Sprites service. registerSkin makes the fixed set in one go, while the
 * button, wheel and pointer sprites are made on demand. Those names are the only shared state: a
 * name already present means the picture is not drawn again.
 */
#include "content/game/menu_skin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/sprite.h"
#include "platform/ui/vector_canvas.h"

using engine::Color;
using engine::Vec2;
using engine::VectorCanvas;

namespace skin {

namespace {

// Sprites are drawn at two pixels a unit, so they stay sharp on large phones.
constexpr float kDetail = 2.0f;

std::shared_ptr<const engine::Sprite> add(engine::World& world, const std::string& name,
                                          const VectorCanvas& c, engine::SpriteBorder border = {}) {
    return world.service<engine::Sprites>().addPixels(name, c.width(), c.height(), c.pixels(), border,
                                                      kDetail);
}

// Darkens when k is below 1 and leaves alpha alone, so a translucent colour stays as translucent
// as it was.
Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A rounded box with a soft shadow and a gentle top-to-bottom gradient, white to be tinted:
// `size` pixels square, corner `radius`, the face inset `margin` to leave room for the shadow.
void roundedSprite(engine::World& world, const std::string& name, int size, float radius, float margin,
                   float blur, float drop, float lip) {
    // The shadow goes first, then the lip, then the face. The lip is the same box moved down by
    // `lip`, so the face hides all of it but a strip along the bottom.
    VectorCanvas c(size, size);
    const float s = static_cast<float>(size);
    c.softShadow({margin, margin + drop}, {s - margin, s - margin + drop}, radius, blur, {0, 0, 0, 0.35f});
    if (lip > 0.0f)
        c.fillRoundedRect({margin, margin + lip}, {s - margin, s - margin + lip}, radius,
                          {0.68f, 0.68f, 0.68f, 1});
    c.fillRoundedRectGradient({margin, margin}, {s - margin, s - margin}, radius, Color::white(),
                              {0.86f, 0.86f, 0.86f, 1});
    // A thin light line along the top edge catches the light.
    c.fillRoundedRect({margin + radius * 0.6f, margin + 2.0f}, {s - margin - radius * 0.6f, margin + 5.0f},
                      2.0f, {1, 1, 1, 0.5f});
    // The border has to take in the margin, the whole corner and the lip, plus 2 pixels to spare,
    // so that no curve falls in the middle part. For kButton that is 10 + 30 + 6 + 2 = 48 pixels a
    // side, leaving 32 of the 128 between the borders.
    const int edge = static_cast<int>(std::ceil(margin + radius + lip + 2.0f));
    add(world, name, c, {edge, edge, edge, edge});
}

// Icons: 128 pixels square, drawn over a faint drop shadow of their own outline.
constexpr int kIcon = 128;

// Angles run clockwise from the top, with y pointing down: 0 degrees gives a point straight above
// `c`, and 90 gives one to its right.
Vec2 polar(Vec2 c, float radius, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return c + Vec2(std::sin(a), -std::cos(a)) * radius;
}

// Gives points * 2 corners, alternating between the outer and the inner radius and starting with
// an outer one at `turn`. Five points make ten corners 36 degrees apart, the first straight up
// when `turn` is 0.
std::vector<Vec2> star(Vec2 c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i)
        p.push_back(polar(c, i % 2 == 0 ? outer : inner, turn + 180.0f * static_cast<float>(i) / points));
    return p;
}

// Takes the points by value, so the caller's outline is unchanged and can be drawn again over its
// own shadow.
std::vector<Vec2> shifted(std::vector<Vec2> p, Vec2 by) {
    for (Vec2& v : p)
        v += by;
    return p;
}

// Shared by the icons. An outline is usually a larger copy of the shape in kOutline with the
// coloured shape laid over it, so the difference in size is the width of the rim: 54 against 50 in
// the coin leaves 4 pixels.
const Color kOutline{0.12f, 0.1f, 0.08f, 1.0f};
const Color kShadow{0, 0, 0, 0.25f};
const Vec2 kDrop{0, 4};

void coin(VectorCanvas& c) {
    const Vec2 m{64, 64};
    c.fillCircle(m + kDrop, 54, kShadow);
    c.fillCircle(m, 54, kOutline);
    c.fillCircle(m, 50, {0.88f, 0.58f, 0.1f, 1});
    c.fillCircle(m, 40, {1.0f, 0.82f, 0.22f, 1});
    c.fillPolygon(star(m, 26, 11, 5), {0.92f, 0.64f, 0.12f, 1});
    c.fillRing(m, 40, 43, {1.0f, 0.93f, 0.55f, 0.8f});
}

void gift(VectorCanvas& c) {
    c.fillRoundedRect(Vec2{16, 50} + kDrop, Vec2{112, 118} + kDrop, 8, kShadow);
    c.fillRoundedRect({14, 48}, {114, 118}, 9, kOutline);
    c.fillRoundedRect({18, 52}, {110, 114}, 6, {0.86f, 0.18f, 0.2f, 1});
    c.fillRoundedRect({10, 36}, {118, 58}, 7, kOutline);
    c.fillRoundedRect({14, 40}, {114, 54}, 5, {0.95f, 0.28f, 0.3f, 1});
    // The ribbon comes after both box and lid so that it crosses the two without a break.
    c.fillRoundedRect({56, 38}, {72, 116}, 2, {1.0f, 0.84f, 0.25f, 1});
    // The bow: two loops and a knot.
    c.fillCircle({46, 26}, 17, kOutline);
    c.fillCircle({82, 26}, 17, kOutline);
    c.fillCircle({46, 26}, 13, {1.0f, 0.84f, 0.25f, 1});
    c.fillCircle({82, 26}, 13, {1.0f, 0.84f, 0.25f, 1});
    c.fillCircle({46, 26}, 6, {0.9f, 0.62f, 0.12f, 1});
    c.fillCircle({82, 26}, 6, {0.9f, 0.62f, 0.12f, 1});
    // The knot is drawn last to cover the place where the two loops meet.
    c.fillRoundedRect({54, 24}, {74, 44}, 5, {0.92f, 0.7f, 0.15f, 1});
}

void calendar(VectorCanvas& c) {
    c.fillRoundedRect(Vec2{14, 20} + kDrop, Vec2{114, 118} + kDrop, 12, kShadow);
    c.fillRoundedRect({12, 18}, {116, 118}, 14, kOutline);
    c.fillRoundedRect({16, 22}, {112, 114}, 10, {0.98f, 0.98f, 0.96f, 1});
    c.fillRoundedRect({16, 22}, {112, 48}, 10, {0.88f, 0.2f, 0.18f, 1});
    // Squares off the lower corners of the red header, which the rounded box above leaves curved,
    // so that it meets the page in a straight line.
    c.fillRoundedRect({16, 38}, {112, 48}, 0, {0.88f, 0.2f, 0.18f, 1});
    for (float x : {40.0f, 88.0f}) {
        c.fillRoundedRect({x - 6, 8}, {x + 6, 32}, 6, kOutline);
        c.fillRoundedRect({x - 3, 11}, {x + 3, 29}, 3, {0.75f, 0.75f, 0.78f, 1});
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Day centres fall at x 30, 53, 76 and 99 and at y 64, 81 and 98. The green day, row 1
            // and column 2, is therefore centred at (76, 81).
            const Vec2 p{30.0f + 23.0f * static_cast<float>(col), 64.0f + 17.0f * static_cast<float>(row)};
            const bool today = row == 1 && col == 2;
            c.fillRoundedRect(p - Vec2(7, 6), p + Vec2(7, 6), 3,
                              today ? Color{0.2f, 0.62f, 0.25f, 1} : Color{0.7f, 0.72f, 0.75f, 1});
        }
}

void wheel(VectorCanvas& c) {
    const Vec2 m{64, 68};
    const Color colours[] = {{0.9f, 0.22f, 0.2f, 1}, {1.0f, 0.8f, 0.2f, 1},   {0.25f, 0.7f, 0.3f, 1},
                             {0.22f, 0.5f, 0.9f, 1}, {0.62f, 0.32f, 0.8f, 1}, {1.0f, 0.52f, 0.12f, 1}};
    c.fillCircle(m + kDrop, 56, kShadow);
    c.fillCircle(m, 56, kOutline);
    // Six slices of 60 degrees fill the circle, one for each entry of `colours`; the loop count,
    // the angle and the array must change together.
    for (int i = 0; i < 6; ++i)
        c.fillSector(m, 51, 60.0f * static_cast<float>(i), 60.0f * static_cast<float>(i + 1), colours[i]);
    c.fillRing(m, 47, 52, {1.0f, 0.93f, 0.7f, 1});
    // The studs start at 15 degrees and go in steps of 30, so they miss the slice edges at
    // multiples of 60. Their radius of 49.5 is the middle of the 47 to 52 ring.
    for (int i = 0; i < 12; ++i)
        c.fillCircle(polar(m, 49.5f, 15.0f + 30.0f * static_cast<float>(i)), 2.5f, Color::white());
    c.fillCircle(m, 11, kOutline);
    c.fillCircle(m, 8, {0.95f, 0.95f, 0.92f, 1});
    // The pointer comes last because its tip, at y 26, hangs over the rim, whose top is at y 12.
    c.fillPolygon({{52, 4}, {76, 4}, {64, 26}}, kOutline);
    c.fillPolygon({{56, 7}, {72, 7}, {64, 21}}, {0.98f, 0.96f, 0.9f, 1});
}

void share(VectorCanvas& c) {
    const Vec2 a{92, 28}, b{34, 64}, d{92, 100};
    const Color blue{0.2f, 0.55f, 0.92f, 1};
    // The first pass draws the whole figure as a shadow, the second as an outline in place. With
    // two separate passes, no part's shadow can land on another part's outline.
    for (const Vec2& shift : {kDrop, Vec2(0.0f)}) {
        const Color line = shift == kDrop ? kShadow : kOutline;
        c.strokeLine(a + shift, b + shift, 14, line);
        c.strokeLine(b + shift, d + shift, 14, line);
        for (const Vec2& p : {a, b, d})
            c.fillCircle(p + shift, 20, line);
    }
    c.strokeLine(a, b, 8, Color::white());
    c.strokeLine(b, d, 8, Color::white());
    // The dots follow the white links so that they cover the link ends.
    for (const Vec2& p : {a, b, d})
        c.fillCircle(p, 16, blue);
}

void starIcon(VectorCanvas& c) {
    // The centre sits 4 pixels below the middle because a five-pointed star reaches further up
    // than down: 60 pixels to the top point but about 48.5 to the two lower ones. The star then
    // spans roughly y 8 to 117.
    const Vec2 m{64, 68};
    c.fillPolygon(shifted(star(m, 60, 26, 5), kDrop), kShadow);
    c.fillPolygon(star(m, 60, 26, 5), kOutline);
    c.fillPolygon(star(m, 52, 21, 5), {1.0f, 0.8f, 0.18f, 1});
    c.fillPolygon(star(m + Vec2(0, -4), 30, 12, 5), {1.0f, 0.9f, 0.45f, 1});
}

void gear(VectorCanvas& c) {
    const Vec2 m{64, 64};
    std::vector<Vec2> teeth;
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i);
        // Four corners make one tooth: its foot at -13 degrees, its tip from -8 to 8, and its foot
        // again at 13. The test against 10 only separates the feet, at radius 44, from the tips,
        // at 58. Eight teeth give 32 corners in order round the wheel.
        for (float da : {-13.0f, -8.0f, 8.0f, 13.0f})
            teeth.push_back(polar(m, std::abs(da) > 10.0f ? 44.0f : 58.0f, a + da));
    }
    c.fillPolygon(shifted(teeth, kDrop), kShadow);
    c.fillPolygon(teeth, kOutline);
    std::vector<Vec2> inner;
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i);
        // The same tooth, narrower and shorter, so that the dark one shows round it as a rim. The
        // dividing value is 9 here, between 7 and 11.
        for (float da : {-11.0f, -7.0f, 7.0f, 11.0f})
            inner.push_back(polar(m, std::abs(da) > 9.0f ? 40.0f : 53.0f, a + da));
    }
    c.fillPolygon(inner, {0.72f, 0.75f, 0.8f, 1});
    c.fillCircle(m, 30, {0.85f, 0.87f, 0.9f, 1});
    c.fillCircle(m, 17, kOutline);
    c.fillCircle(m, 13, {0.35f, 0.38f, 0.44f, 1});
}

// An arrow pointing left (or right when mirrored), white with a dark outline.
void arrow(VectorCanvas& c, bool right) {
    // Mirrors about the middle of the 128-pixel icon, so x 14 becomes 114. Only x changes, which
    // keeps the drop shadow falling downwards in both directions.
    auto flip = [&](std::vector<Vec2> p) {
        if (right)
            for (Vec2& v : p)
                v.x = 128.0f - v.x;
        return p;
    };
    const std::vector<Vec2> shape{{14, 64}, {62, 18}, {62, 46}, {114, 46}, {114, 82}, {62, 82}, {62, 110}};
    c.fillPolygon(flip(shifted(shape, kDrop)), kShadow);
    c.strokePolyline(flip(shape), 12, kOutline);
    // The polyline stops at the last point, so this line closes the outline from (62, 110) back to
    // the arrow's tip. The white fill then covers the inner half of the stroke, leaving about 6
    // pixels of dark rim.
    c.strokeLine(flip({shape.back()})[0], flip({shape.front()})[0], 12, kOutline);
    c.fillPolygon(flip(shape), Color::white());
}

void play(VectorCanvas& c) {
    const std::vector<Vec2> tri{{36, 18}, {112, 64}, {36, 110}};
    c.fillPolygon(shifted(tri, kDrop), kShadow);
    // Here the outline is closed by repeating the first corner at the end.
    c.strokePolyline({tri[0], tri[1], tri[2], tri[0]}, 14, kOutline);
    c.fillPolygon(tri, kOutline);
    c.fillPolygon({{42, 29}, {100, 64}, {42, 99}}, Color::white());
}

void lock(VectorCanvas& c) {
    c.fillRoundedRect(Vec2{22, 54} + kDrop, Vec2{106, 120} + kDrop, 12, kShadow);
    // The shackle is a full ring centred at y 52. The body, drawn afterwards, starts at that same
    // height and hides the lower half.
    c.fillRing({64, 52}, 22, 36, kOutline);
    c.fillRing({64, 52}, 26, 32, {0.7f, 0.72f, 0.76f, 1});
    c.fillRoundedRect({20, 52}, {108, 120}, 14, kOutline);
    c.fillRoundedRect({24, 56}, {104, 116}, 10, {1.0f, 0.76f, 0.2f, 1});
    c.fillCircle({64, 80}, 10, kOutline);
    c.fillPolygon({{58, 84}, {70, 84}, {72, 102}, {56, 102}}, kOutline);
}

void farmer(VectorCanvas& c) {
    const Color skinTone{0.95f, 0.76f, 0.6f, 1};
    const Color straw{0.95f, 0.8f, 0.42f, 1};
    c.fillRoundedRect(Vec2{22, 86} + kDrop, Vec2{106, 126} + kDrop, 20, kShadow);
    c.fillRoundedRect({20, 84}, {108, 126}, 22, kOutline);
    c.fillRoundedRect({24, 88}, {104, 124}, 18, {0.82f, 0.2f, 0.16f, 1});
    c.fillRoundedRect({46, 88}, {82, 124}, 4, {0.22f, 0.38f, 0.66f, 1});
    c.fillCircle({64, 62}, 28, kOutline);
    c.fillCircle({64, 62}, 24, skinTone);
    c.fillCircle({55, 62}, 3.5f, kOutline);
    c.fillCircle({73, 62}, 3.5f, kOutline);
    c.strokePolyline({{55, 74}, {64, 78}, {73, 74}}, 3, kOutline);
    // The straw hat: brim and crown.
    c.fillRoundedRect({12, 34}, {116, 48}, 7, kOutline);
    c.fillRoundedRect({16, 37}, {112, 45}, 4, straw);
    c.fillRoundedRect({36, 10}, {92, 42}, 12, kOutline);
    c.fillRoundedRect({40, 14}, {88, 40}, 9, straw);
    c.fillRoundedRect({40, 30}, {88, 37}, 0, {0.75f, 0.22f, 0.15f, 1});
}

void store(VectorCanvas& c) {
    // A shopping bag with two handles.
    c.fillPolygon(shifted({{20, 44}, {108, 44}, {114, 120}, {14, 120}}, kDrop), kShadow);
    // The handles are whole rings drawn before the bag, which covers everything below its top edge
    // at y 40.
    c.fillRing({46, 42}, 12, 20, kOutline);
    c.fillRing({82, 42}, 12, 20, kOutline);
    c.fillPolygon({{18, 40}, {110, 40}, {118, 122}, {10, 122}}, kOutline);
    c.fillPolygon({{23, 45}, {105, 45}, {112, 117}, {16, 117}}, {0.25f, 0.6f, 0.92f, 1});
    c.fillPolygon({{23, 45}, {105, 45}, {106, 58}, {22, 58}}, {0.45f, 0.75f, 1.0f, 1});
    c.fillPolygon(star({64, 88}, 20, 8, 5), Color::white());
}

void close(VectorCanvas& c) {
    const Vec2 m{64, 64};
    c.fillCircle(m + kDrop, 54, kShadow);
    c.fillCircle(m, 54, kOutline);
    c.fillCircle(m, 50, {0.86f, 0.22f, 0.18f, 1});
    c.strokeLine({42, 42}, {86, 86}, 16, Color::white());
    c.strokeLine({86, 42}, {42, 86}, 16, Color::white());
}

void turnPhone(VectorCanvas& c) {
    c.fillRoundedRect(Vec2{42, 12} + kDrop, Vec2{86, 100} + kDrop, 10, kShadow);
    c.fillRoundedRect({40, 10}, {88, 100}, 11, kOutline);
    c.fillRoundedRect({45, 18}, {83, 88}, 4, {0.55f, 0.78f, 0.95f, 1});
    c.fillCircle({64, 94}, 3, {0.8f, 0.8f, 0.8f, 1});
    // A curved arrow round its lower right, turning it on its side.
    std::vector<Vec2> arc;
    // Thirteen points from 100 to 196 degrees: from just below the right-hand side, round the
    // bottom, to a little left of it.
    for (int i = 0; i <= 12; ++i)
        arc.push_back(polar({64, 68}, 52, 100.0f + 8.0f * static_cast<float>(i)));
    c.strokePolyline(arc, 12, kOutline);
    c.strokePolyline(arc, 6, {1.0f, 0.8f, 0.22f, 1});
    // The arrowhead is placed from the arc's last point, so it follows if the arc's span changes.
    // Its shape is fixed, though, and does not turn with the arc.
    const Vec2 tip = arc.back();
    c.fillPolygon({tip + Vec2(-16, -4), tip + Vec2(8, -14), tip + Vec2(6, 10)}, kOutline);
    c.fillPolygon({tip + Vec2(-10, -3), tip + Vec2(5, -9), tip + Vec2(4, 5)}, {1.0f, 0.8f, 0.22f, 1});
}

// `draw` gets a canvas of its own, kIcon pixels square, and only paints on it. The result is
// stored under iconName, the same name others use to look it up, and has no border.
void icon(engine::World& world, Icon which, void (*draw)(VectorCanvas&)) {
    VectorCanvas c(kIcon, kIcon);
    draw(c);
    add(world, iconName(which), c);
}

} // namespace

// The names must stand in the order of the Icon values, since the value is used directly as the
// index and is not checked. A new Icon needs its name at the matching place; the value 0 gives
// "icon/coin".
std::string iconName(Icon icon) {
    static const char* const kNames[] = {"coin",  "gift", "calendar", "wheel",     "share",  "star",
                                         "gear",  "back", "play",     "lock",      "farmer", "store",
                                         "close", "next", "previous", "turn_phone"};
    return std::string("icon/") + kNames[static_cast<int>(icon)];
}

// Bakes the colour and the size into the picture, unlike the white kButton, which is tinted and
// has a border. Only the name is looked up, so a second call with the same name returns the first
// picture whatever its size or colour; buttons that differ need different names.
std::shared_ptr<const engine::Sprite> buttonSprite(engine::World& world, const std::string& name, Vec2 size,
                                                   Color colour) {
    // Drawn once a world: the Menu is built again each time a level goes back to it.
    if (world.service<engine::Sprites>().has(name))
        return world.service<engine::Sprites>().find(name);
    const int w = std::max(8, static_cast<int>(std::lround(size.x * kDetail)));
    const int h = std::max(8, static_cast<int>(std::lround(size.y * kDetail)));
    VectorCanvas c(w, h);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float margin = 6.0f;
    const float lip = 6.0f;
    // Corners are 30 pixels at most and shrink on low buttons. A size of 100 by 40 units gives 200
    // by 80 pixels, hence a radius of 24; the limit applies from 100 pixels of height.
    const float radius = std::min(30.0f, fh * 0.3f);
    c.softShadow({margin, margin + 4}, {fw - margin, fh - margin + 4}, radius, 6, {0, 0, 0, 0.35f});
    // The lip ends at the lower margin and the face stops `lip` above it, so both stay within the
    // margins. The factors 0.68 and 0.86 match the greys in roundedSprite, which gives both kinds
    // of button the same shading.
    c.fillRoundedRect({margin, margin + lip}, {fw - margin, fh - margin}, radius, scaled(colour, 0.68f));
    c.fillRoundedRectGradient({margin, margin}, {fw - margin, fh - margin - lip}, radius, colour,
                              scaled(colour, 0.86f));
    c.fillRoundedRect({margin + radius * 0.6f, margin + 2.0f}, {fw - margin - radius * 0.6f, margin + 5.0f},
                      2.0f, {1, 1, 1, 0.35f});
    return add(world, name, c);
}

// `pieces` counts only when the picture is first drawn; later calls with the same name return that
// wheel, so a different number of pieces needs another name.
std::shared_ptr<const engine::Sprite> wheelSprite(engine::World& world, const std::string& name, int pieces) {
    // Drawn once a world: the Menu is built again each time a level goes back to it.
    if (world.service<engine::Sprites>().has(name))
        return world.service<engine::Sprites>().find(name);
    constexpr int kSize = 512;
    VectorCanvas c(kSize, kSize);
    const Vec2 m{kSize * 0.5f, kSize * 0.5f};
    const Color light[] = {
        {1.0f, 0.93f, 0.7f, 1}, {0.8f, 0.92f, 0.7f, 1}, {1.0f, 0.84f, 0.72f, 1}, {0.76f, 0.88f, 0.98f, 1}};
    c.fillCircle(m + Vec2(0, 8), 250, {0, 0, 0, 0.3f});
    c.fillCircle(m, 250, kOutline);
    c.fillCircle(m, 242, {0.86f, 0.22f, 0.18f, 1});
    // Zero or fewer pieces is drawn as one, which also keeps the division below from dividing by
    // zero.
    const int n = std::max(1, pieces);
    const float step = 360.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // The first slice is centred at the top, where the pointer is.
        const float from = step * (static_cast<float>(i) - 0.5f);
        // With 8 pieces the step is 45 degrees, so slice 0 runs from -22.5 to 22.5 and slice 1
        // from there to 67.5. The four colours repeat in turn.
        c.fillSector(m, 226, from, from + step, light[i % 4]);
    }
    // The dividing lines need a loop of their own after the slices, or the next slice would paint
    // over half of each line.
    for (int i = 0; i < n; ++i)
        c.strokeLine(m, polar(m, 226, step * (static_cast<float>(i) - 0.5f)), 3, {1, 1, 1, 0.9f});
    // Two beads for each slice: even ones stand at the slice centres, odd ones at the edges
    // between slices.
    for (int i = 0; i < n * 2; ++i)
        c.fillCircle(polar(m, 234, step * 0.5f * static_cast<float>(i)), 4, {1.0f, 0.93f, 0.6f, 1});
    c.fillCircle(m, 34, kOutline);
    c.fillCircle(m, 28, {1.0f, 0.82f, 0.22f, 1});
    return add(world, name, c);
}

std::shared_ptr<const engine::Sprite> pointerSprite(engine::World& world, const std::string& name) {
    // Drawn once a world: the Menu is built again each time a level goes back to it.
    if (world.service<engine::Sprites>().has(name))
        return world.service<engine::Sprites>().find(name);
    VectorCanvas c(64, 80);
    // Points downwards, with its tip in the middle at x 32. At two pixels a unit the sprite
    // measures 32 by 40 units.
    c.fillPolygon({{6, 8}, {58, 8}, {32, 76}}, kOutline);
    c.fillPolygon({{14, 13}, {50, 13}, {32, 64}}, {0.9f, 0.2f, 0.16f, 1});
    return add(world, name, c);
}

engine::Color textOn(engine::Color background) {
    return engine::readableTextOn(background);
}

// May be called again for the same world. kButton stands for the whole set, so nothing else should
// take that name beforehand, or none of the sprites here would be drawn.
void registerSkin(engine::World& world) {
    if (world.service<engine::Sprites>().has(kButton))
        return;
    // Buttons: a face with a darker lip beneath it, as if it stood out of the screen.
    roundedSprite(world, kButton, 128, 30, 10, 8, 5, 6);
    roundedSprite(world, kPanel, 128, 26, 12, 12, 6, 0);
    roundedSprite(world, kWindow, 192, 40, 24, 22, 10, 0);
    roundedSprite(world, kPill, 96, 38, 8, 6, 3, 0);
    {
        VectorCanvas c(112, 112);
        c.softShadow({10, 14}, {102, 106}, 46, 8, {0, 0, 0, 0.35f});
        c.fillCircle({56, 62}, 46, {0.68f, 0.68f, 0.68f, 1});
        // A radius of 46 is half of the 92-pixel box, which makes the face a circle and lets the
        // gradient box serve for it. The grey disc 6 pixels lower is its lip.
        c.fillRoundedRectGradient({10, 10}, {102, 102}, 46, Color::white(), {0.86f, 0.86f, 0.86f, 1});
        add(world, kRound, c);
    }
    {
        // A picture's frame: a white border with rounded corners, clear inside.
        VectorCanvas c(96, 96);
        c.softShadow({8, 12}, {88, 92}, 18, 8, {0, 0, 0, 0.35f});
        c.fillRoundedRect({8, 8}, {88, 88}, 18, Color::white());
        // Erasing after the shadow and the white box clears both from the opening, leaving a frame
        // 12 pixels wide.
        c.eraseRoundedRect({20, 20}, {76, 76}, 6);
        // The border of 30 reaches past the opening's rounded corners, which end at 20 + 6 = 26.
        add(world, kFrame, c, {30, 30, 30, 30});
    }
    roundedSprite(world, kTrack, 64, 14, 4, 2, 1, 0);
    icon(world, Icon::Coin, coin);
    icon(world, Icon::Gift, gift);
    icon(world, Icon::Calendar, calendar);
    icon(world, Icon::Wheel, wheel);
    icon(world, Icon::Share, share);
    icon(world, Icon::Star, starIcon);
    icon(world, Icon::Gear, gear);
    icon(world, Icon::Back, [](VectorCanvas& c) { arrow(c, false); });
    icon(world, Icon::Play, play);
    icon(world, Icon::Lock, lock);
    icon(world, Icon::Farmer, farmer);
    icon(world, Icon::Store, store);
    icon(world, Icon::Close, close);
    icon(world, Icon::Next, [](VectorCanvas& c) { arrow(c, true); });
    icon(world, Icon::Previous, [](VectorCanvas& c) { arrow(c, false); });
    icon(world, Icon::TurnPhone, turnPhone);
}

} // namespace skin
