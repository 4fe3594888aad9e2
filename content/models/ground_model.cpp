// The ground of a level: flat where it is played, gentle hills beyond, out past the fog's end
// so that no edge ever shows against the sky.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/models/model_library.h"
#include "content/models/model_parts.h"

namespace models {

namespace {

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A face's shade, varied a little so that the low-poly facets read.
float faceShade(int ring, int segment, unsigned seed) {
    std::uint32_t h = static_cast<std::uint32_t>(ring) * 2654435761u ^
                      static_cast<std::uint32_t>(segment) * 40503u ^ seed * 2246822519u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFu) / 255.0f;
}

} // namespace

float groundHeight(const GroundSpec& spec, float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    const float rise = smoothstep(spec.flatRadius, spec.flatRadius + 120.0f, r);
    if (rise <= 0.0f)
        return 0.0f;
    const float s = static_cast<float>(spec.seed % 97u) * 0.37f;
    // A few long waves of different directions make rolling hills without a noise table.
    const float waves = 0.5f + 0.22f * std::sin(x * 0.011f + s) * std::cos(z * 0.013f - s * 0.7f) +
                        0.18f * std::sin((x + z) * 0.021f + s * 1.3f) +
                        0.1f * std::cos((x - 2.0f * z) * 0.033f + s);
    // Farther out the hills grow, so the horizon is a soft line of high ground.
    const float far = 0.6f + 0.4f * smoothstep(spec.flatRadius, spec.extent * 0.6f, r);
    return spec.hillHeight * rise * far * std::max(0.0f, waves);
}

engine::Model ground(const GroundSpec& spec) {
    engine::ModelBuilder m("Ground");
    MeshBuilder& b = m.body();
    // Rings that widen with distance: fine near the play area, coarse where only the fog sees.
    std::vector<float> radii{0.0f};
    float r = std::max(8.0f, spec.flatRadius * 0.25f);
    while (radii.back() < spec.extent) {
        radii.push_back(std::min(r, spec.extent));
        const float step = radii.back() < spec.flatRadius ? spec.flatRadius * 0.25f : radii.back() * 0.12f;
        r = radii.back() + std::max(step, 6.0f);
    }
    constexpr int kSegments = 48;
    auto point = [&](std::size_t ring, int segment) {
        const float a = 2.0f * engine::kPi * static_cast<float>(segment) / kSegments +
                        (ring % 2 == 0 ? 0.0f : engine::kPi / kSegments);
        const float x = std::cos(a) * radii[ring];
        const float z = std::sin(a) * radii[ring];
        return Vec3(x, groundHeight(spec, x, z), z);
    };
    for (std::size_t ring = 0; ring + 1 < radii.size(); ++ring)
        for (int s = 0; s < kSegments; ++s) {
            const Vec3 a = point(ring, s), b1 = point(ring, s + 1), c = point(ring + 1, s + 1),
                       d = point(ring + 1, s);
            const float height = (a.y + c.y) * 0.5f / std::max(1.0f, spec.hillHeight);
            const Color base = engine::lerp(spec.grass, spec.hills, std::clamp(height * 1.5f, 0.0f, 1.0f));
            const float shade = 0.94f + 0.1f * faceShade(static_cast<int>(ring), s, spec.seed);
            const Color c1{base.r * shade, base.g * shade, base.b * shade, 1.0f};
            const float shade2 = 0.94f + 0.1f * faceShade(static_cast<int>(ring), s + kSegments, spec.seed);
            const Color c2{base.r * shade2, base.g * shade2, base.b * shade2, 1.0f};
            // Wound to face up (see Mesh): outward, counter-clockwise seen from above.
            b.polygon({a, c, d}, c1);
            b.polygon({a, b1, c}, c2);
        }
    return m.build();
}

} // namespace models
