// Crops at their growth stages (0 seeded ground, 1 sprouts, 2 growing, 3 ripe): patches of
// the field crops, tomato plants and fruit trees.
#include <algorithm>
#include <cstdint>

#include "content/models/model_library.h"
#include "content/models/model_parts.h"

namespace models {

namespace {

// A small fixed hash, so every patch of a kind looks the same and nothing depends on the
// world's random numbers.
float jitter(int a, int b, int salt) {
    // The arithmetic is unsigned so that overflow wraps, which is well defined. The products are
    // formed before the XORs, and the result depends on nothing but the three arguments, so
    // changing a multiplier or a salt moves plants in existing patches.
    std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                      static_cast<std::uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Both ends can be reached: jitter(0, 0, 0) hashes to 0 and gives exactly -0.5. Multiplying by
    // n therefore gives a spread of n / 2 either way, and adding 0.5 gives a blend factor from 0
    // to 1.
    return static_cast<float>(h & 0xFFFFu) / 65535.0f - 0.5f; // -0.5 .. 0.5
}

Color mix(Color a, Color b, float t) {
    return engine::lerp(a, b, t);
}

const Color kSprout{0.45f, 0.72f, 0.25f, 1};
const Color kYoung{0.34f, 0.62f, 0.2f, 1};
const Color kRipeWheat{0.9f, 0.74f, 0.3f, 1};
const Color kPumpkin{0.95f, 0.52f, 0.1f, 1};
const Color kMelon{0.16f, 0.42f, 0.16f, 1};
const Color kMelonStripe{0.42f, 0.66f, 0.3f, 1};

// Tilled soil with its ridges, `size` across, `rows` ridges along z.
void addSoil(MeshBuilder& b, float size, int rows) {
    b.box({size, 0.04f, size}, paint::darkSoil, at({0, 0.02f, 0}));
    // With size 2 and 4 rows the pitch is 0.5 and the ridges centre on x = -0.75, -0.25, 0.25 and
    // 0.75.
    const float pitch = size / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r) {
        const float x = -size * 0.5f + pitch * (static_cast<float>(r) + 0.5f);
        // Each ridge is a pair of wedges set slightly either side of its centre line, the second
        // turned 180 degrees so that the two slopes mirror each other.
        b.wedge({pitch * 0.5f, 0.06f, size * 0.98f}, paint::soil,
                at({x - pitch * 0.12f, 0.07f, 0}, {0, 0, 0}));
        b.wedge({pitch * 0.5f, 0.06f, size * 0.98f}, paint::soil,
                at({x + pitch * 0.12f, 0.07f, 0}, {0, 180, 0}));
    }
}

// Rows of plants over a square `size` across centred at `centre`: `each(x, z, i, j)` adds one.
template <class F>
void rows(float size, int across, int along, Vec3 centre, F&& each) {
    // Each plant gets a cell of dx by dz and starts from its middle. The jitter moves it at most
    // 0.15 of a cell in x and 0.2 in z, so plants never change places or leave the square. For
    // size 2 and 4 across, the first column is at x = -0.75, give or take 0.075.
    const float dx = size / static_cast<float>(across);
    const float dz = size / static_cast<float>(along);
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < along; ++j) {
            const float x =
                centre.x - size * 0.5f + dx * (static_cast<float>(i) + 0.5f) + jitter(i, j, 1) * dx * 0.3f;
            const float z =
                centre.z - size * 0.5f + dz * (static_cast<float>(j) + 0.5f) + jitter(i, j, 2) * dz * 0.4f;
            // The cell indices go along with the position so that the callback can draw its own
            // jitter for the same plant. Salts 1 and 2 are already used for the position. Only x
            // and z are passed, so centre.y has no effect.
            each(x, z, i, j);
        }
}

