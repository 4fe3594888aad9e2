// The four farmers: each their own build, clothes and headwear, with a face, and arms, legs
// and head as parts that FarmerPose turns.
#include <algorithm>

#include "content/models/model_library.h"
#include "content/models/model_parts.h"

namespace models {

namespace {

enum class Headwear { StrawHat, Headscarf, FlatCap, Cap };

struct FarmerLook {
    const char* name;
    /// Height to the top of the head, metres, and breadth of the shoulders.
    float height;
    float breadth;
    /// How far the belly stands out (0 flat).
    float belly;
    Color skin;
    Color hair;
    Color shirt;
    Color trousers;
    Color boots;
    /// Overalls or dungarees over the shirt, in the trousers' colour.
    bool bib;
    Headwear headwear;
    Color hat;
    bool beard;
    bool moustache;
    bool braid;
};

const FarmerLook kFarmers[kFarmerCount] = {
    // Jonas: broad and sturdy, a straw hat, red shirt under blue overalls, a beard.
    {"Farmer 1",
     1.78f,
     0.50f,
     0.06f,
     {0.93f, 0.74f, 0.6f, 1},
     {0.45f, 0.28f, 0.14f, 1},
     {0.78f, 0.18f, 0.15f, 1},
     {0.22f, 0.36f, 0.62f, 1},
     {0.35f, 0.22f, 0.12f, 1},
     true,
     Headwear::StrawHat,
     {0.93f, 0.8f, 0.45f, 1},
     true,
     false,
     false},
    // Marta: slight, a green headscarf, yellow blouse, brown trousers, a braid.
    {"Farmer 2",
     1.66f,
     0.40f,
     0.0f,
     {0.86f, 0.66f, 0.5f, 1},
     {0.22f, 0.13f, 0.08f, 1},
     {0.97f, 0.8f, 0.25f, 1},
     {0.45f, 0.3f, 0.2f, 1},
     {0.2f, 0.16f, 0.14f, 1},
     false,
     Headwear::Headscarf,
     {0.2f, 0.62f, 0.35f, 1},
     false,
     false,
     true},
    // Teodor: tall and lean, a grey flat cap, green jacket, dark trousers, a moustache.
    {"Farmer 3",
     1.88f,
     0.44f,
     0.0f,
     {0.78f, 0.56f, 0.42f, 1},
     {0.75f, 0.75f, 0.72f, 1},
     {0.26f, 0.45f, 0.26f, 1},
     {0.2f, 0.2f, 0.24f, 1},
     {0.12f, 0.1f, 0.1f, 1},
     false,
     Headwear::FlatCap,
     {0.45f, 0.45f, 0.46f, 1},
     false,
     true,
     false},
    // Ilse: medium build, an orange cap over a ponytail, blue shirt, denim dungarees.
    {"Farmer 4",
     1.72f,
     0.43f,
     0.02f,
     {0.95f, 0.8f, 0.68f, 1},
     {0.85f, 0.62f, 0.25f, 1},
     {0.35f, 0.6f, 0.85f, 1},
     {0.25f, 0.3f, 0.48f, 1},
     {0.55f, 0.35f, 0.2f, 1},
     true,
     Headwear::Cap,
     {0.95f, 0.48f, 0.12f, 1},
     false,
     false,
     true},
};

Color darker(Color c, float by) {
    return {c.r * (1.0f - by), c.g * (1.0f - by), c.b * (1.0f - by), c.a};
}

void addHead(MeshBuilder& b, const FarmerLook& f, float size) {
    const float h = size;         // head height
    const float w = size * 0.82f; // width
    const float d = size * 0.86f; // depth
    b.bevelledBox({w, h, d}, size * 0.12f, f.skin, at({0, h * 0.5f + 0.02f, 0}));
    const float face = d * 0.5f + 0.002f;
    const float eyeY = h * 0.56f;
    for (float side : {-1.0f, 1.0f}) {
        b.box({w * 0.16f, h * 0.1f, 0.012f}, paint::white, at({side * w * 0.2f, eyeY, face}));
        b.box({w * 0.08f, h * 0.09f, 0.016f}, paint::black,
              at({side * w * 0.19f, eyeY - h * 0.005f, face + 0.003f}));
        b.box({w * 0.2f, h * 0.035f, 0.02f}, darker(f.hair, 0.1f),
              at({side * w * 0.2f, eyeY + h * 0.1f, face}));
        b.box({0.03f, h * 0.22f, d * 0.22f}, darker(f.skin, 0.08f),
              at({side * (w * 0.5f + 0.01f), h * 0.5f, 0}));
    }
    b.box({w * 0.12f, h * 0.16f, 0.05f}, darker(f.skin, 0.12f), at({0, h * 0.4f, face + 0.015f}));
    b.box({w * 0.28f, h * 0.035f, 0.014f}, {0.65f, 0.25f, 0.22f, 1}, at({0, h * 0.24f, face}));
    // Hair at the back and sides, under whatever covers the top.
    b.bevelledBox({w * 1.04f, h * 0.55f, d * 0.5f}, 0.02f, f.hair, at({0, h * 0.66f, -d * 0.27f}));
    if (f.beard) {
        b.bevelledBox({w * 0.9f, h * 0.34f, d * 0.24f}, 0.025f, f.hair, at({0, h * 0.12f, d * 0.4f}));
        b.box({w * 0.3f, h * 0.06f, 0.03f}, {0.6f, 0.25f, 0.22f, 1}, at({0, h * 0.24f, face + 0.045f}));
    }
    if (f.moustache)
        b.box({w * 0.42f, h * 0.06f, 0.03f}, f.hair, at({0, h * 0.31f, face + 0.01f}));
    if (f.braid) {
        for (int i = 0; i < 4; ++i)
            b.sphere(0.045f - 0.004f * static_cast<float>(i), 6, 4, f.hair,
                     at({0, h * 0.5f - 0.07f * static_cast<float>(i), -d * 0.55f - 0.03f}));
    }
    const float top = h + 0.02f;
    switch (f.headwear) {
    case Headwear::StrawHat:
        b.cylinder(w * 1.05f, 0.025f, 16, f.hat, at({0, top - h * 0.12f, 0}));
        b.cone(w * 0.52f, w * 0.44f, h * 0.32f, 12, f.hat, at({0, top + h * 0.04f, 0}));
        b.cylinder(w * 0.53f, h * 0.08f, 12, {0.6f, 0.2f, 0.15f, 1}, at({0, top - h * 0.06f, 0}));
        break;
    case Headwear::Headscarf:
        b.lathe({{w * 0.6f, -h * 0.05f}, {w * 0.58f, h * 0.12f}, {w * 0.42f, h * 0.26f}, {0.0f, h * 0.32f}},
                10, f.hat, at({0, top - h * 0.3f, -d * 0.04f}));
        b.wedge({w * 0.3f, h * 0.2f, d * 0.2f}, f.hat, at({0, h * 0.6f, -d * 0.6f}, {180, 0, 0}));
        break;
    case Headwear::FlatCap:
        b.lathe({{w * 0.58f, 0.0f}, {w * 0.56f, h * 0.1f}, {w * 0.35f, h * 0.17f}, {0.0f, h * 0.19f}}, 12,
                f.hat, at({0, top - h * 0.18f, -d * 0.04f}, {0, 0, 0}, {1.0f, 1.0f, 1.1f}));
        b.wedge({w * 0.8f, h * 0.06f, d * 0.3f}, darker(f.hat, 0.15f), at({0, top - h * 0.13f, d * 0.52f}));
        break;
    case Headwear::Cap:
        b.lathe({{w * 0.56f, 0.0f}, {w * 0.54f, h * 0.12f}, {w * 0.36f, h * 0.24f}, {0.0f, h * 0.28f}}, 12,
                f.hat, at({0, top - h * 0.22f, 0}));
        b.box({w * 0.72f, 0.025f, d * 0.42f}, darker(f.hat, 0.12f),
              at({0, top - h * 0.2f, d * 0.6f}, {-8, 0, 0}));
        b.sphere(0.018f, 6, 4, darker(f.hat, 0.2f), at({0, top + h * 0.06f, 0}));
        break;
    }
}

} // namespace

engine::Model farmer(int index) {
    const FarmerLook& f = kFarmers[std::clamp(index, 0, kFarmerCount - 1)];
    engine::ModelBuilder model(f.name);
    const float s = f.height / 1.78f; // proportions of a 1.78 m farmer
    const float hipY = 0.9f * s;
    const float shoulderY = 1.43f * s;
    const float neckY = 1.5f * s;
    const float headSize = 0.26f * s;
    const float waist = f.breadth * 0.82f;
    const float depth = 0.24f + f.belly;

    MeshBuilder& body = model.body();
    // Hips and belly in the trousers' colour, chest in the shirt's, a collar, and the bib of
    // overalls where there is one.
    body.bevelledBox({waist, 0.2f * s, depth}, 0.04f, f.trousers, at({0, hipY + 0.02f * s, 0}));
    body.bevelledBox({waist * 1.02f, 0.24f * s, depth + 0.01f}, 0.05f, f.shirt, at({0, hipY + 0.22f * s, 0}));
    body.bevelledBox({f.breadth, 0.22f * s, 0.26f}, 0.06f, f.shirt, at({0, shoulderY - 0.1f * s, 0}));
    if (f.belly > 0.0f)
        body.sphere(0.18f, 8, 6, f.bib ? f.trousers : f.shirt,
                    at({0, hipY + 0.2f * s, f.belly * 0.6f}, {}, {1.3f, 1.0f, 0.75f}));
    body.box({0.14f * s, 0.07f * s, 0.14f}, f.skin, at({0, neckY - 0.05f * s, 0}));
    body.box({0.2f * s, 0.04f * s, 0.2f}, darker(f.shirt, 0.15f), at({0, shoulderY + 0.01f * s, 0.0f}));
    body.box({waist * 1.05f, 0.05f * s, depth + 0.02f}, {0.3f, 0.2f, 0.12f, 1}, at({0, hipY + 0.1f * s, 0}));
    body.box({0.06f, 0.045f * s, 0.01f}, {0.8f, 0.7f, 0.3f, 1},
             at({0, hipY + 0.1f * s, depth * 0.5f + 0.012f}));
    if (f.bib) {
        const float front = std::max(depth, 0.26f) * 0.5f + 0.012f + f.belly * 0.3f;
        body.box({waist * 0.62f, 0.34f * s, 0.02f}, f.trousers, at({0, hipY + 0.3f * s, front}));
        body.box({waist * 0.2f, 0.08f * s, 0.022f}, darker(f.trousers, 0.2f),
                 at({0, hipY + 0.36f * s, front + 0.004f}));
        for (float side : {-1.0f, 1.0f})
            body.box({0.05f, 0.3f * s, 0.28f}, f.trousers,
                     at({side * waist * 0.26f, shoulderY - 0.08f * s, 0.0f}));
    }

    // Limbs hang from their pivots: legs from the hips, arms from the shoulders.
    for (float side : {-1.0f, 1.0f}) {
        const char* leg = side < 0 ? "LegL" : "LegR";
        const char* arm = side < 0 ? "ArmL" : "ArmR";
        // The farmer faces +z with +x on their right, so their left is -x.
        const float x = side;
        MeshBuilder& l = model.part(leg, {x * waist * 0.25f, hipY, 0});
        l.bevelledBox({0.15f * s, hipY - 0.1f * s, 0.17f}, 0.035f, f.trousers,
                      at({0, -(hipY - 0.1f * s) * 0.5f, 0}));
        l.bevelledBox({0.16f * s, 0.12f * s, 0.28f}, 0.03f, f.boots, at({0, -hipY + 0.06f * s, 0.05f}));
        l.box({0.165f * s, 0.03f * s, 0.29f}, darker(f.boots, 0.4f), at({0, -hipY + 0.015f * s, 0.05f}));

        MeshBuilder& a = model.part(arm, {x * (f.breadth * 0.5f + 0.05f), shoulderY - 0.04f * s, 0});
        const float upper = 0.3f * s;
        const float lower = 0.27f * s;
        a.bevelledBox({0.11f, upper, 0.12f}, 0.03f, f.shirt, at({0, -upper * 0.5f, 0}));
        a.bevelledBox({0.1f, lower, 0.11f}, 0.03f, f.shirt,
                      at({0, -upper - lower * 0.45f, 0.03f}, {-12, 0, 0}));
        a.box({0.105f, 0.03f, 0.115f}, darker(f.shirt, 0.2f),
              at({0, -upper - lower * 0.88f, 0.055f}, {-12, 0, 0}));
        a.bevelledBox({0.085f, 0.1f, 0.1f}, 0.025f, f.skin,
                      at({0, -upper - lower - 0.04f, 0.065f}, {-12, 0, 0}));
    }
    addHead(model.part("Head", {0, neckY, 0}), f, headSize);
    return model.build();
}

} // namespace models
