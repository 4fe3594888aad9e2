/*
 * Draws the game's pictures pixel by pixel, computes its sounds sample by sample and registers
 * both by name with the world's services. registerGameAssets is the way in: the drawing functions
 * fill a PixelCanvas from a function of the pixel and add it to Sprites, and clips passes
 * functions of time to addClip, which samples them for AudioClips. The work falls into three
 * groups, each guarded by a check for one name that stands for the whole group, so a later call
 * with those names present draws nothing again.
 */
#include "content/game/game_assets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "content/game/map_pictures.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/ui/sprite.h"

namespace content {

std::string sprite::map(int index) {
    return "menu/map_" + std::to_string(index);
}
std::string sprite::level(int map, int index) {
    return "menu/level_" + std::to_string(map) + "_" + std::to_string(index);
}
// Used both to register an icon and to refer to it from the promoted games, so a change of the
// pattern reaches both.
std::string sprite::promo(int index) {
    return "promo/game_" + std::to_string(index);
}

namespace {

// Pictures are drawn by a function of the pixel (x, y from the top left) into RGBA bytes.
class PixelCanvas {
public:
    // Four bytes a pixel, all zero at first, so a pixel that is not set stays fully transparent.
    PixelCanvas(int width, int height)
        : m_width(width), m_height(height), m_pixels(std::size_t(width * height * 4), 0) {}
    // Positions outside the canvas are ignored. Rows follow one another from the top: (2, 1) on a
    // canvas 64 wide starts at byte (1 * 64 + 2) * 4 = 264.
    void set(int x, int y, engine::Color c) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        const engine::Color32 b = engine::toColor32(c);
        const auto at = std::size_t((y * m_width + x) * 4);
        m_pixels[at] = b.r;
        m_pixels[at + 1] = b.g;
        m_pixels[at + 2] = b.b;
        m_pixels[at + 3] = b.a;
    }
    template <class F>
    void fill(F&& colourAt) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                set(x, y, colourAt(x, y));
    }
    // Gives the pixels away, so this has to be the last use of a canvas.
    void add(engine::World& world, const std::string& name) {
        world.service<engine::Sprites>().addPixels(name, m_width, m_height, std::move(m_pixels));
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

// Measured from the middle of the grid, which for an even size lies between two pixels: size 16
// gives c = 7.5, so a radius of 7 leaves the outermost rows and columns clear.
bool insideCircle(int x, int y, int size, float radius) {
    const float c = (static_cast<float>(size) - 1.0f) * 0.5f;
    const float dx = static_cast<float>(x) - c;
    const float dy = static_cast<float>(y) - c;
    return dx * dx + dy * dy <= radius * radius;
}

// A thickness of 3 colours columns and rows 0 to 2 and 61 to 63; the inside stays transparent.
void frame(engine::World& world, const std::string& name, engine::Color colour, int thickness) {
    PixelCanvas c(64, 64);
    c.fill([&](int x, int y) {
        const bool edge = x < thickness || y < thickness || x >= 64 - thickness || y >= 64 - thickness;
        return edge ? colour : engine::Color::clear();
    });
    c.add(world, name);
}

void dot(engine::World& world) {
    PixelCanvas c(16, 16);
    c.fill([](int x, int y) {
        return insideCircle(x, y, 16, 7.0f) ? engine::Color::white() : engine::Color::clear();
    });
    c.add(world, sprite::kDot);
}

void coin(engine::World& world) {
    PixelCanvas c(32, 32);
    c.fill([](int x, int y) {
        if (!insideCircle(x, y, 32, 15.0f))
            return engine::Color::clear();
        return insideCircle(x, y, 32, 11.0f) ? engine::Color{1.0f, 0.85f, 0.2f, 1}
                                             : engine::Color{0.85f, 0.6f, 0.1f, 1};
    });
    c.add(world, sprite::kCoin);
}

void lock(engine::World& world) {
    PixelCanvas c(32, 32);
    const engine::Color metal{0.3f, 0.3f, 0.35f, 1};
    c.fill([&](int x, int y) {
        const bool body = x >= 6 && x < 26 && y >= 14 && y < 30;
        // The shackle is the upper half of a ring about (15.5, 14): 15.5 is the middle of the
        // body's columns 6 to 25, and the ring is cut off at row 14, where the body begins.
        const float dx = static_cast<float>(x) - 15.5f;
        const float dy = static_cast<float>(y) - 14.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const bool shackle = y < 14 && r >= 6.0f && r <= 9.0f;
        return body || shackle ? metal : engine::Color::clear();
    });
    c.add(world, sprite::kLock);
}

void spinBadge(engine::World& world) {
    // A wheel of six coloured wedges, so that its turning shows.
    const engine::Color wedges[] = {{0.9f, 0.2f, 0.2f, 1}, {1.0f, 0.8f, 0.1f, 1}, {0.2f, 0.7f, 0.3f, 1},
                                    {0.2f, 0.5f, 0.9f, 1}, {0.6f, 0.3f, 0.8f, 1}, {1.0f, 0.5f, 0.1f, 1}};
    PixelCanvas c(32, 32);
    c.fill([&](int x, int y) {
        if (!insideCircle(x, y, 32, 15.0f))
            return engine::Color::clear();
        const float angle = std::atan2(static_cast<float>(y) - 15.5f, static_cast<float>(x) - 15.5f);
        // Shifts the angle from -pi..pi to 0..2 pi and counts sixths of a turn: pi / 2 gives 4.5
        // and so wedge 4. An angle of exactly pi would give 6, which the remainder brings back to
        // 0, inside the table.
        const int wedge =
            static_cast<int>((angle + std::numbers::pi_v<float>) / (std::numbers::pi_v<float> / 3.0f)) % 6;
        return wedges[wedge];
    });
    c.add(world, sprite::kSpinBadge);
}

void promoIcon(engine::World& world, int index) {
    const engine::Color colours[] = {{0.2f, 0.5f, 0.8f, 1}, {0.8f, 0.3f, 0.2f, 1}, {0.3f, 0.7f, 0.4f, 1}};
    PixelCanvas c(32, 32);
    // A checkerboard of 8-pixel squares: (9, 3) gives 1 + 0, which is odd, so white. The colours
    // repeat after the third icon.
    c.fill(
        [&](int x, int y) { return (x / 8 + y / 8) % 2 == 0 ? colours[index % 3] : engine::Color::white(); });
    c.add(world, sprite::promo(index));
}

void hudPictures(engine::World& world) {
    PixelCanvas round(64, 64);
    round.fill([](int x, int y) {
        return insideCircle(x, y, 64, 31.0f) ? engine::Color::white() : engine::Color::clear();
    });
    round.add(world, sprite::kRound);
    PixelCanvas ring(128, 128);
    ring.fill([](int x, int y) {
        return insideCircle(x, y, 128, 63.0f) && !insideCircle(x, y, 128, 57.0f) ? engine::Color::white()
                                                                                 : engine::Color::clear();
    });
    ring.add(world, sprite::kRing);
    PixelCanvas caution(64, 64);
    caution.fill([](int x, int y) {
        // A yellow triangle with a dark bar and dot.
        const float half = static_cast<float>(y) * 0.5f;
        // The triangle is mirrored about x = 31.5, and its half width grows by half a pixel a row:
        // 2 at y = 4 and 30 at y = 60, so the base covers columns 2 to 61.
        const float dx = std::fabs(static_cast<float>(x) - 31.5f);
        if (y < 4 || y > 60 || dx > half)
            return engine::Color::clear();
        const bool mark = dx < 3.0f && ((y > 20 && y < 46) || (y > 50 && y < 56));
        return mark ? engine::Color{0.15f, 0.12f, 0.05f, 1} : engine::Color{1.0f, 0.82f, 0.1f, 1};
    });
    caution.add(world, sprite::kCaution);
    auto pill = [&](const std::string& name, engine::Color colour) {
        PixelCanvas c(96, 48);
        c.fill([&](int x, int y) {
            // The nearest point on a line from 23.5 to 72.5 along the middle. Between those ends
            // dx is 0 and the edge runs straight; x = 90 is held at 72.5, so dx is 17.5 and the
            // end comes out round.
            const float cx = std::clamp(static_cast<float>(x), 23.5f, 72.5f);
            const float dx = static_cast<float>(x) - cx;
            const float dy = static_cast<float>(y) - 23.5f;
            return dx * dx + dy * dy <= 23.5f * 23.5f ? colour : engine::Color::clear();
        });
        c.add(world, name);
    };
    pill(sprite::kSwitchOff, {0.55f, 0.55f, 0.58f, 1});
    pill(sprite::kSwitchOn, {0.3f, 0.72f, 0.3f, 1});
    PixelCanvas handle(48, 48);
    handle.fill([](int x, int y) {
        return insideCircle(x, y, 48, 21.0f) ? engine::Color::white() : engine::Color::clear();
    });
    handle.add(world, sprite::kHandle);
}

// Clips: mono at 22050 samples a second.
constexpr int kRate = 22050;

// Calls sampleAt once per sample in rising order of time, which the typing clip's running noise
// relies on. The count is cut to a whole number: 0.03 s gives 661 samples.
void addClip(engine::World& world, const std::string& name, float seconds, auto&& sampleAt) {
    const int count = static_cast<int>(seconds * kRate);
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = sampleAt(static_cast<float>(i) / kRate);
    world.service<engine::AudioClips>().addSamples(name, kRate, 1, std::move(samples));
}

float tone(float t, float hertz) {
    return std::sin(2.0f * std::numbers::pi_v<float> * hertz * t);
}

void clips(engine::World& world) {
    // Four-second loops of a soft chord; the level's is brighter. The ends fade so the loop
    // point does not click.
    auto chord = [](float a, float b, float c) {
        return [a, b, c](float t) {
            // Rises over the first quarter second and falls over the last: 0.4 at t = 0.1 and
            // again at t = 3.9. The 4.0 is the length given to addClip below, so the two must
            // change together.
            const float fade = std::min({1.0f, t * 4.0f, (4.0f - t) * 4.0f});
            // The weights add up to 2.5, so the chord stays within 0.2 * 2.5 = 0.5 of full scale.
            return 0.2f * fade * (tone(t, a) + tone(t, b) + 0.5f * tone(t, c));
        };
    };
    addClip(world, clip::kMenuMusic, 4.0f, chord(220.0f, 277.18f, 329.63f));
    addClip(world, clip::kLevelMusic, 4.0f, chord(261.63f, 329.63f, 392.0f));
    // Needs no fade at the end: by 0.06 s the decay is down to exp(-4.8), less than a hundredth.
    addClip(world, clip::kClick, 0.06f,
            [](float t) { return 0.6f * std::exp(-t * 80.0f) * tone(t, 1200.0f); });
    // A diesel's rumble: a low note with its firing pulse; the cutter's rattle a faster one.
    auto rumble = [](float hertz, float pulse, float level) {
        return [=](float t) {
            // The 2.0 is the length of both rumble clips, and the fades take an eighth of a
            // second.
            const float fade = std::min({1.0f, t * 8.0f, (2.0f - t) * 8.0f});
            // Swings the loudness between 0.2 and 1, pulse times a second. In two seconds 12.5 and
            // 25 give 25 and 50 whole beats, so the rhythm runs on evenly across the loop point.
            const float beat = 0.6f + 0.4f * std::sin(2.0f * std::numbers::pi_v<float> * pulse * t);
            return level * fade * beat * (tone(t, hertz) + 0.5f * tone(t, hertz * 2.0f));
        };
    };
    addClip(world, clip::kEngine, 2.0f, rumble(55.0f, 12.5f, 0.25f));
    addClip(world, clip::kCutter, 2.0f, rumble(180.0f, 25.0f, 0.12f));
    addClip(world, clip::kTick, 0.03f,
            [](float t) { return 0.5f * std::exp(-t * 150.0f) * tone(t, 2400.0f); });
    // Key taps: a short burst every 0.08 s, from a fixed sequence so every run sounds alike.
    std::uint32_t state = 12345u;
    // The state is captured by reference because it must carry over from one sample to the next; a
    // copy could not be changed in this lambda.
    addClip(world, clip::kTyping, 0.4f, [&state](float t) {
        // Unsigned arithmetic wraps on overflow by definition, so the sequence is the same on
        // every platform.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and are spread over -1 to just under 1.
        const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // Restarts the decay with each tap: at t = 0.1 the second tap is 0.02 s old and has faded
        // to exp(-4).
        const float sinceTap = std::fmod(t, 0.08f);
        return 0.4f * noise * std::exp(-sinceTap * 200.0f);
    });
}

} // namespace

void registerGameAssets(engine::World& world) {
    engine::Sprites& sprites = world.service<engine::Sprites>();
    // kDot speaks for this whole block, map pictures included, so it has to stay among the
    // pictures drawn here.
    if (!sprites.has(sprite::kDot)) {
        registerMapPictures(world);
        frame(world, sprite::kFrame, {1, 1, 1, 0.6f}, 3);
        frame(world, sprite::kFrameSelected, {1.0f, 0.8f, 0.1f, 1}, 6);
        dot(world);
        coin(world);
        lock(world);
        spinBadge(world);
        for (int i = 0; i < kPromoIcons; ++i)
            promoIcon(world, i);
    }
    if (!sprites.has(sprite::kRound))
        hudPictures(world);
    if (!world.service<engine::AudioClips>().has(clip::kClick))
        clips(world);
}

} // namespace content
