#pragma once
// The mixer: every sound that plays in a world, as voices. Headless it keeps a record of what
// played, when and for how long, for tests to read; the window's sound output plugs in as an
// AudioOutput and turns the voices into sound.
//
// Sound runs in real time: a voice advances by the frame's unscaled time, so music and
// clicks go on while the time scale is 0 (a paused game stops its music itself). Records
// carry both the real time and the game time at which a voice started.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

class AudioSource;

using VoiceId = std::uint64_t;

enum class VoiceEnd {
    /// Still sounding.
    None,
    /// A clip that does not loop reached its end.
    Finished,
    /// Its source was stopped (stop(), or the source was disabled or removed).
    Stopped,
    /// play() started the source's clip again from the beginning.
    Restarted,
};

/// One voice as the sound output sees it.
struct VoiceState {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    /// 0 to 1: the source's volume times the one-shot's scale; 0 while muted.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    /// Seconds into the clip.
    double position = 0.0;
};

/// What played: one entry per voice, in the order they started.
struct MixerRecord {
    VoiceId voice = 0;
    std::string clip;
    /// Path of the source's object ("AudioManager/Music").
    std::string source;
    /// Real seconds (unscaled world time) at the start and end.
    double startTime = 0.0;
    std::optional<double> endTime;
    /// Game seconds at the start.
    double gameStartTime = 0.0;
    VoiceEnd end = VoiceEnd::None;
    /// The voice's volume and pitch at its start.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    /// Played with playOneShot, over whatever else the source plays.
    bool oneShot = false;

    bool playing() const { return !endTime.has_value(); }
    /// Seconds it sounded (up to `now` while it still plays).
    double duration(double now) const { return endTime.value_or(now) - startTime; }
};

/// The window's sound output: told of every change of the voices, on the main thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void voiceStarted(const VoiceState& voice) = 0;
    /// Volume, pitch, loop or pause changed.
    virtual void voiceChanged(const VoiceState& voice) = 0;
    virtual void voiceStopped(VoiceId voice) = 0;
};

class Mixer : public Service {
public:
    explicit Mixer(World& world);
    ~Mixer() override;

    // Used by AudioSource.
    VoiceId startVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                       float volumeScale);
    void stopVoice(VoiceId id, VoiceEnd why);
    void stopVoicesOf(const AudioSource& source, VoiceEnd why);
    void setVoicesPaused(const AudioSource& source, bool paused);
    /// The source's volume, pitch, mute or loop changed.
    void sourceChanged(const AudioSource& source);
    bool isVoicePlaying(VoiceId id);
    /// Any voice of `source` sounding (started and neither ended nor paused).
    bool isSourcePlaying(const AudioSource& source);
    /// Seconds into the voice's clip; 0 for a voice that has ended.
    double voicePosition(VoiceId id);

    // For tests and the sound output.
    const std::vector<MixerRecord>& records() const { return m_records; }
    /// The records of clip `clipName`, oldest first.
    std::vector<MixerRecord> recordsOf(std::string_view clipName) const;
    /// Voices sounding now.
    std::vector<VoiceState> voices();
    void clearRecords();
    /// Most records kept (a sixteenth more for a while, past a limit of 16 or more); beyond it the
    /// oldest records of ended voices are dropped. 10000 by default.
    void setRecordLimit(std::size_t limit);
    /// The sound output, or null for none (the mixer does not own it). The new output is told
    /// of the voices already sounding.
    void setOutput(AudioOutput* output);

    void frameUpdate() override;

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        detail::SlotId sourceId; // identity that stays comparable after removal
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool paused = false;
        double position = 0.0;
        double lastTime = 0.0;
    };
    void advance();
    void end(std::size_t index, VoiceEnd why, double when);
    VoiceState stateOf(const Voice& v) const;
    MixerRecord* recordOf(VoiceId id);
    void trimRecords();

    std::vector<Voice> m_voices;
    std::vector<MixerRecord> m_records;
    std::size_t m_recordLimit = 10000;
    VoiceId m_nextVoice = 1;
    AudioOutput* m_output = nullptr;
};

} // namespace engine
