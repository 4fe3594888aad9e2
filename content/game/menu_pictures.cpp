#include "content/game/menu_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/game/menu_skin.h"
#include "platform/core/world.h"
#include "platform/ui/sprite.h"
#include "platform/ui/vector_canvas.h"

using engine::Color;
using engine::Vec2;
using engine::VectorCanvas;

namespace content {

namespace {

// A picture is drawn at one and a half pixels a canvas unit: as sharp as the widest screens
// show it, and no dearer (the Menu draws nine of them at its first start).
constexpr float kPictureDetail = 1.5f;
// The hostess at the skin's two, as its icons.
constexpr float kIconDetail = 2.0f;
const Color kOutline{0.12f, 0.1f, 0.08f, 1.0f};
const Color kShadow{0, 0, 0, 0.25f};

std::shared_ptr<const engine::Sprite> add(engine::World& world, const std::string& name,
                                          const VectorCanvas& c, float detail) {
    return world.service<engine::Sprites>().addPixels(name, c.width(), c.height(), c.pixels(), {}, detail);
}

// ---- the layouts' pictures ----

// The picture: a phone on its side, its screen 16:9 inside a bezel.
constexpr int kPictureWidth = 336;
constexpr float kBezel = 10.5f;
constexpr float kScreenWidth = kPictureWidth - 2.0f * kBezel;
constexpr float kScreenHeight = kScreenWidth * 9.0f / 16.0f;
constexpr int kPictureHeight = static_cast<int>(kScreenHeight + 2.0f * kBezel + 0.5f);
// The control set's canvas, whose units the layouts' places are in.
constexpr float kCanvasWidth = 1280.0f;

struct Screen {
    Vec2 min;
    Vec2 max;
    float scale; // picture pixels a canvas unit