// Stage 0 adds nothing, leaving the bare soil that cropPatch has already laid. Size sets the
// spacing only: the plants keep their height and number in a smaller square.
void wheatPlants(MeshBuilder& b, int stage, float size, Vec3 centre) {
    if (stage == 0)
        return;
    rows(size, 4, 6, centre, [&](float x, float z, int i, int j) {
        // Height varies by a tenth either way, so ripe wheat stands between 0.765 and 0.935.
        const float h = (stage == 1 ? 0.16f : stage == 2 ? 0.5f : 0.85f) * (1.0f + jitter(i, j, 3) * 0.2f);
        const Color c = stage == 3   ? mix(kRipeWheat, paint::straw, 0.5f + jitter(i, j, 4))
                        : stage == 1 ? kSprout
                                     : kYoung;
        const float lean = jitter(i, j, 5) * 14.0f;
        // A sheaf of stalks, narrow at the foot and spreading at the top.
        b.cone(0.05f, 0.11f, h, 5, c, at({x, h * 0.5f + 0.06f, z}, {lean, jitter(i, j, 6) * 90.0f, 0}));
        // The ear is 0.18 tall and centred at h + 0.14, so its base at h + 0.05 just overlaps the
        // stalk's top at h + 0.06. Change the stalk's 0.06 lift and this offset together, or a gap
        // opens.
        if (stage == 3)
            b.cone(0.12f, 0.03f, 0.18f, 5, mix(kRipeWheat, {0.8f, 0.6f, 0.25f, 1}, 0.5f),
                   at({x, h + 0.14f, z}, {lean, 0, 0}));
    });
}

void cornPlants(MeshBuilder& b, int stage, float size, Vec3 centre) {
    if (stage == 0)
        return;
    rows(size, 2, 3, centre, [&](float x, float z, int i, int j) {
        const float h = (stage == 1 ? 0.25f : stage == 2 ? 1.1f : 1.9f) * (1.0f + jitter(i, j, 3) * 0.15f);
        const Color stalk = stage == 3 ? Color{0.55f, 0.62f, 0.25f, 1} : kYoung;
        b.cylinder(0.035f, h, 5, stalk, at({x, h * 0.5f + 0.06f, z}));
        const int leaves = stage == 1 ? 2 : 4;
        for (int k = 0; k < leaves; ++k) {
            // Leaf heights are fractions of the stalk, from 0.25 h for the first to 0.79 h for the
            // fourth, so they stay on it at every stage.
            const float y = 0.1f + h * (0.25f + 0.18f * static_cast<float>(k));
            // Leaves go round in quarter turns, each up to 20 degrees off. The salt starts at 10
            // to keep clear of those used for position and height.
            const float turn = 90.0f * static_cast<float>(k) + jitter(i, j, k + 10) * 40.0f;
            // The right-hand transform slides the leaf outwards by about half its length, then the
            // left-hand one tilts and turns it about the stalk. Swapping them would detach the
            // leaf's inner end.
            b.box({0.07f, 0.015f, h * 0.35f}, stage == 3 ? mix(stalk, paint::straw, 0.3f) : paint::leaf,
                  at({x, y, z}, {-25, turn, 0}) * at({0, 0, h * 0.17f}));
        }
        if (stage == 3) {
            b.cone(0.06f, 0.03f, 0.28f, 6, {0.98f, 0.82f, 0.25f, 1},
                   at({x + 0.06f, h * 0.62f, z}, {0, 0, -20}));
            b.cone(0.0f, 0.05f, 0.2f, 5, paint::straw, at({x, h + 0.14f, z}));
        }
    });
}

