// Sound: the voices mixed into samples (several at once, volume, pitch, loops, overlapping
// one-shots), the world's sources through the Mixer, SDL's output, and the generated clips.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/window/generated_clips.h"
#include "platform/window/sound_output.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Output frames in a second. The tests count in frames, so 48 of them are a millisecond.
constexpr int kRate = 48000;

// Every sample has the same value, so the output shows the volume and the sum of the voices
// wherever the clip is read. The samples of the channels are interleaved, frames times channels in
// all, while the length in seconds depends on the frames alone.
std::shared_ptr<const AudioClip> constantClip(float value, int frames, int rate = kRate, int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "constant";
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.assign(static_cast<std::size_t>(frames * channels), value);
    clip->length = static_cast<float>(frames) / static_cast<float>(rate);
    return clip;
}

// The id is how a later change or stop finds the voice. A change may leave the clip null, and the
// voice goes on with the one it started with.
VoiceState voice(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume = 1.0f, bool loop = false) {
    VoiceState s;
    s.id = id;
    s.clip = std::move(clip);
    s.volume = volume;
    s.loop = loop;
    return s;
}

// Returns interleaved samples, so frame f of channel c is at f * channels + c. Each call also
// moves the voices on, so a second pull continues where the first ended.
std::vector<float> pull(SoundMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames * mixer.channels()));
    mixer.mix(out.data(), frames);
    return out;
}

} // namespace

TEST(SoundMixing, VoicesAddUpAndTheSumIsKeptInRange) {
    SoundMixer mixer(kRate, 2);
    EXPECT_EQ(pull(mixer, 4), std::vector<float>(8, 0.0f)) << "silence without voices";
    mixer.voiceStarted(voice(1, constantClip(0.25f, 1000)));
    EXPECT_FLOAT_EQ(pull(mixer, 4)[0], 0.25f);
    mixer.voiceStarted(voice(2, constantClip(0.5f, 1000)));
    const std::vector<float> both = pull(mixer, 4);
    EXPECT_FLOAT_EQ(both[0], 0.75f);
    EXPECT_FLOAT_EQ(both[1], 0.75f) << "a mono clip sounds on both channels";
    mixer.voiceStarted(voice(3, constantClip(0.9f, 1000)));
    // The three voices add up to 1.65, which is cut to 1. Index 6 is the left channel of the
    // fourth frame.
    EXPECT_FLOAT_EQ(pull(mixer, 4)[6], 1.0f) << "clamped";
    EXPECT_EQ(mixer.voiceCount(), 3);
}

// A sudden jump in volume would be heard as a click, so the new volume is reached step by step
// over the next buffer. From 0.8 to 0.4 in four frames the steps are 0.1: the first frame is
// already at 0.7 and the last arrives at 0.4.
TEST(SoundMixing, VolumeChangesRampOverOneBuffer) {
    SoundMixer mixer(kRate, 1);
    mixer.voiceStarted(voice(1, constantClip(1.0f, 10000), 0.8f));
    EXPECT_FLOAT_EQ(pull(mixer, 4)[0], 0.8f) << "a new voice starts at its volume";
    mixer.voiceChanged(voice(1, nullptr, 0.4f));
    const std::vector<float> ramp = pull(mixer, 4);
    EXPECT_FLOAT_EQ(ramp[0], 0.7f);
    EXPECT_FLOAT_EQ(ramp[3], 0.4f);
    EXPECT_FLOAT_EQ(pull(mixer, 4)[0], 0.4f);
    VoiceState muted = voice(1, nullptr, 0.0f);
    mixer.voiceChanged(muted);
    // This buffer is the ramp down to zero; the one after it is silent.
    pull(mixer, 4);
    EXPECT_FLOAT_EQ(pull(mixer, 4)[2], 0.0f) << "muted voices are silent";
}

