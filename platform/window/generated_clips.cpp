/*
 * Synthesises short clicks and looping tunes as mono float samples, without reading files.
 * generateClip picks a recipe by name: click shapes a sine and some noise with a falling envelope,
 * while music lays pad, bass and melody notes into one buffer through addNote. Both scale their
 * result with normalize before makeClip wraps it as an AudioClip, and addGeneratedClips runs this
 * for the names a clip collection lacks. Nothing is kept between calls, so each call computes its
 * samples afresh.
 */
#include "platform/window/generated_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

namespace {

constexpr double kRate = kGeneratedClipRate;
constexpr double kTau = 6.283185307179586;

// A tiny deterministic noise source (a linear congruential generator), so clips are the same
// on every run and platform.
class Noise {
public:
    float next() {
        m_state = m_state * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, divided by 8388608 give 0 up to just below 2, so the
        // result runs from -1 to just below 1.
        return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t m_state = 0x2545F491u;
};

double noteFrequency(int midi) {
    // Note 69 is 440 Hz and twelve notes double it: 60 gives 440 * 2^(-0.75), about 261.6 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void normalize(std::vector<float>& s, float peak) {
    float max = 0.0f;
    for (float v : s)
        max = std::max(max, std::abs(v));
    // An empty or silent buffer has no peak to divide by and stays as it is; a quiet one is raised
    // to the peak, just as a loud one is lowered.
    if (max > 0.0f)
        for (float& v : s)
            v *= peak / max;
}

std::vector<float> click(double seconds, double frequency, double decay, float noiseAmount) {
    const auto n = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> s(n);
    Noise noise;
    float low = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::exp(-t * decay);
        low += 0.35f * (noise.next() - low); // a soft, low-passed noise burst
        s[i] = static_cast<float>(env * (std::sin(kTau * frequency * t) + noiseAmount * low));
    }
    // A few samples of fade-in keep the onset from popping.
    for (std::size_t i = 0; i < std::min<std::size_t>(32, n); ++i)
        s[i] *= static_cast<float>(i) / 32.0f;
    // Scaled after the fade-in, so the peak is 0.6 in the samples as they are returned.
    normalize(s, 0.6f);
    return s;
}

// The levels only set the balance between the parts, since music scales the finished mix to a
// fixed peak.
struct Song {
    double bpm;
    int beats;
    std::array<std::array<int, 3>, 4> chords; // one chord per bar, MIDI notes
    std::array<int, 16> melody;               // eighth notes of two bars, -1 for a rest
    float melodyLevel;
    float padLevel;
    float bassLevel;
};

// Adds a note into a loop of `loop.size()` samples, wrapping its tail round to the start. The
// oscillator turns a phasor and the decay multiplies, so a note costs no sin or exp a sample.
void addNote(std::vector<float>& loop, double start, double length, double frequency, float level,
             double attack, double decay, bool pluck) {
    const std::size_t n = loop.size();
    const auto first = static_cast<std::size_t>(start * kRate);
    // The tail past the length: 0.3 s for the pad's linear release, 0.6 s for a pluck to go on
    // decaying.
    const auto count = static_cast<std::size_t>((length + (pluck ? 0.6 : 0.3)) * kRate);
    const double step = kTau * frequency / kRate;
    const double stepCos = std::cos(step);
    const double stepSin = std::sin(step);
    const double fall = std::exp(-decay / kRate);
    double sine = 0.0;
    double cosine = 1.0;
    double decayed = 1.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / kRate;
        double env = 0.0;
        if (pluck) {
            env = std::min(1.0, t / 0.004) * decayed;
            decayed *= fall;
        } else {
            // Divides by the attack, so a pad needs one above 0; plucks pass 0.0 because their
            // rise is fixed at 4 ms.
            env = std::min(1.0, t / attack);
            if (t > length)
                env *= std::max(0.0, 1.0 - (t - length) / 0.3);
        }
        // A sine with its octave for plucks, a soft triangle for the pad.
        double tone = 0.0;
        if (pluck) {
            // sin x times cos x is half of sin 2x, so this adds the octave at 0.3 of the level.
            tone = sine + 0.6 * sine * cosine;
        } else {
            const double cycles = frequency * t;
            tone = 0.7 * (4.0 * std::abs(cycles - std::floor(cycles) - 0.5) - 1.0) + 0.3 * sine;
        }
        loop[(first + k) % n] += static_cast<float>(level * env * tone);
        // Both new values need the old pair, so the sine waits in a temporary until the cosine is
        // done.
        const double nextSine = sine * stepCos + cosine * stepSin;
        cosine = cosine * stepCos - sine * stepSin;
        sine = nextSine;
    }
}

