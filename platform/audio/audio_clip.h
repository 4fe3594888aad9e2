#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"

namespace engine {

/// A sound: its name and length, and its samples when the content has them (the window's
/// sound output plays those; headless runs need only the length).
struct AudioClip {
    std::string name;
    /// Seconds, at a pitch of 1.
    float length = 0.0f;
    /// Samples per second and channels of `samples`; 0 when there are none.
    int sampleRate = 0;
    int channels = 0;
    /// Interleaved, -1 to 1.
    std::vector<float> samples;
};

/// The world's clips by name, so that content can refer to them (reach it with
/// world.service<AudioClips>()). Adding a clip under a name in use replaces it for later
/// lookups; sources keep the clip they hold.
class AudioClips : public Service {
public:
    using Service::Service;

    /// A clip without samples. Null, with an error in the log, for an empty name or a length
    /// that is not a finite number of seconds, 0 or more.
    std::shared_ptr<const AudioClip> add(std::string name, float lengthSeconds);
    /// A clip from interleaved samples; its length follows from them. Null, with an error in
    /// the log, for an empty name, a rate or channel count below 1, or a sample count that is
    /// not a whole number of frames.
    std::shared_ptr<const AudioClip> addSamples(std::string name, int sampleRate, int channels,
                                                std::vector<float> samples);
    /// The clip of that name; null, with an error in the log, when there is none.
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    bool has(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_clips;
};

} // namespace engine