    // A point of the control set (y up from the bottom) on the picture (y down).
    Vec2 at(Vec2 canvasPoint) const { return {min.x + canvasPoint.x * scale, max.y - canvasPoint.y * scale}; }
};

// A level's view behind the controls: sky, hills and a road running off to them.
void levelView(VectorCanvas& c, const Screen& s) {
    const float w = s.max.x - s.min.x;
    const float h = s.max.y - s.min.y;
    const float horizon = s.min.y + h * 0.45f;
    c.fillRoundedRectGradient(s.min, s.max, 8, {0.55f, 0.76f, 0.95f, 1}, {0.84f, 0.93f, 1.0f, 1});
    c.fillPolygon({{s.min.x, horizon + 6},
                   {s.min.x + w * 0.2f, horizon - 14},
                   {s.min.x + w * 0.45f, horizon},
                   {s.min.x + w * 0.7f, horizon - 18},
                   {s.max.x, horizon - 2},
                   {s.max.x, horizon + 10},
                   {s.min.x, horizon + 10}},
                  {0.36f, 0.55f, 0.26f, 1});
    c.fillRoundedRect({s.min.x, horizon}, s.max, 8, {0.44f, 0.66f, 0.3f, 1});
    c.fillRoundedRect({s.min.x, horizon}, {s.max.x, horizon + 12}, 0, {0.44f, 0.66f, 0.3f, 1});
    const float mid = s.min.x + w * 0.5f;
    c.fillPolygon(
        {{mid - 6, horizon}, {mid + 6, horizon}, {mid + w * 0.16f, s.max.y}, {mid - w * 0.16f, s.max.y}},
        {0.66f, 0.54f, 0.38f, 1});
}

// A picture of a scheme not chosen is faded towards this.
const Color kFaded{0.95f, 0.95f, 0.95f, 1.0f};
constexpr float kFade = 0.45f;

// Colours of a faded picture: mixed with kFaded as a veil over it would.
struct Ink {
    float fade = 0.0f;
    Color operator()(Color c) const {
        const Color mixed = engine::lerp(c, kFaded, fade);
        return {mixed.r, mixed.g, mixed.b, c.a};
    }
};

// A pad as a level shows it: a rounded face over its outline.
void pad(VectorCanvas& c, Vec2 centre, Vec2 size, Color face, Ink ink) {
    const Vec2 half = size * 0.5f;
    const float r = std::min(size.x, size.y) * 0.28f;
    c.fillRoundedRect(centre - half + Vec2(0, 1.5f), centre + half + Vec2(0, 1.5f), r, kShadow);
    c.fillRoundedRect(centre - half, centre + half, r, ink(kOutline));
    c.fillRoundedRect(centre - half + Vec2(1.5f), centre + half - Vec2(1.5f), r - 1.5f, ink(face));
}

void control(VectorCanvas& c, const Screen& s, const engine::VehicleControlPlace& p, Ink ink) {
    const Vec2 centre = s.at(p.anchor * Vec2(kCanvasWidth, kCanvasWidth * 9.0f / 16.0f) + p.offset);
    const Vec2 size = p.size * s.scale;
    const float u = std::min(size.x, size.y);
    const std::string_view name = p.control;
    if (name == "SteeringWheel") {
        const float r = u * 0.5f;
        c.fillCircle(centre + Vec2(0, 1.5f), r, kShadow);
        c.fillRing(centre, r * 0.72f, r, ink(kOutline));
        c.fillRing(centre, r * 0.76f, r - 2.0f, ink({0.32f, 0.33f, 0.36f, 1}));
        for (float degrees : {90.0f, 210.0f, 330.0f}) {
            const float a = degrees * engine::kDeg2Rad;
            c.strokeLine(centre, centre + Vec2(std::cos(a), std::sin(a)) * r * 0.76f, r * 0.16f,
                         ink(kOutline));
        }
        c.fillCircle(centre, r * 0.24f, ink(kOutline));
        c.fillCircle(centre, r * 0.18f, ink({0.55f, 0.57f, 0.6f, 1}));
        return;
    }
    if (name == "Left" || name == "Right") {
        pad(c, centre, size, skin::colour::secondary, ink);
        const float k = name == "Left" ? -1.0f : 1.0f;
        const std::vector<Vec2> arrow{centre + Vec2(k * u * 0.26f, 0),
                                      centre + Vec2(-k * u * 0.18f, -u * 0.24f),
                                      centre + Vec2(-k * u * 0.18f, u * 0.24f)};
        c.fillPolygon(arrow, ink(kOutline));
        c.fillPolygon({centre + Vec2(k * u * 0.17f, 0), centre + Vec2(-k * u * 0.12f, -u * 0.15f),
                       centre + Vec2(-k * u * 0.12f, u * 0.15f)},
                      ink(Color::white()));
        return;
    }
    if (name == "Throttle" || name == "Brake") {
        // Pedals: green to go, red to stop, ribbed across.
        pad(c, centre, size, name == "Throttle" ? skin::colour::primary : skin::colour::warning, ink);
        for (int i = -1; i <= 1; ++i) {
            const float y = centre.y + static_cast<float>(i) * size.y * 0.2f;
            c.strokeLine({centre.x - size.x * 0.22f, y}, {centre.x + size.x * 0.22f, y}, u * 0.08f,
                         ink({1, 1, 1, 0.85f}));
        }
        return;
    }
    // The handbrake: a grey pad with a P.
    pad(c, centre, size, skin::colour::neutral, ink);
    const float h = size.y * 0.26f;
    const Vec2 top = centre + Vec2(-h * 0.45f, -h);
    const float line = std::max(2.0f, u * 0.1f);
    c.strokeLine(top, top + Vec2(0, 2.0f * h), line, ink(Color::white()));
    std::vector<Vec2> bowl;
    for (int i = 0; i <= 8; ++i) {
        const float a = engine::kPi * (-0.5f + static_cast<float>(i) / 8.0f);
        bowl.push_back(top + Vec2(h * 0.45f, h * 0.5f) +
                       Vec2(std::cos(a) * h * 0.5f, std::sin(a) * h * 0.5f));
    }
    bowl.front() = top;
    bowl.back() = top + Vec2(0, h);
    c.strokePolyline(bowl, line, ink(Color::white()));
}

// Tilting the phone steers: a phone rocking between two curved arrows, at the top.
void tiltSign(VectorCanvas& c, const Screen& s, Ink ink) {
    const Vec2 m{(s.min.x + s.max.x) * 0.5f, s.min.y + (s.max.y - s.min.y) * 0.28f};
    const float a = -18.0f * engine::kDeg2Rad;
    const Vec2 across(std::cos(a), std::sin(a));
    const Vec2 up(-across.y, across.x);
    const auto box = [&](float w, float h) {
        return std::vector<Vec2>{m - across * w - up * h, m + across * w - up * h, m + across * w + up * h,
                                 m - across * w + up * h};
    };
    c.fillPolygon(box(30, 16.5f), ink(kOutline));
    c.fillPolygon(box(25.5f, 12), ink({0.84f, 0.93f, 1.0f, 1}));
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec2> arc;
        for (int i = 0; i <= 8; ++i) {
            const float t = (-40.0f + 80.0f * static_cast<float>(i) / 8.0f) * engine::kDeg2Rad;
            arc.push_back(m + Vec2(side * std::cos(t) * 46.5f, std::sin(t) * 22.5f));
        }
        c.strokePolyline(arc, 4.5f, ink(kOutline));
        const Vec2 tip = arc.back();
        c.fillPolygon({tip + Vec2(side * 9, -1.5f), tip + Vec2(-side * 6, -4.5f), tip + Vec2(side * 1.5f, 9)},
                      ink(kOutline));
    }
}

// The phone and the view on it, the same under every layout: drawn once for each look (they
// cost most of a picture) and copied.
VectorCanvas backdrop(LayoutLook look, const Screen& s) {
    static const std::array<VectorCanvas, 3> drawn = [&s] {
        std::array<VectorCanvas, 3> out{VectorCanvas(kPictureWidth, kPictureHeight),
                                        VectorCanvas(kPictureWidth, kPictureHeight),
                                        VectorCanvas(kPictureWidth, kPictureHeight)};
        const Vec2 size{static_cast<float>(kPictureWidth), static_cast<float>(kPictureHeight)};
        for (int i = 0; i < 3; ++i) {
            const auto which = static_cast<LayoutLook>(i);
            VectorCanvas& c = out[static_cast<std::size_t>(i)];
            const Color frame = which == LayoutLook::Chosen      ? skin::colour::primary
                                : which == LayoutLook::NotChosen ? Color{0.62f, 0.62f, 0.62f, 1}
                                                                 : kOutline;
            c.fillRoundedRect({0, 0}, size, 18, frame);
            c.fillRoundedRect(Vec2(4.5f), size - Vec2(4.5f), 14, {0.16f, 0.16f, 0.19f, 1});
            levelView(c, s);
            if (which == LayoutLook::NotChosen)
                c.fillRoundedRect({0, 0}, size, 18, {kFaded.r, kFaded.g, kFaded.b, kFade});
        }
        return out;
    }();
    return drawn[static_cast<std::size_t>(look)];
}

const char* schemeName(engine::DrivingScheme scheme) {
    switch (scheme) {
    case engine::DrivingScheme::SteeringWheel:
        return "steering";
    case engine::DrivingScheme::Tilt:
        return "tilt";
    default:
        return "buttons";
    }
}

} // namespace

