/*
 * Checks and clamps an object's sound settings and requests, and leaves the playing to the world's
 * Mixer. play() and playOneShot() start voices there; the mixer reads volume, pitch, loop and mute
 * back from the source, so the setters of those four notify it through sourceChanged(). m_main
 * holds the id of the voice last started by play(), or 0 before that and after stop().
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace engine {

Mixer& AudioSource::mixer() const {
    return world().service<Mixer>();
}

void AudioSource::setVolume(float volume) {
    // NaN needs its own test because clamp would let it through; infinities simply clamp to 0 or
    // 1.
    if (std::isnan(volume)) {
        world().log().error("Volume NaN refused for the audio source on \"" + object().path() + "\"");
        return;
    }
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    mixer().sourceChanged(*this);
}

void AudioSource::setPitch(float pitch) {
    if (std::isnan(pitch)) {
        world().log().error("Pitch NaN refused for the audio source on \"" + object().path() + "\"");
        return;
    }
    // The voices run up to now at the old pitch first.
    mixer().sourceChanged(*this);
    m_pitch = std::clamp(pitch, -3.0f, 3.0f);
    mixer().sourceChanged(*this);
}

void AudioSource::setLoop(bool loop) {
    // Settles the time so far under the old setting, since looping decides whether a voice wraps
    // or ends; the second call reports the new setting.
    mixer().sourceChanged(*this);
    m_loop = loop;
    mixer().sourceChanged(*this);
}

void AudioSource::setMute(bool mute) {
    m_mute = mute;
    mixer().sourceChanged(*this);
}

void AudioSource::play() {
    if (!m_clip) {
        world().log().error("The audio source on \"" + object().path() + "\" has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        world().log().error("The audio source on \"" + object().path() + "\" is disabled and cannot play");
        return;
    }
    Mixer& m = mixer();
    // The id may belong to a voice that has already run out; stopVoice() then finds nothing to
    // stop. One-shots are left sounding.
    if (m_main != 0)
        m.stopVoice(m_main, VoiceEnd::Restarted);
    m_main = m.startVoice(*this, m_clip, false, 1.0f);
}

void AudioSource::stop() {
    mixer().stopVoicesOf(*this, VoiceEnd::Stopped);
    m_main = 0;
}

void AudioSource::pause() {
    mixer().setVoicesPaused(*this, true);
}

void AudioSource::unPause() {
    mixer().setVoicesPaused(*this, false);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        world().log().error("playOneShot on \"" + object().path() + "\" without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        world().log().error("The audio source on \"" + object().path() + "\" is disabled and cannot play");
        return;
    }
    // Unlike a missing clip or a disabled source, a bad scale does not keep the sound from
    // playing.
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) {
        world().log().error("playOneShot on \"" + object().path() + "\": volume scale " +
                            std::to_string(volumeScale) + " refused, 1 used");
        volumeScale = 1.0f;
    }
    mixer().startVoice(*this, std::move(clip), true, volumeScale);
}

bool AudioSource::isPlaying() const {
    return mixer().isSourcePlaying(*this);
}

// Once the clip has run out m_main still holds its id, and the mixer answers 0 for a voice it no
// longer has.
float AudioSource::time() const {
    return m_main != 0 ? static_cast<float>(mixer().voicePosition(m_main)) : 0.0f;
}

void AudioSource::onEnable() {
    if (m_playOnAwake && m_clip)
        play();
}

void AudioSource::onDisable() {
    stop();
}

} // namespace engine
