// Animals, the props the levels' objectives name, and trees, bushes and rocks.
#include <algorithm>

#include "content/models/model_library.h"
#include "content/models/model_parts.h"

namespace models {

// The whole cow goes into the body mesh, so it has no parts to animate. The hide is 0.72 wide with
// its sides at x = 0.36 either way; the side spots are centred at 0.362 so that they stand just
// proud of it instead of sharing its plane.
engine::Model cow() {
    engine::ModelBuilder m("Cow");
    const Color hide{0.96f, 0.95f, 0.92f, 1};
    const Color spot{0.12f, 0.11f, 0.1f, 1};
    const Color pink{0.93f, 0.66f, 0.64f, 1};
    MeshBuilder& b = m.body();
    b.bevelledBox({0.72f, 0.7f, 1.55f}, 0.12f, hide, at({0, 1.0f, 0}));
    b.box({0.02f, 0.34f, 0.45f}, spot, at({0.362f, 1.06f, 0.2f}));
    b.box({0.02f, 0.28f, 0.36f}, spot, at({-0.362f, 0.98f, -0.3f}));
    b.box({0.4f, 0.02f, 0.5f}, spot, at({0.05f, 1.36f, -0.25f}));
    b.box({0.02f, 0.22f, 0.3f}, spot, at({0.362f, 0.92f, -0.45f}));
    for (float x : {-0.22f, 0.22f})
        for (float z : {-0.55f, 0.55f}) {
            // The leg runs from y = 0.03 to 0.65, where the body's underside is (1.0 - 0.35). The
            // hoof below carries it down to 0 and is a little wider, so that it wraps the leg.
            b.bevelledBox({0.16f, 0.62f, 0.18f}, 0.03f, hide, at({x, 0.34f, z}));
            b.box({0.17f, 0.1f, 0.19f}, spot, at({x, 0.05f, z}));
        }
    b.bevelledBox({0.26f, 0.14f, 0.22f}, 0.04f, pink, at({0, 0.62f, -0.3f}));
    // Head, forehead patch, muzzle and nostrils share the 20 degree pitch. Each turns about its
    // own centre, so a new pitch also means moving the centres.
    b.bevelledBox({0.34f, 0.38f, 0.48f}, 0.07f, hide, at({0, 1.22f, 0.95f}, {20, 0, 0}));
    b.box({0.2f, 0.12f, 0.2f}, spot, at({0, 1.35f, 0.98f}, {20, 0, 0}));
    b.bevelledBox({0.3f, 0.2f, 0.16f}, 0.05f, pink, at({0, 1.04f, 1.2f}, {20, 0, 0}));
    for (float side : {-1.0f, 1.0f}) {
        b.box({0.05f, 0.05f, 0.02f}, spot, at({side * 0.07f, 1.05f, 1.285f}, {20, 0, 0}));
        b.box({0.04f, 0.05f, 0.02f}, spot, at({side * 0.1f, 1.28f, 1.16f}));
        // The side multiplies the angle as well as x, which makes the ears, and the horns below,
        // mirror images.
        b.box({0.16f, 0.06f, 0.1f}, hide, at({side * 0.24f, 1.32f, 0.86f}, {0, 0, side * -20.0f}));
        b.cone(0.035f, 0.0f, 0.16f, 5, {0.9f, 0.86f, 0.7f, 1},
               at({side * 0.13f, 1.48f, 0.88f}, {0, 0, side * -30.0f}));
    }
    b.cylinder(0.025f, 0.6f, 5, hide, at({0, 1.05f, -0.8f}, {15, 0, 0}));
    // The tuft sits at the tail's lower end: half of 0.6 m tilted by 15 degrees reaches 0.29 down
    // and 0.08 back from the tail's centre.
    b.sphere(0.05f, 5, 4, spot, at({0, 0.75f, -0.87f}));
    return m.build();
}

engine::Model chicken() {
    engine::ModelBuilder m("Chicken");
    const Color feathers{0.97f, 0.95f, 0.9f, 1};
    const Color red{0.85f, 0.12f, 0.1f, 1};
    const Color orange{0.95f, 0.62f, 0.15f, 1};
    MeshBuilder& b = m.body();
    // Flattened to 0.95 in height, the body ends near y = 0.1, so the legs, which reach 0.12, run
    // into it without a gap.
    b.sphere(0.15f, 8, 6, feathers, at({0, 0.24f, 0}, {}, {1.0f, 0.95f, 1.25f}));
    b.wedge({0.16f, 0.16f, 0.14f}, feathers, at({0, 0.34f, -0.18f}, {-40, 180, 0}));
    b.sphere(0.075f, 8, 6, feathers, at({0, 0.42f, 0.13f}));
    // Turned to point along +z. The beak starts at z = 0.19, inside the head, whose surface is at
    // 0.205.
    b.cone(0.025f, 0.0f, 0.06f, 5, orange, at({0, 0.42f, 0.22f}, {90, 0, 0}));
    b.box({0.02f, 0.05f, 0.08f}, red, at({0, 0.5f, 0.13f}));
    b.box({0.02f, 0.04f, 0.03f}, red, at({0, 0.36f, 0.19f}));
    for (float side : {-1.0f, 1.0f}) {
        b.box({0.015f, 0.015f, 0.015f}, paint::black, at({side * 0.05f, 0.44f, 0.18f}));
        // The bevel has to stay under half the thinnest side: 0.012 against 0.015 here.
        b.bevelledBox({0.03f, 0.12f, 0.18f}, 0.012f, {0.9f, 0.88f, 0.82f, 1},
                      at({side * 0.15f, 0.25f, -0.01f}));
        b.box({0.02f, 0.12f, 0.02f}, orange, at({side * 0.05f, 0.06f, 0.0f}));
        b.box({0.05f, 0.01f, 0.07f}, orange, at({side * 0.05f, 0.005f, 0.02f}));
    }
    return m.build();
}

engine::Model hayBale() {
    engine::ModelBuilder m("Hay Bale");
    MeshBuilder& b = m.body();
    // A round bale lying on its side, with the spiral of its ends and two bands of twine.
    b.cylinder(0.7f, 1.2f, 14, paint::straw, at({0, 0.7f, 0}, {0, 0, 90}));
    for (float side : {-1.0f, 1.0f}) {
        // The end discs stick out by different amounts, 0.01 for this one and 0.015 for the
        // smaller one, so the inner ring shows in front of the outer.
        b.cylinder(0.5f, 0.02f, 12, {0.8f, 0.66f, 0.32f, 1}, at({side * 0.6f, 0.7f, 0}, {0, 0, 90}));
        b.cylinder(0.25f, 0.03f, 10, {0.72f, 0.58f, 0.28f, 1}, at({side * 0.6f, 0.7f, 0}, {0, 0, 90}));
        b.cylinder(0.71f, 0.05f, 14, {0.85f, 0.3f, 0.2f, 1}, at({side * 0.3f, 0.7f, 0}, {0, 0, 90}));
    }
    return m.build();
}

engine::Model seedCrate() {
    engine::ModelBuilder m("Seed Crate");
    MeshBuilder& b = m.body();
    // The side of the crate. The boards, posts and sack heights follow from it, but the board
    // spacing and the sacks' widths are fixed numbers.
    const float s = 0.6f;
    // A dark core 0.01 behind the boards, which closes the view through the gaps between them.
    b.box({s - 0.04f, s - 0.04f, s - 0.04f}, paint::darkWood, at({0, s * 0.5f, 0}));
    for (int i = 0; i < 3; ++i) {
        // Boards 0.13 high every 0.19 leave gaps of 0.06: their centres are at 0.1, 0.29 and 0.48.
        const float y = 0.1f + 0.19f * static_cast<float>(i);
        for (float side : {-1.0f, 1.0f}) {
            b.box({s, 0.13f, 0.02f}, paint::wood, at({0, y, side * s * 0.5f}));
            b.box({0.02f, 0.13f, s}, paint::wood, at({side * s * 0.5f, y, 0}));
        }
    }
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            b.box({0.05f, s, 0.05f}, paint::darkWood, at({x * s * 0.5f, s * 0.5f, z * s * 0.5f}));
    // Sacks of seed filling it.
    b.bevelledBox({0.26f, 0.22f, 0.5f}, 0.06f, {0.85f, 0.78f, 0.6f, 1},
                  at({-0.13f, s + 0.03f, 0}, {0, 0, -6}));
    // Centred just above the rim, so the lower part of each sack is hidden in the crate, and
    // tilted against its neighbour.
    b.bevelledBox({0.26f, 0.2f, 0.5f}, 0.06f, {0.8f, 0.72f, 0.52f, 1}, at({0.14f, s + 0.02f, 0}, {0, 0, 8}));
    b.box({0.1f, 0.1f, 0.01f}, {0.3f, 0.6f, 0.25f, 1}, at({-0.13f, s + 0.05f, 0.253f}));
    return m.build();
}

engine::Model snowBank() {
    engine::ModelBuilder m("Snow Bank");
    MeshBuilder& b = m.body();
    // The order matters: the index sets a lump's size, tint and turn, so the middle lump comes
    // first and the outermost last.
    const Vec3 lumps[] = {{0, 0, 0},
                          {0.9f, -0.1f, 0.2f},
                          {-0.9f, -0.05f, -0.1f},
                          {0.4f, 0.15f, -0.3f},
                          {-0.4f, 0.1f, 0.35f},
                          {1.5f, -0.25f, -0.1f},
                          {-1.5f, -0.2f, 0.1f}};
    for (std::size_t i = 0; i < std::size(lumps); ++i) {
        // Radii fall from 0.7 to 0.4 over the seven lumps. A fifteenth would have radius 0, so a
        // longer table needs a smaller step.
        const float r = 0.7f - 0.05f * static_cast<float>(i);
        // Squashed to 0.55 in height and centred low, each lump lies partly below y = 0 and shows
        // only a dome.
        b.sphere(
            r, 8, 5, i % 2 == 0 ? paint::snow : Color{0.86f, 0.9f, 0.97f, 1},
            at(lumps[i] + Vec3(0, 0.15f, 0), {0, 30.0f * static_cast<float>(i), 0}, {1.3f, 0.55f, 1.0f}));
    }
    return m.build();
}

engine::Model tree(int variant, bool far) {
    // Clamped before the name is made, so the name tells the variant really built: tree(7) is
    // "Tree 3".
    variant = std::clamp(variant, 0, 2);
    engine::ModelBuilder m("Tree " + std::to_string(variant + 1) + (far ? " far" : ""));
    MeshBuilder& b = m.body();
    // Far away the same shapes in fewer faces: a round crown of five sides still reads round.
    const int less = far ? 2 : 0;
    switch (variant) {
    case 0: // a broadleaf: a stout trunk under a crown of clumps
        b.cone(0.28f, 0.18f, 2.4f, 7 - less, paint::bark, at({0, 1.2f, 0}));
        b.box({0.12f, 1.0f, 0.12f}, paint::bark, at({0.35f, 2.3f, 0}, {0, 0, -35}));
        // The radius also picks the colour: only the 1.6 m clump passes 1.2 and gets the lighter
        // leaf.
        for (const auto& [c, r] : {std::pair{Vec3(0, 3.5f, 0), 1.6f},
                                   {Vec3(1.1f, 3.1f, 0.3f), 1.1f},
                                   {Vec3(-1.0f, 3.0f, -0.4f), 1.1f},
                                   {Vec3(0.2f, 4.4f, -0.5f), 1.0f}})
            b.sphere(r, 7 - less, 5 - less, r > 1.2f ? paint::leaf : paint::darkLeaf, at(c));
        break;
    case 1: // a pine: tiers of cones
        b.cone(0.22f, 0.12f, 1.6f, 6 - less, paint::bark, at({0, 0.8f, 0}));
        // Tiers 2 m high stand 1.05 m apart and so overlap by 0.95, while the base radius shrinks
        // from 1.8 to 0.66. The lowest starts at y = 1.1, below the trunk's top at 1.6.
        for (int i = 0; i < 4; ++i) {
            const float w = 1.8f - 0.38f * static_cast<float>(i);
            b.cone(w, 0.0f, 2.0f, 8 - less,
                   i % 2 == 0 ? Color{0.16f, 0.4f, 0.22f, 1} : Color{0.2f, 0.46f, 0.25f, 1},
                   at({0, 2.1f + 1.05f * static_cast<float>(i), 0}, {0, 22.0f * static_cast<float>(i), 0}));
        }
        break;
    default: // a birch: a pale trunk with dark marks and a slender crown
        b.cone(0.13f, 0.09f, 4.0f, 6 - less, {0.93f, 0.92f, 0.88f, 1}, at({0, 2.0f, 0}));
        // The bark marks are left out of the far look altogether.
        for (int i = 0; i < (far ? 0 : 5); ++i)
            b.box({0.16f, 0.05f, 0.05f}, paint::black,
                  at({0.06f, 0.5f + 0.7f * static_cast<float>(i), 0.07f},
                     {0, 40.0f * static_cast<float>(i), 0}));
        // Stretched to 1.6 in height, the crown spans about 2.5 to 6.1 and hides the trunk's top
        // at 4.0.
        b.sphere(1.1f, 8 - less, 6 - less, {0.55f, 0.74f, 0.3f, 1}, at({0, 4.3f, 0}, {}, {1.0f, 1.6f, 1.0f}));
        b.sphere(0.7f, 7 - less, 5 - less, {0.48f, 0.68f, 0.26f, 1}, at({0.5f, 3.6f, 0.2f}));
        break;
    }
    return m.build();
}

engine::Model bush(int variant) {
    variant = std::clamp(variant, 0, 2);
    engine::ModelBuilder m("Bush " + std::to_string(variant + 1));
    MeshBuilder& b = m.body();
    const Color colours[] = {paint::leaf, {0.36f, 0.55f, 0.2f, 1}, {0.28f, 0.5f, 0.3f, 1}};
    const Color c = colours[variant];
    // The size grows with the variant: 0.8, 1.05, 1.3.
    const float s = 0.8f + 0.25f * static_cast<float>(variant);
    b.sphere(0.6f * s, 8, 5, c, at({0, 0.45f * s, 0}, {}, {1.2f, 0.9f, 1.0f}));
    b.sphere(0.45f * s, 7, 5, engine::lerp(c, paint::darkLeaf, 0.5f), at({0.55f * s, 0.35f * s, 0.1f}));
    b.sphere(0.4f * s, 7, 5, engine::lerp(c, Color::white(), 0.12f), at({-0.5f * s, 0.3f * s, -0.15f}));
    if (variant == 1)
        for (int i = 0; i < 6; ++i) {
            // 1.05 radians is about 60 degrees, so six berries go once round the bush.
            const float a = 1.05f * static_cast<float>(i);
            b.sphere(0.06f, 5, 4, {0.9f, 0.2f, 0.35f, 1},
                     at({std::cos(a) * 0.6f * s, 0.6f * s, std::sin(a) * 0.5f * s}));
        }
    return m.build();
}

engine::Model rock(int variant) {
    variant = std::clamp(variant, 0, 2);
    engine::ModelBuilder m("Rock " + std::to_string(variant + 1));
    MeshBuilder& b = m.body();
    const Color tones[] = {paint::stone, {0.52f, 0.5f, 0.47f, 1}, {0.66f, 0.64f, 0.6f, 1}};
    const float s = 0.6f + 0.5f * static_cast<float>(variant);
    b.sphere(0.8f * s, 6, 4, tones[variant], at({0, 0.35f * s, 0}, {12, 25, 8}, {1.3f, 0.7f, 1.0f}));
    // The modulo steps through the tones so that neighbouring stones differ: variant 2 uses tones
    // 2, 0 and 1.
    b.sphere(0.5f * s, 5, 4, tones[(variant + 1) % 3],
             at({0.6f * s, 0.2f * s, 0.3f * s}, {30, 70, 10}, {1.1f, 0.7f, 1.0f}));
    // The smallest variant is a pair of stones; the others get a third.
    if (variant > 0)
        b.sphere(0.4f * s, 5, 3, tones[(variant + 2) % 3],
                 at({-0.5f * s, 0.15f * s, -0.4f * s}, {-20, 10, 0}));
    return m.build();
}

} // namespace models