void pumpkinPlants(MeshBuilder& b, int stage, float size, Vec3 centre) {
    if (stage == 0)
        return;
    rows(size, 2, 2, centre, [&](float x, float z, int i, int j) {
        const int leaves = stage == 1 ? 2 : 5;
        // Spread is the distance of each leaf's centre from the middle of the plant; sprouts keep
        // their two leaves close in.
        const float spread = stage == 1 ? 0.12f : 0.35f;
        for (int k = 0; k < leaves; ++k) {
            // Steps of 72 degrees close the circle with five leaves; a sprout uses just the first
            // two directions.
            const float a = 72.0f * static_cast<float>(k) + jitter(i, j, k) * 30.0f;
            b.box({0.22f, 0.02f, 0.22f}, k % 2 == 0 ? paint::leaf : paint::darkLeaf,
                  at({x, 0.1f + 0.03f * static_cast<float>(k % 2), z}, {jitter(i, j, k + 5) * 20.0f, a, 0}) *
                      at({0, 0, spread}));
        }
        if (stage >= 2) {
            // The jitter applies to ripe fruit alone, giving radii from 0.21 to 0.27; unripe ones
            // are all 0.12.
            const float r = stage == 2 ? 0.12f : 0.24f + jitter(i, j, 9) * 0.06f;
            const Color c = stage == 2 ? Color{0.6f, 0.7f, 0.25f, 1} : kPumpkin;
            // The profile is a list of radius and height pairs from the bottom up, all in
            // proportion to r. It starts and ends at radius 0, which closes the fruit at both
            // poles.
            b.lathe({{0.0f, 0.0f},
                     {r * 0.8f, 0.05f * r},
                     {r, 0.4f * r},
                     {r * 0.85f, 0.95f * r},
                     {0.0f, 1.1f * r}},
                    9, c, at({x + 0.1f, 0.08f, z + 0.05f}, {0, jitter(i, j, 7) * 60.0f, 0}));
            // The stem is centred 0.05 r above the fruit's top, less than half its own length, so
            // its lower end is buried in the fruit at either size.
            b.cylinder(0.025f, 0.1f, 5, paint::darkWood,
                       at({x + 0.1f, 0.08f + 1.15f * r, z + 0.05f}, {0, 0, 12}));
        }
    });
}

void melonPlants(MeshBuilder& b, int stage, float size, Vec3 centre) {
    if (stage == 0)
        return;
    rows(size, 2, 2, centre, [&](float x, float z, int i, int j) {
        const int leaves = stage == 1 ? 2 : 6;
        for (int k = 0; k < leaves; ++k) {
            const float a = 60.0f * static_cast<float>(k) + jitter(i, j, k) * 25.0f;
            b.box({0.18f, 0.02f, 0.2f}, k % 2 == 0 ? kYoung : paint::darkLeaf,
                  at({x, 0.09f, z}, {0, a, 0}) * at({0, 0, stage == 1 ? 0.1f : 0.3f}));
        }
        if (stage >= 2) {
            const float r = stage == 2 ? 0.1f : 0.2f + jitter(i, j, 8) * 0.04f;
            // The sphere is stretched 1.35 times along y and then rolled 90 degrees about z, which
            // lays the long axis flat. The centre is only 0.75 r above 0.08, so the melon settles
            // slightly into the soil.
            b.stripedSphere(
                r, 10, 6, kMelon, kMelonStripe,
                at({x - 0.1f, 0.08f + r * 0.75f, z}, {0, jitter(i, j, 4) * 90.0f, 90}, {1.0f, 1.35f, 1.0f}));
        }
    });
}

} // namespace