std::shared_ptr<const engine::Sprite> controlLayoutSprite(engine::World& world, engine::DrivingScheme scheme,
                                                          int layout, LayoutLook look) {
    const std::string name = std::string("menu/controls_") + schemeName(scheme) + "_" +
                             std::to_string(layout) +
                             (look == LayoutLook::Chosen      ? "_chosen"
                              : look == LayoutLook::NotChosen ? "_not_chosen"
                                                              : "");
    engine::Sprites& sprites = world.service<engine::Sprites>();
    // Drawn once a world: the Menu is built again each time a level goes back to it.
    if (sprites.has(name))
        return sprites.find(name);
    const Screen s{Vec2(kBezel), Vec2(kBezel) + Vec2(kScreenWidth, kScreenHeight),
                   kScreenWidth / kCanvasWidth};
    VectorCanvas c = backdrop(look, s);
    const Ink ink{look == LayoutLook::NotChosen ? kFade : 0.0f};
    for (const engine::VehicleControlPlace& p : engine::vehicleControlLayout(scheme, layout))
        control(c, s, p, ink);
    if (scheme == engine::DrivingScheme::Tilt)
        tiltSign(c, s, ink);
    return add(world, name, c, kPictureDetail);
}

std::shared_ptr<const engine::Sprite> hostessSprite(engine::World& world) {
    const std::string name = "menu/hostess";
    engine::Sprites& sprites = world.service<engine::Sprites>();
    if (sprites.has(name))
        return sprites.find(name);
    VectorCanvas c(128, 128);
    const Color skinTone{0.96f, 0.78f, 0.64f, 1};
    const Color hair{0.56f, 0.24f, 0.12f, 1};
    const Color straw{0.97f, 0.84f, 0.48f, 1};
    const Color blouse{0.22f, 0.56f, 0.72f, 1};
    const Color ribbon{0.9f, 0.3f, 0.42f, 1};
    // The badge she is framed in, so that she reads as a button.
    c.softShadow({4, 8}, {124, 128}, 24, 4, {0, 0, 0, 0.3f});
    c.fillRoundedRect({4, 4}, {124, 124}, 24, kOutline);
    c.fillRoundedRectGradient({8, 8}, {120, 120}, 20, {1.0f, 0.9f, 0.62f, 1}, {1.0f, 0.78f, 0.36f, 1});
    // Hair falling to her shoulders, behind everything else.
    c.fillRoundedRect({32, 40}, {96, 102}, 26, kOutline);
    c.fillRoundedRect({36, 44}, {92, 98}, 22, hair);
    // Shoulders in a blouse with a white collar, cut off by the badge's bottom edge.
    c.fillPolygon({{20, 120}, {26, 102}, {46, 90}, {82, 90}, {102, 102}, {108, 120}}, kOutline);
    c.fillPolygon({{25, 120}, {30, 104}, {48, 94}, {80, 94}, {98, 104}, {103, 120}}, blouse);
    c.fillRoundedRect({56, 78}, {72, 96}, 4, skinTone);
    c.fillPolygon({{50, 93}, {64, 104}, {78, 93}, {72, 92}, {64, 98}, {56, 92}}, Color::white());
    // Face, eyes, a smile and rosy cheeks.
    c.fillCircle({64, 64}, 25, kOutline);
    c.fillCircle({64, 64}, 21.5f, skinTone);
    c.fillCircle({55.5f, 64}, 3.5f, kOutline);
    c.fillCircle({72.5f, 64}, 3.5f, kOutline);
    c.fillCircle({56.5f, 63}, 1.2f, Color::white());
    c.fillCircle({73.5f, 63}, 1.2f, Color::white());
    c.fillCircle({49, 72}, 4.5f, {0.95f, 0.45f, 0.45f, 0.45f});
    c.fillCircle({79, 72}, 4.5f, {0.95f, 0.45f, 0.45f, 0.45f});
    c.strokePolyline({{56, 74}, {60, 78}, {64, 79}, {68, 78}, {72, 74}}, 3, kOutline);
    c.fillCircle({41.5f, 74}, 2.5f, {1.0f, 0.85f, 0.3f, 1});
    c.fillCircle({86.5f, 74}, 2.5f, {1.0f, 0.85f, 0.3f, 1});
    // A fringe swept to one side under a sun hat with a ribbon and a flower.
    c.fillPolygon({{41, 56}, {46, 44}, {64, 40}, {84, 44}, {88, 58}, {76, 50}, {60, 54}}, hair);
    c.fillRoundedRect({14, 38}, {114, 50}, 6, kOutline);
    c.fillRoundedRect({18, 41}, {110, 47}, 3, straw);
    c.fillRoundedRect({38, 14}, {90, 44}, 14, kOutline);
    c.fillRoundedRect({42, 18}, {86, 42}, 11, straw);
    c.fillRoundedRect({42, 32}, {86, 38}, 0, ribbon);
    c.fillCircle({82, 34}, 6, kOutline);
    c.fillCircle({82, 34}, 4.5f, Color::white());
    c.fillCircle({82, 34}, 2, {1.0f, 0.8f, 0.2f, 1});
    return add(world, name, c, kIconDetail);
}

} // namespace content
