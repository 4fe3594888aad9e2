#pragma once
// What the model files share: the palette and a few pieces that several models are made of.
#include <cmath>

#include "platform/visual/mesh_builder.h"
#include "platform/visual/model.h"

namespace models {

using engine::Color;
using engine::Mat4;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;

inline Mat4 at(Vec3 position, Vec3 eulerDegrees = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    return engine::place(position, eulerDegrees, scale);
}

/// Colours as a painter would pick them (sRGB).
namespace paint {
inline constexpr Color tyre{0.13f, 0.13f, 0.14f, 1};
inline constexpr Color rim{0.78f, 0.78f, 0.74f, 1};
inline constexpr Color steel{0.55f, 0.57f, 0.6f, 1};
inline constexpr Color darkSteel{0.28f, 0.29f, 0.31f, 1};
inline constexpr Color glass{0.55f, 0.72f, 0.82f, 1};
inline constexpr Color darkGlass{0.2f, 0.28f, 0.34f, 1};
inline constexpr Color headlight{1.0f, 0.96f, 0.75f, 1};
inline constexpr Color tailLight{0.85f, 0.12f, 0.1f, 1};
inline constexpr Color wood{0.58f, 0.4f, 0.24f, 1};
inline constexpr Color darkWood{0.4f, 0.27f, 0.16f, 1};
inline constexpr Color bark{0.42f, 0.3f, 0.2f, 1};
inline constexpr Color leaf{0.3f, 0.58f, 0.22f, 1};
inline constexpr Color darkLeaf{0.2f, 0.44f, 0.18f, 1};
inline constexpr Color soil{0.45f, 0.32f, 0.2f, 1};
inline constexpr Color darkSoil{0.36f, 0.25f, 0.16f, 1};
inline constexpr Color straw{0.9f, 0.78f, 0.42f, 1};
inline constexpr Color grain{0.93f, 0.78f, 0.36f, 1};
inline constexpr Color white{0.95f, 0.95f, 0.92f, 1};
inline constexpr Color black{0.1f, 0.1f, 0.1f, 1};
inline constexpr Color snow{0.94f, 0.96f, 1.0f, 1};
inline constexpr Color stone{0.6f, 0.6f, 0.58f, 1};
inline constexpr Color water{0.25f, 0.5f, 0.7f, 1};
} // namespace paint

/// A wheel about the x axis, centred on the origin: tyre, rim and hub, and tread lugs on big
/// tractor tyres.
inline void addWheel(MeshBuilder& b, float radius, float width, Color rimColour, bool lugs) {
    constexpr float kSide = 90.0f; // turns a y-axis shape onto x
    b.cylinder(radius, width, 14, paint::tyre, at({}, {0, 0, kSide}));
    b.cylinder(radius * 0.62f, width * 1.04f, 10, rimColour, at({}, {0, 0, kSide}));
    b.cylinder(radius * 0.22f, width * 1.12f, 8, paint::darkSteel, at({}, {0, 0, kSide}));
    if (lugs) {
        for (int i = 0; i < 14; ++i) {
            const float a = 2.0f * engine::kPi * static_cast<float>(i) / 14.0f;
            const Vec3 out(0.0f, std::cos(a), std::sin(a));
            const float across = i % 2 == 0 ? width * 0.25f : -width * 0.25f;
            b.box({width * 0.5f, radius * 0.1f, radius * 0.16f}, paint::tyre,
                  engine::placeAlong(out * radius * 0.96f + Vec3(across, 0, 0),
                                     out * (radius * 1.06f) + Vec3(across, 0, 0)));
        }
    }
}

} // namespace models