engine::Model cropPatch(FieldType type, int stage) {
    stage = std::clamp(stage, 0, kCropStages - 1);
    static const char* const kNames[] = {"Wheat", "Corn", "Pumpkin", "Watermelon", "Mix"};
    // The number is clamped to index kNames, whose order must follow FieldType's. The switch below
    // tests type itself, so a value outside the enum gets a name from the table but bare soil.
    const int kind = std::clamp(static_cast<int>(type), 0, 4);
    engine::ModelBuilder m(std::string{kNames[kind]} + " " + std::to_string(stage));
    MeshBuilder& b = m.body();
    constexpr float kSize = 2.0f;
    // Two ridges for corn put one under each of its two columns, at x = -0.5 and 0.5. With four
    // ridges, wheat's columns fall on the ridges, while pumpkins and melons sit between them.
    addSoil(b, kSize, kind == 1 ? 2 : 4);
    switch (type) {
    case FieldType::Wheat:
        wheatPlants(b, stage, kSize, {});
        break;
    case FieldType::Corn:
        cornPlants(b, stage, kSize, {});
        break;
    case FieldType::pumpkin:
        pumpkinPlants(b, stage, kSize, {});
        break;
    case FieldType::Watermellon:
        melonPlants(b, stage, kSize, {});
        break;
    case FieldType::Mix:
        // Each crop takes one quarter of the patch: half the size, centred 0.5 from the middle on
        // both axes. Plant counts don't drop, so the quarters are more crowded than a full patch.
        wheatPlants(b, stage, kSize * 0.5f, {-0.5f, 0, -0.5f});
        cornPlants(b, stage, kSize * 0.5f, {0.5f, 0, -0.5f});
        pumpkinPlants(b, stage, kSize * 0.5f, {-0.5f, 0, 0.5f});
        melonPlants(b, stage, kSize * 0.5f, {0.5f, 0, 0.5f});
        break;
    }
    return m.build();
}