std::vector<float> music(const Song& song) {
    const double beat = 60.0 / song.bpm;
    // 96 beats a minute make 0.625 s a beat, so 16 beats are 10 s or 441000 samples.
    const auto n = static_cast<std::size_t>(std::lround(song.beats * beat * kRate));
    std::vector<float> loop(n, 0.0f);
    // Four chords share the beats, so the count must divide by 4 for the bars to fill the loop.
    const int beatsPerBar = song.beats / 4;
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * beatsPerBar * beat;
        for (int note : song.chords[static_cast<std::size_t>(bar)])
            addNote(loop, barStart, beatsPerBar * beat - 0.05, noteFrequency(note), song.padLevel, 0.25, 0.0,
                    false);
        for (int b = 0; b < beatsPerBar; ++b)
            addNote(loop, barStart + b * beat, beat * 0.8,
                    noteFrequency(song.chords[static_cast<std::size_t>(bar)][0] - 12), song.bassLevel, 0.0,
                    6.0, true);
    }
    const double eighth = beat / 2.0;
    const int eighths = song.beats * 2;
    for (int e = 0; e < eighths; ++e) {
        // 16 beats hold 32 eighths, so the 16-step melody plays twice.
        const int note = song.melody[static_cast<std::size_t>(e % 16)];
        if (note >= 0)
            addNote(loop, e * eighth, eighth, noteFrequency(note), song.melodyLevel, 0.0, 5.0, true);
    }
    normalize(loop, 0.45f);
    return loop;
}

std::shared_ptr<const AudioClip> makeClip(std::string_view name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = kGeneratedClipRate;
    clip->channels = 1;
    // The size is read before the samples are moved out of the vector on the next line.
    clip->length = static_cast<float>(static_cast<double>(samples.size()) / kRate);
    clip->samples = std::move(samples);
    return clip;
}

} // namespace

std::shared_ptr<const AudioClip> generateClip(std::string_view name) {
    if (name == kClickClip)
        return makeClip(name, click(0.06, 1500.0, 90.0, 0.8f));
    if (name == kTickClip)
        return makeClip(name, click(0.02, 3200.0, 250.0, 0.3f));
    if (name == kTypingClip)
        return makeClip(name, click(0.035, 700.0, 140.0, 1.6f));
    if (name == kMenuMusicClip) {
        // C, A minor, F, G at a calm 96 beats a minute.
        const Song song{96.0,
                        16,
                        {{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}},
                        {72, -1, 76, 79, 76, -1, 74, 72, 69, -1, 72, 76, 74, -1, 72, -1},
                        0.35f,
                        0.12f,
                        0.3f};
        return makeClip(name, music(song));
    }
    if (name == kLevelMusicClip) {
        // G, E minor, C, D, livelier.
        const Song song{120.0,
                        16,
                        {{{55, 59, 62}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57}}},
                        {67, 71, 74, 71, 79, 74, 71, 74, 64, 67, 71, 67, 76, 71, 74, 78},
                        0.3f,
                        0.1f,
                        0.35f};
        return makeClip(name, music(song));
    }
    return nullptr;
}

void addGeneratedClips(AudioClips& clips) {
    for (std::string_view name : {kClickClip, kTickClip, kTypingClip, kMenuMusicClip, kLevelMusicClip}) {
        if (clips.has(name))
            continue;
        // Dereferenced unchecked below, so each name in the list needs a branch in generateClip.
        const std::shared_ptr<const AudioClip> clip = generateClip(name);
        clips.addSamples(std::string(name), clip->sampleRate, clip->channels, clip->samples);
    }
}

} // namespace engine
