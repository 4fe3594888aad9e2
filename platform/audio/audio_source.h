#pragma once
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace engine {

/// Plays clips from an object: one clip of its own (play, stop, pause, loop) and any number
/// of one-shots over it. Disabling the source or removing it stops everything it plays.
class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    /// Takes effect with the next play(); what sounds now goes on.
    void setClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    /// 0 to 1 (values outside are clamped; NaN is refused with an error in the log).
    float volume() const { return m_volume; }
    void setVolume(float volume);
    /// Playback speed, -3 to 3 (clamped; NaN refused). At 0 a clip holds still and never ends.
    float pitch() const { return m_pitch; }
    void setPitch(float pitch);
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    /// A muted source goes on playing in silence.
    bool mute() const { return m_mute; }
    void setMute(bool mute);
    /// Play the clip each time the source becomes active and enabled.
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }

    /// Starts the clip from the beginning, also when it is already playing. An error in the
    /// log, and nothing plays, without a clip or on a disabled source.
    void play();
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// Holds the clip and the one-shots where they are; unPause goes on from there.
    void pause();
    void unPause();
    /// Plays `clip` once over whatever this source plays (clicks that overlap), at
    /// `volumeScale` (0 or more) times the source's volume. Does not change clip().
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// The clip or a one-shot is sounding (paused voices do not count).
    bool isPlaying() const;
    /// Seconds into the clip (0 when it does not play).
    float time() const;

    void onEnable() override;
    void onDisable() override;

private:
    Mixer& mixer() const;
    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
    VoiceId m_main = 0;
};

} // namespace engine