// One ripe plant of a field crop standing on its origin, about a metre across: the plants of
// the fields the levels harvest, drawn by the row (so kept to few faces).
engine::Model cropPlant(FieldType type) {
    static const char* const kNames[] = {"Wheat", "Corn", "Pumpkin", "Watermelon", "Mix"};
    const int kind = std::clamp(static_cast<int>(type), 0, 4);
    engine::ModelBuilder m(std::string{kNames[kind]} + " Plant");
    MeshBuilder& b = m.body();
    switch (type) {
    case FieldType::Wheat:
    // Mix has no plant of its own here and is drawn as wheat.
    case FieldType::Mix: {
        // A clump of stalks leaning out from the foot, each with its ear.
        constexpr int kStalks = 11;
        for (int k = 0; k < kStalks; ++k) {
            const float a = 360.0f * static_cast<float>(k) / kStalks + jitter(k, 0, 1) * 30.0f;
            // The first stalk stands at the centre; the others are 0.06 to 0.22 out.
            const float r = k == 0 ? 0.0f : 0.06f + 0.16f * (0.5f + jitter(k, 0, 2));
            const float h = 0.8f + 0.18f * jitter(k, 0, 3);
            const float lean = 4.0f + 10.0f * (0.5f + jitter(k, 0, 4));
            // The yaw matches the direction of the offset, so the lean of 4 to 14 degrees tips
            // each stalk away from the middle. Stalk and ear are both placed through this
            // transform, which keeps the ear on the tip whatever the lean.
            const Mat4 foot =
                at({std::sin(a * engine::kDeg2Rad) * r, 0, std::cos(a * engine::kDeg2Rad) * r}, {lean, a, 0});
            const Color c = mix(kRipeWheat, paint::straw, 0.5f + jitter(k, 0, 5));
            b.cone(0.03f, 0.018f, h, 3, c, foot * at({0, h * 0.5f, 0}));
            b.cone(0.055f, 0.0f, 0.26f, 4, mix(kRipeWheat, {0.8f, 0.58f, 0.22f, 1}, 0.5f + jitter(k, 1, 6)),
                   foot * at({0, h + 0.09f, 0}));
        }
        break;
    }
    case FieldType::Corn: {
        const float h = 1.9f;
        const Color stalk{0.5f, 0.62f, 0.24f, 1};
        b.cylinder(0.03f, h, 5, stalk, at({0, h * 0.5f, 0}));
        for (int k = 0; k < 4; ++k) {
            const float y = 0.35f + 0.32f * static_cast<float>(k);
            const float turn = 90.0f * static_cast<float>(k) + jitter(k, 2, 1) * 30.0f;
            // A leaf: a long thin wedge rising from the stalk and drooping at its tip.
            b.box({0.17f, 0.012f, 0.5f}, k % 2 == 0 ? paint::leaf : mix(stalk, paint::straw, 0.25f),
                  at({0, y, 0}, {-28, turn, 0}) * at({0, 0, 0.2f}));
            // The leaf's outer piece hinges at 0.4 along the inner one. Bending 35 degrees against
            // the inner piece's 28 degree rise leaves the tip pointing 7 degrees downwards.
            b.box({0.06f, 0.01f, 0.22f}, paint::darkLeaf,
                  at({0, y, 0}, {-28, turn, 0}) * at({0, 0, 0.4f}, {35, 0, 0}) * at({0, 0, 0.1f}));
        }
        b.cone(0.055f, 0.025f, 0.26f, 6, {0.98f, 0.82f, 0.25f, 1}, at({0.06f, h * 0.6f, 0}, {0, 0, -22}));
        b.cone(0.06f, 0.0f, 0.12f, 4, {0.6f, 0.7f, 0.3f, 1}, at({0.03f, h * 0.6f - 0.16f, 0}, {0, 0, -22}));
        b.cone(0.0f, 0.05f, 0.22f, 4, paint::straw, at({0, h + 0.1f, 0}));
        break;
    }
    case FieldType::pumpkin: {
        for (int k = 0; k < 4; ++k) {
            const float a = 90.0f * static_cast<float>(k) + 20.0f;
            b.box({0.28f, 0.02f, 0.26f}, k % 2 == 0 ? paint::leaf : paint::darkLeaf,
                  at({0, 0.06f + 0.02f * static_cast<float>(k % 2), 0}, {8, a, 0}) * at({0, 0, 0.38f}));
        }
        const float r = 0.3f;
        b.lathe(
            {{0.0f, 0.0f}, {r * 0.75f, 0.04f * r}, {r, 0.4f * r}, {r * 0.85f, 0.95f * r}, {0.0f, 1.1f * r}},
            8, kPumpkin, at({0, 0.02f, 0}, {0, 0, 0}, {1.1f, 1.0f, 1.1f}));
        b.cylinder(0.03f, 0.12f, 4, paint::darkWood, at({0, 0.02f + 1.15f * r, 0}, {0, 0, 14}));
        break;
    }
    case FieldType::Watermellon: {
        for (int k = 0; k < 4; ++k) {
            // The 6 degree tilt lowers the outer edge, 0.49 from the middle, by about 0.05, which
            // brings it down to the ground.
            const float a = 90.0f * static_cast<float>(k) + 45.0f;
            b.box({0.24f, 0.02f, 0.26f}, k % 2 == 0 ? kYoung : paint::darkLeaf,
                  at({0, 0.05f, 0}, {6, a, 0}) * at({0, 0, 0.36f}));
        }
        const float r = 0.24f;
        b.stripedSphere(r, 8, 5, kMelon, kMelonStripe, at({0, r * 0.8f, 0}, {0, 20, 90}, {1.0f, 1.4f, 1.0f}));
        break;
    }
    }
    return m.build();
}

