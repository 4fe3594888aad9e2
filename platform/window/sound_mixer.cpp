// SoundMixer: the voices into samples, for every backend's audio output.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/window/sound_output.h"

namespace engine {

namespace {

// A voice the mixer ends this close to its clip's end (seconds) plays out its last samples:
// the output runs a buffer or two behind the main thread, and cutting it would click. (The
// mixer does not say whether a voice ran out or was stopped; this is the guess.)
constexpr double kDrainSeconds = 0.05;

// Only clips that pass are kept as voices, so the code below may use the clip pointer and divide
// by its rate and channels unchecked.
bool hasSamples(const AudioClip* clip) {
    return clip != nullptr && clip->sampleRate > 0 && clip->channels > 0 && !clip->samples.empty();
}

} // namespace

SoundMixer::SoundMixer(int sampleRate, int channels)
    : m_rate(std::max(1, sampleRate)), m_channels(std::clamp(channels, 1, 2)) {}

void SoundMixer::apply(Voice& v, const VoiceState& s) {
    // A NaN would pass through clamp and spoil the whole mix, so anything not finite becomes
    // silence.
    v.volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    // Negative pitch plays forwards at the same speed; the position never runs backwards.
    v.speed = std::isfinite(s.pitch) ? std::abs(s.pitch) : 0.0f;
    v.loop = s.loop;
    v.paused = s.paused;
}

void SoundMixer::voiceStarted(const VoiceState& s) {
    Voice v;
    v.id = s.id;
    v.clip = s.clip;
    apply(v, s);
    // Starts at full target volume, with no ramp from zero.
    v.applied = v.volume;
    if (hasSamples(v.clip.get()))
        v.position = std::max(0.0, s.position) * v.clip->sampleRate;
    else
        v.done = true;
    const std::lock_guard lock(m_mutex);
    // A restarted id replaces its old voice, even when the new clip has no samples.
    std::erase_if(m_voices, [&](const Voice& o) { return o.id == s.id || o.done; });
    if (!v.done)
        m_voices.push_back(std::move(v));
}

void SoundMixer::voiceChanged(const VoiceState& s) {
    const std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        if (v.id == s.id && !v.draining)
            apply(v, s);
}

void SoundMixer::voiceStopped(VoiceId id) {
    const std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (v.id != id)
            continue;
        const double frames =
            static_cast<double>(v.clip->samples.size() / static_cast<std::size_t>(v.clip->channels));
        const double left = (frames - v.position) / v.clip->sampleRate;
        // left is in clip seconds, hence the scaling: at speed 2, the last 0.1 s of the clip takes
        // 0.05 s to play.
        if (!v.loop && !v.paused && v.speed > 0.0f && left < kDrainSeconds * v.speed)
            v.draining = true;
        else
            v.done = true;
    }
    std::erase_if(m_voices, [](const Voice& v) { return v.done; });
}

int SoundMixer::voiceCount() const {
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.done; }));
}

void SoundMixer::mixVoice(Voice& v, float* out, int frames) const {
    const AudioClip& clip = *v.clip;
    const auto clipChannels = static_cast<std::size_t>(clip.channels);
    const std::size_t clipFrames = clip.samples.size() / clipChannels;
    // Clip frames per output frame: a 22050 Hz clip at speed 1 into 44100 Hz steps by 0.5, and the
    // fraction blends neighbouring frames.
    const double step = static_cast<double>(clip.sampleRate) * v.speed / m_rate;
    const float* data = clip.samples.data();
    const float from = v.applied;
    const float to = v.volume;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= static_cast<double>(clipFrames)) {
            if (v.loop && !v.draining && clipFrames > 0) {
                // Keeps the overshoot, so the loop stays in time.
                v.position = std::fmod(v.position, static_cast<double>(clipFrames));
            } else {
                v.done = true;
                return;
            }
        }
        const auto i0 = static_cast<std::size_t>(v.position);
        std::size_t i1 = i0 + 1;
        // The last frame blends into the first when looping, otherwise into itself, never reading
        // past the end.
        if (i1 >= clipFrames)
            i1 = v.loop && !v.draining ? 0 : i0;
        const auto t = static_cast<float>(v.position - static_cast<double>(i0));
        // Ramps the volume across the buffer to avoid clicks: 0 to 1 over 4 frames gives 0.25,
        // 0.5, 0.75, 1.
        const float gain = from + (to - from) * (static_cast<float>(f + 1) / static_cast<float>(frames));
        auto sampleAt = [&](std::size_t channel) {
            const float a = data[i0 * clipChannels + channel];
            const float b = data[i1 * clipChannels + channel];
            return a + (b - a) * t;
        };
        if (m_channels == 1) {
            float s = 0.0f;
            for (std::size_t c = 0; c < clipChannels; ++c)
                s += sampleAt(c);
            // Averages the clip's channels, so stereo is no louder than mono.
            out[f] += gain * s / static_cast<float>(clipChannels);
        } else {
            const float left = sampleAt(0);
            const float right = clipChannels > 1 ? sampleAt(1) : left;
            out[2 * f] += gain * left;
            out[2 * f + 1] += gain * right;
        }
        v.position += step;
    }
}

// Overwrites out with the sum of all voices; out must hold frames * channels floats. The lock
// keeps voice calls from changing the list meanwhile.
void SoundMixer::mix(float* out, int frames) {
    if (frames <= 0)
        return;
    const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(m_channels);
    std::fill(out, out + count, 0.0f);
    const std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (v.done)
            continue;
        if (v.paused || v.speed == 0.0f) {
            // Nothing sounds, so the volume may jump; resuming then starts without a ramp.
            v.applied = v.volume;
            continue;
        }
        mixVoice(v, out, frames);
        v.applied = v.volume;
    }
    // Clamped only after summing, so loud voices can still cancel out.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace engine
