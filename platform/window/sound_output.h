#pragma once
// Sound through SDL's audio output. SoundMixer turns the world's voices (told by the Mixer on
// the main thread) into samples (pulled on the audio thread); SoundDevice opens the output and
// plugs the SoundMixer into a world's Mixer.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace engine {

class World;

/// Mixes every voice sounding into interleaved float samples: each voice's clip resampled to
/// the output rate at its pitch (linear interpolation), times its volume, wrapped when it
/// loops; one-shots overlap as voices of their own. Volume changes ramp over one buffer so
/// they do not click. Voices whose clip has no samples sound as silence.
class SoundMixer final : public AudioOutput {
public:
    /// `sampleRate` above 0; `channels` 1 or 2.
    SoundMixer(int sampleRate, int channels);

    void voiceStarted(const VoiceState& voice) override;
    void voiceChanged(const VoiceState& voice) override;
    void voiceStopped(VoiceId voice) override;

    /// Writes `frames` frames (frames x channels floats, in [-1, 1]). Any thread.
    void mix(float* out, int frames);

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    /// Voices that still make (or will make) sound.
    int voiceCount() const;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; // clip frames
        float volume = 1.0f;   // target
        float applied = 1.0f;  // reached at the end of the last buffer
        float speed = 1.0f;
        bool loop = false;
        bool paused = false;
        bool draining = false; // stopped by the mixer near its end: plays out its last samples
        bool done = false;
    };
    static void apply(Voice& v, const VoiceState& s);
    void mixVoice(Voice& v, float* out, int frames) const;

    int m_rate;
    int m_channels;
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
};

/// SDL's audio output playing a world's sounds. Opening fails (no sound card, no audio
/// server) with the reason; the game then runs silent.
class SoundDevice {
public:
    /// Opens the default output (48000 Hz stereo float unless the device differs) and tells
    /// the world's Mixer to play through it. Null, with the reason in `error`, when it cannot.
    static std::unique_ptr<SoundDevice> open(World& world, std::string& error);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    SoundMixer& mixer() { return *m_mixer; }
    /// The name of SDL's audio driver in use ("pulseaudio", "alsa", "disk", ...).
    std::string driver() const;

private:
    SoundDevice() = default;
    World* m_world = nullptr;
    std::uint32_t m_device = 0;
    std::unique_ptr<SoundMixer> m_mixer;
    bool m_ownsSubsystem = false;
};

} // namespace engine