engine::Model tomatoPlant(int stage) {
    stage = std::clamp(stage, 0, kCropStages - 1);
    engine::ModelBuilder m("Tomato Plant " + std::to_string(stage));
    MeshBuilder& b = m.body();
    b.cone(0.3f, 0.22f, 0.12f, 8, paint::soil, at({0, 0.06f, 0}));
    if (stage >= 1)
        b.box({0.03f, 0.4f + 0.35f * static_cast<float>(stage), 0.03f}, paint::wood,
              at({0.08f, 0.2f + 0.17f * static_cast<float>(stage), 0}));
    const float h = stage == 0 ? 0.0f : stage == 1 ? 0.25f : stage == 2 ? 0.7f : 0.95f;
    if (stage >= 1)
        b.cylinder(0.02f, h, 5, kYoung, at({0, 0.1f + h * 0.5f, 0}));
    const int tufts = stage == 1 ? 2 : stage == 2 ? 5 : 7;
    // The stage test is what keeps bare soil empty, since tufts is 7 at stage 0 as well.
    for (int k = 0; stage >= 1 && k < tufts; ++k) {
        const float a = 2.0f * engine::kPi * static_cast<float>(k) / static_cast<float>(tufts);
        // Height climbs with the angle, so the tufts wind once round the stem. At stage 3 they go
        // from 0.435 up to 1.005.
        const float y = 0.15f + h * (0.3f + 0.7f * static_cast<float>(k) / static_cast<float>(tufts));
        b.sphere(0.08f + 0.03f * static_cast<float>(stage), 6, 4, k % 2 == 0 ? paint::leaf : paint::darkLeaf,
                 at({std::cos(a) * 0.1f, y, std::sin(a) * 0.1f}, {0, 0, 0}, {1.2f, 0.8f, 1.2f}));
        // Each fruit hangs 0.08 below its tuft, 0.6 radians further round and twice as far from
        // the stem, so that it shows outside the leaves.
        if (stage >= 2)
            b.sphere(0.05f, 6, 4, stage == 3 ? Color{0.88f, 0.14f, 0.1f, 1} : Color{0.5f, 0.7f, 0.25f, 1},
                     at({std::cos(a + 0.6f) * 0.2f, y - 0.08f, std::sin(a + 0.6f) * 0.2f}));
    }
    return m.build();
}

engine::Model fruitTree(int stage) {
    stage = std::clamp(stage, 0, kCropStages - 1);
    engine::ModelBuilder m("Fruit Tree " + std::to_string(stage));
    MeshBuilder& b = m.body();
    // The tree is full size from stage 2, so a growing and a ripe one differ only in the dots
    // added at the end.
    const float scale = stage == 0 ? 0.35f : stage == 1 ? 0.65f : 1.0f;
    const float trunk = 1.4f * scale;
    b.cone(0.14f * scale, 0.1f * scale, trunk, 6, paint::bark, at({0, trunk * 0.5f, 0}));
    const Vec3 crowns[] = {{0, 0, 0}, {0.5f, -0.2f, 0.2f}, {-0.45f, -0.15f, -0.25f}, {0.1f, 0.35f, -0.1f}};
    const int count = stage == 0 ? 1 : 4;
    for (int k = 0; k < count; ++k) {
        // Crown offsets shrink with the tree. At full size the main ball is centred at 1.95 with
        // radius 0.7, so its underside at 1.25 covers the top of the 1.4 trunk.
        const Vec3 c = Vec3(0, trunk + 0.55f * scale, 0) + crowns[k] * scale;
        b.sphere((0.7f - 0.08f * static_cast<float>(k)) * scale, 8, 6,
                 k % 2 == 0 ? paint::leaf : paint::darkLeaf, at(c));
    }
    if (stage >= 2) {
        // Blossom on a growing tree, apples on a ripe one.
        const Color dot = stage == 2 ? Color{0.98f, 0.85f, 0.9f, 1} : Color{0.85f, 0.1f, 0.1f, 1};
        for (int k = 0; k < 14; ++k) {
            const float a = 2.0f * engine::kPi * static_cast<float>(k) / 14.0f;
            // These distances ignore scale, which works because dots appear only at stages where
            // it is 1. Heights run from 1.6 to 2.3, centred on the main ball, and the radius of
            // 0.67 to 0.77 stays near its surface at mid-height.
            const float y = trunk + 0.2f + 0.7f * jitter(k, 0, 3) + 0.35f;
            const float r = 0.72f + 0.1f * jitter(k, 1, 4);
            b.sphere(stage == 2 ? 0.05f : 0.08f, 6, 4, dot, at({std::cos(a) * r, y, std::sin(a) * r}));
        }
    }
    return m.build();
}

} // namespace models