TEST(SoundMixing, ClipsEndOrLoopAndPausedVoicesHoldTheirPlace) {
    // A ramp 0, 1, 2, ... scaled small, so positions can be read off the samples.
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = kRate;
    clip->channels = 1;
    for (int i = 0; i < 100; ++i)
        clip->samples.push_back(static_cast<float>(i) / 1000.0f);
    clip->length = 100.0f / kRate;

    SoundMixer once(kRate, 1);
    once.voiceStarted(voice(1, clip));
    std::vector<float> out = pull(once, 150);
    EXPECT_FLOAT_EQ(out[99], 0.099f);
    EXPECT_FLOAT_EQ(out[100], 0.0f) << "a clip that does not loop ends";
    EXPECT_EQ(once.voiceCount(), 0);

    SoundMixer looped(kRate, 1);
    looped.voiceStarted(voice(1, clip, 1.0f, true));
    // Two and a half rounds of the 100-sample clip: index 130 is sample 30 of the second round and
    // 249 is sample 49 of the third, so the voice now stands at sample 50.
    out = pull(looped, 250);
    EXPECT_FLOAT_EQ(out[100], 0.0f);
    EXPECT_FLOAT_EQ(out[130], 0.030f) << "from the start again";
    EXPECT_FLOAT_EQ(out[249], 0.049f);
    EXPECT_EQ(looped.voiceCount(), 1);

    VoiceState paused = voice(1, clip, 1.0f, true);
    paused.paused = true;
    looped.voiceChanged(paused);
    // Ten frames pass while the voice is paused, and its position does not move, so it resumes at
    // sample 50.
    EXPECT_FLOAT_EQ(pull(looped, 10)[5], 0.0f);
    paused.paused = false;
    looped.voiceChanged(paused);
    EXPECT_FLOAT_EQ(pull(looped, 1)[0], 0.050f) << "on from where it held";
}

// The clip has half the mixer's rate, so an output frame moves half a source frame. Frame 1 falls
// between the values 0 and 0.001 and gives 0.0005; frame 2 lands on the second sample. The right
// channel is the negative of the left, so a mix-up of channels would show in the sign.
TEST(SoundMixing, ClipsAreResampledAtTheirPitch) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = kRate / 2;
    clip->channels = 2;
    for (int i = 0; i < 100; ++i) {
        clip->samples.push_back(static_cast<float>(i) / 1000.0f);
        clip->samples.push_back(-static_cast<float>(i) / 1000.0f);
    }
    clip->length = 100.0f / (kRate / 2);
    SoundMixer mixer(kRate, 2);
    mixer.voiceStarted(voice(1, clip));
    std::vector<float> out = pull(mixer, 4);
    EXPECT_FLOAT_EQ(out[2], 0.0005f) << "half-way between the first two samples";
    EXPECT_FLOAT_EQ(out[3], -0.0005f) << "the right channel stays right";
    EXPECT_FLOAT_EQ(out[4], 0.001f);

    VoiceState fast = voice(2, clip);
    // Pitch 2 makes up for the half rate: one source frame for each output frame, so the clip is
    // over within the 120 frames pulled.
    fast.pitch = 2.0f;
    SoundMixer twice(kRate, 1);
    twice.voiceStarted(fast);
    out = pull(twice, 120);
    // The two channels are opposite in sign, so their average is 0 at any position.
    EXPECT_FLOAT_EQ(out[10], 0.0f) << "stereo into mono is the average";
    EXPECT_EQ(twice.voiceCount(), 0) << "twice as fast: the 100 samples at half rate last 100 output frames";
}

TEST(SoundMixing, AStopCutsAVoiceExceptTheLastSamplesOfAClipRunningOut) {
    SoundMixer mixer(kRate, 1);
    mixer.voiceStarted(voice(1, constantClip(0.5f, kRate)));
    pull(mixer, 100);
    mixer.voiceStopped(1);
    EXPECT_FLOAT_EQ(pull(mixer, 10)[0], 0.0f) << "stopped in the middle: silent at once";

    mixer.voiceStarted(voice(2, constantClip(0.5f, kRate)));
    // Plays the one-second clip up to its last 960 frames, which are 20 ms.
    pull(mixer, kRate - kRate / 50);
    mixer.voiceStopped(2); // the main thread saw it end; the output is 20 ms behind
    // Pulls 1920 frames, twice what is left, so the buffer holds both the end of the clip and the
    // silence after it.
    const std::vector<float> tail = pull(mixer, kRate / 25);
    EXPECT_FLOAT_EQ(tail[0], 0.5f) << "plays out its last samples";
    EXPECT_FLOAT_EQ(tail[kRate / 50 + 5], 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);

    VoiceState headless = voice(3, std::make_shared<AudioClip>());
    mixer.voiceStarted(headless);
    EXPECT_EQ(mixer.voiceCount(), 0) << "a clip without samples sounds as silence";
}

