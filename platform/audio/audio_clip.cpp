/*
 * Keeps sounds under their names and hands them out as shared, read-only clips. add() registers a
 * bare length and addSamples() real samples, from which it works out the length. Both check their
 * input before touching the map, so a refused clip leaves an earlier one of that name in place.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>

#include "platform/core/world.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClips::add(std::string name, float lengthSeconds) {
    if (name.empty() || !std::isfinite(lengthSeconds) || lengthSeconds < 0.0f) {
        world().log().error("Audio clip \"" + name + "\" of " + std::to_string(lengthSeconds) +
                            " s refused: it needs a name and a finite length of 0 seconds or more");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = lengthSeconds;
    // The name is moved into the key last, after the clip has taken its own copy.
    m_clips[std::move(name)] = clip;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClips::addSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<float> samples) {
    // The order counts: channels is known to be 1 or more before it divides. An empty sample list
    // passes as 0 whole frames and gives a length of 0.
    if (name.empty() || sampleRate < 1 || channels < 1 ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        world().log().error("Audio clip \"" + name + "\" refused: " + std::to_string(samples.size()) +
                            " samples at " + std::to_string(sampleRate) + " Hz in " +
                            std::to_string(channels) +
                            " channels is not a whole number of frames of a named clip");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    // Frames over rate: 88200 samples in 2 channels are 44100 frames, which at 44100 Hz last 1
    // second. Worked out before the samples are moved away.
    clip->length = static_cast<float>(
        static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate);
    clip->samples = std::move(samples);
    m_clips[std::move(name)] = clip;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClips::find(std::string_view name) const {
    const auto it = m_clips.find(name);
    if (it == m_clips.end()) {
        world().log().error("No audio clip \"" + std::string(name) + "\"");
        return nullptr;
    }
    return it->second;
}

// Asks without the error that find() logs for a missing name.
bool AudioClips::has(std::string_view name) const {
    return m_clips.find(name) != m_clips.end();
}

} // namespace engine