// The path from a source's calls through the world's Mixer to the output. A second one-shot on the
// same source does not replace the first, so the music at 0.2 and two clicks at 0.1 make 0.4.
TEST(SoundMixing, SourcesOfTheWorldPlayThroughTheMixer) {
    World world{enginetest::quietSettings()};
    HeadlessRunner run(world);
    SoundMixer output(kRate, 1);
    world.service<Mixer>().setOutput(&output);
    Object& o = world.createObject("AudioManager");
    auto& music = o.addComponent<AudioSource>();
    music.setClip(constantClip(0.2f, kRate * 2));
    music.setLoop(true);
    music.play();
    auto& clicks = o.addComponent<AudioSource>();
    const auto click = constantClip(0.1f, kRate / 10);
    clicks.playOneShot(click);
    clicks.playOneShot(click);
    run.frames(1);
    EXPECT_EQ(output.voiceCount(), 3);
    EXPECT_FLOAT_EQ(pull(output, 4)[0], 0.4f) << "the music and two overlapping clicks";

    music.setVolume(0.5f);
    run.frames(1);
    // Uses up the buffer in which the volume ramps. After it the music is at 0.1, and with the
    // clicks the sum is 0.3.
    pull(output, 4);
    EXPECT_FLOAT_EQ(pull(output, 4)[0], 0.3f);
    music.stop();
    clicks.stop();
    EXPECT_EQ(output.voiceCount(), 0);
    // The output is declared after the world and is destroyed before it, so the Mixer must let go
    // of the pointer while it is still valid.
    world.service<Mixer>().setOutput(nullptr);
}

TEST(SoundDeviceOutput, PlaysThroughSdlsAudioOutput) {
    // SDL's disk driver writes what would reach the speakers into a file, in real time.
    const std::string file = (std::filesystem::temp_directory_path() / "farm_sound_test.raw").string();
    std::filesystem::remove(file);
    // SDL reads these variables when its audio is opened, so they are set before open. They are
    // removed right after it, or later tests in the same process would also write to the file.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    World world{enginetest::quietSettings()};
    std::string error;
    std::unique_ptr<SoundDevice> device = SoundDevice::open(world, error);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (device == nullptr)
        GTEST_SKIP() << "SDL has no disk audio driver here: " << error;
    EXPECT_EQ(device->driver(), "disk");
    Object& o = world.createObject("Speaker");
    auto& source = o.addComponent<AudioSource>();
    source.setClip(constantClip(0.5f, kRate));
    source.play();
    // The device takes its samples while this thread sleeps. 150 ms are about 7200 frames, so
    // asking for more than 1000 samples leaves room for a slow start.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Closes the device before the file is read, so nothing is still being written to it.
    device.reset();
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float s = 0.0f;
    // The file is raw floats without a header, read one at a time until a whole one is no longer
    // there.
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    EXPECT_GT(std::count(samples.begin(), samples.end(), 0.5f), 1000) << samples.size() << " samples written";
    std::filesystem::remove(file);
}

TEST(GeneratedClips, EveryNamedClipIsMadeAndLoopsWithoutASeam) {
    struct Case {
        std::string_view name;
        float minSeconds;
        float maxSeconds;
        bool music;
    };
    // Short effects and long music have separate limits in seconds, and the last field marks the
    // clips that are meant to loop.
    for (const Case& c : {Case{kClickClip, 0.02f, 0.2f, false}, Case{kTickClip, 0.005f, 0.1f, false},
                          Case{kTypingClip, 0.01f, 0.1f, false}, Case{kMenuMusicClip, 5.0f, 20.0f, true},
                          Case{kLevelMusicClip, 5.0f, 20.0f, true}}) {
        const auto clip = generateClip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->sampleRate, kGeneratedClipRate);
        EXPECT_GE(clip->length, c.minSeconds) << c.name;
        EXPECT_LE(clip->length, c.maxSeconds) << c.name;
        float peak = 0.0f;
        for (float v : clip->samples)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f) << c.name;
        // The mixer clamps at 1, so a louder clip would be distorted even when it plays alone.
        EXPECT_LE(peak, 1.0f) << c.name;
        if (c.music) {
            // A loop goes from the last sample straight to the first, and a large step between
            // them would be heard as a click on each round.
            EXPECT_LT(std::abs(clip->samples.back() - clip->samples.front()), 0.05f) << c.name << " joins up";
        }
        EXPECT_EQ(generateClip(c.name)->samples, clip->samples) << "the same on every run";
    }
    EXPECT_EQ(generateClip("applause"), nullptr);
}

// The click is added by hand before the generated clips, and the same pointer must be found
// afterwards: names already taken are passed over and the missing ones are filled in.
TEST(GeneratedClips, ClipsGivenByContentAreKept) {
    World world{enginetest::quietSettings()};
    AudioClips& clips = world.service<AudioClips>();
    const auto own = clips.add(std::string(kClickClip), 0.5f);
    addGeneratedClips(clips);
    EXPECT_EQ(clips.find(kClickClip), own);
    ASSERT_TRUE(clips.has(kMenuMusicClip));
    EXPECT_FALSE(clips.find(kMenuMusicClip)->samples.empty());
}
