/*
 * Plays clips through AudioSource in a headless world and checks what sounded, for how long and
 * why it ended. A source starts voices in the shared Mixer, which keeps a record of each with its
 * start, end and reason; tests read those records, the source's own state and the log. Time moves
 * only when the runner steps, 0.05 s a frame, so the 0.5 s click lasts ten frames and the 2 s
 * music forty. Voices follow unscaled time, so they go on while the game is frozen.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/runner.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// The world has to stay the first member: the runner, clips and mixer are all taken from it as the
// fixture is built, and members are destroyed in reverse order.
class AudioTest : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 0.05f};
    std::shared_ptr<const AudioClip> click = world.service<AudioClips>().add("click", 0.5f);
    std::shared_ptr<const AudioClip> music = world.service<AudioClips>().add("menu music", 2.0f);
    Mixer& mixer = world.service<Mixer>();

    // Play on awake is switched off, so the voices in the mixer are those the test starts itself.
    AudioSource& source(const std::string& name) {
        auto& s = world.createObject(name).addComponent<AudioSource>();
        s.setPlayOnAwake(false);
        return s;
    }
    // Unscaled time, the same clock that the records' start and end times use.
    double now() const { return world.time().unscaledTime(); }
};

/// Plays the level music 3 seconds after it was asked to, as a menu does with a delayed call.
class DelayedMusic : public Component {
public:
    AudioSource* source = nullptr;
    void Play() { source->play(); }
    // start() runs in the component's first frame, so the three seconds count from there and not
    // from its creation. It also leaves the test time to set the source.
    void start() override { invoke<&DelayedMusic::Play>(3.0f); }
};

} // namespace

TEST_F(AudioTest, AClipPlaysForItsLengthAndIsRecorded) {
    AudioSource& s = source("AudioManager");
    s.setClip(click);
    s.setVolume(0.8f);
    run.frames(2);
    const double started = now();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    run.frames(9); // 0.45 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.45f, 1e-4f);
    // Now 0.55 s in, a whole frame past the end, so rounding in the tenth frame cannot decide the
    // result.
    run.frames(2);
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(mixer.records().size(), 1u);
    const MixerRecord& r = mixer.records()[0];
    EXPECT_EQ(r.clip, "click");
    EXPECT_EQ(r.source, "AudioManager");
    EXPECT_DOUBLE_EQ(r.startTime, started);
    ASSERT_TRUE(r.endTime.has_value());
    EXPECT_NEAR(*r.endTime - r.startTime, 0.5, 1e-6) << "the end falls between two frames";
    EXPECT_EQ(r.end, VoiceEnd::Finished);
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_FALSE(r.loop);
}

TEST_F(AudioTest, PitchChangesHowLongAClipSounds) {
    // The length is 0.5 s divided by the size of the pitch: 0.25 s at 2, 1 s at 0.5 and again 0.25
    // s at -2. The 40 frames below, 2 s, outlast them all.
    for (const float pitch : {2.0f, 0.5f, -2.0f}) {
        AudioSource& s = source("pitched");
        s.setClip(click);
        s.setPitch(pitch);
        s.play();
        run.frames(40);
        // Records of earlier passes are still there, so the last one is this pass's.
        const MixerRecord r = mixer.recordsOf("click").back();
        ASSERT_TRUE(r.endTime.has_value()) << pitch;
        EXPECT_NEAR(r.duration(now()), 0.5 / std::abs(pitch), 1e-6) << pitch;
        world.destroy(s.object());
        // Removal happens at the end of a frame, so the old source is gone before the next pass
        // makes one of the same name.
        run.frames(1);
    }
}

TEST_F(AudioTest, ALoopPlaysOnUntilStopped) {
    AudioSource& s = source("Music");
    s.setClip(music);
    s.setLoop(true);
    s.play();
    run.frames(100); // 5 s, two and a half times the clip
    EXPECT_TRUE(s.isPlaying());
    // 5 s less two full rounds of 2 s leaves the place at 1 s.
    EXPECT_NEAR(s.time(), 1.0f, 1e-3f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    const MixerRecord r = mixer.recordsOf("menu music").back();
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.end, VoiceEnd::Stopped);
    // The record counts the whole time it sounded, 5 s, not the place within the clip.
    EXPECT_NEAR(r.duration(now()), 5.0, 1e-6);
}

TEST_F(AudioTest, PlayRestartsFromTheBeginning) {
    AudioSource& s = source("Music");
    s.setClip(music);
    s.setLoop(true);
    s.play();
    run.frames(10);
    s.play();
    // Read before any frame runs, so the place went back to zero in play() itself.
    EXPECT_EQ(s.time(), 0.0f);
    const auto records = mixer.recordsOf("menu music");
    ASSERT_EQ(records.size(), 2u);
    // Restarting closes the first record and opens a second instead of reusing it.
    EXPECT_EQ(records[0].end, VoiceEnd::Restarted);
    EXPECT_TRUE(records[1].playing());
}

TEST_F(AudioTest, OneShotsOverlapWhatStillSounds) {
    AudioSource& s = source("buttonAudioSource");
    s.setVolume(0.5f);
    s.setClip(music);
    s.play();
    s.playOneShot(click);
    run.frames(4); // 0.2 s: the first click still sounds
    s.playOneShot(click, 0.5f);
    // The music and two clicks: a one-shot adds a voice and replaces none.
    EXPECT_EQ(mixer.voices().size(), 3u);
    // At 0.4 s the first click has 0.1 s left and the second, begun at 0.2 s, has 0.3 s.
    run.frames(4);
    const auto clicks = mixer.recordsOf("click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[0].oneShot);
    EXPECT_TRUE(clicks[0].playing() && clicks[1].playing()) << "both clicks sound together";
    EXPECT_FLOAT_EQ(clicks[1].volume, 0.25f) << "the scale times the source's volume";
    EXPECT_EQ(s.clip(), music) << "a one-shot leaves the source's clip alone";
    // At 0.8 s the second click, due to end at 0.7 s, is over, while the 2 s music is not.
    run.frames(8);
    EXPECT_FALSE(mixer.recordsOf("click")[1].playing());
    EXPECT_TRUE(s.isPlaying()) << "the music goes on";
    s.stop();
    EXPECT_TRUE(mixer.voices().empty());
}

TEST_F(AudioTest, MusicStartedByADelayedCallIsRecordedThreeSecondsLater) {
    auto& music3 = source("AudioManager/backgroundMusicAudioSource");
    music3.setClip(music);
    auto& menu = world.createObject("LevelSelection").addComponent<DelayedMusic>();
    menu.source = &music3;
    // One frame lets the menu's start() ask for the delayed call; the time is read after it.
    run.frames(1);
    const double asked = world.time().time();
    run.gameSeconds(3.5);
    const auto records = mixer.recordsOf("menu music");
    ASSERT_EQ(records.size(), 1u);
    // The call can only run on a frame, so it may be off by 0.05 s; the last 0.001 leaves room for
    // rounding.
    EXPECT_NEAR(records[0].gameStartTime - asked, 3.0, 0.051) << "within a frame of the delay";
}

TEST_F(AudioTest, SoundRunsInRealTimeWhileTheGameIsFrozen) {
    AudioSource& s = source("click");
    s.setClip(click);
    world.time().setTimeScale(0.0f);
    s.play();
    // 0.55 s of real time, though game time stands still.
    run.frames(11);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(mixer.records().back().end, VoiceEnd::Finished);
}

TEST_F(AudioTest, PauseHoldsThePlace) {
    AudioSource& s = source("Music");
    s.setClip(click);
    s.play();
    run.frames(4);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    // One second of pause is twice the clip's length, so a voice that ran on would be over by now.
    run.frames(20);
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    s.unPause();
    // Five frames bring the place to 0.45 s, just short of the end, and the sixth to 0.5 s.
    run.frames(5);
    EXPECT_TRUE(s.isPlaying());
    run.frames(1);
    EXPECT_FALSE(s.isPlaying()) << "0.2 s before the pause and 0.3 s after it";
}

TEST_F(AudioTest, DisablingOrRemovingTheSourceStopsIt) {
    AudioSource& a = source("a");
    AudioSource& b = source("b");
    for (AudioSource* s : {&a, &b}) {
        s->setClip(music);
        s->play();
        s->playOneShot(click);
    }
    // Switching a's object off stops its voices, while b's object is only marked and goes at the
    // end of the frame run below.
    a.object().setActive(false);
    world.destroy(b.object());
    run.frames(1);
    EXPECT_TRUE(mixer.voices().empty());
    // Only one frame has passed, so none of the four voices could have finished by itself.
    for (const MixerRecord& r : mixer.records())
        EXPECT_EQ(r.end, VoiceEnd::Stopped) << r.source << " " << r.clip;
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenTheSourceBecomesActive) {
    Object& o = world.createObject("ambience");
    // The object is switched off before the source is added; otherwise the source would wake at
    // once, before it had a clip to play.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.setClip(music);
    EXPECT_TRUE(mixer.records().empty());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, BadCallsAreRefusedWithAnError) {
    AudioSource& s = source("s");
    s.play();
    EXPECT_TRUE(world.log().contains("has no clip"));
    s.playOneShot(nullptr);
    EXPECT_TRUE(world.log().contains("without a clip"));
    s.setClip(click);
    s.setEnabled(false);
    // Cleared so that the match below can only come from this play().
    world.log().clearLines();
    s.play();
    EXPECT_TRUE(world.log().contains("disabled"));
    // None of the three refused calls left a record behind.
    EXPECT_TRUE(mixer.records().empty());
    s.setEnabled(true);

    s.setVolume(0.3f);
    // A value that is not a number keeps the last good one, 0.3, while numbers out of range are
    // clamped: 4 to 1 and -1 to 0. Pitch does the same, with 3 as its top.
    s.setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(s.volume(), 0.3f);
    s.setVolume(4.0f);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.setVolume(-1.0f);
    EXPECT_FLOAT_EQ(s.volume(), 0.0f);
    s.setPitch(std::nanf(""));
    EXPECT_FLOAT_EQ(s.pitch(), 1.0f);
    s.setPitch(10.0f);
    EXPECT_FLOAT_EQ(s.pitch(), 3.0f);

    AudioClips& clips = world.service<AudioClips>();
    world.log().clearLines();
    EXPECT_EQ(clips.add("", 1.0f), nullptr);
    EXPECT_EQ(clips.add("bad", -1.0f), nullptr);
    EXPECT_EQ(clips.add("bad", std::nanf("")), nullptr);
    // Three samples cannot be shared out evenly between two channels, and a rate of 0 below gives
    // no length.
    EXPECT_EQ(clips.addSamples("odd", 44100, 2, std::vector<float>(3, 0.0f)), nullptr);
    EXPECT_EQ(clips.addSamples("rate", 0, 1, {}), nullptr);
    EXPECT_EQ(clips.find("missing"), nullptr);
    EXPECT_TRUE(world.log().contains("No audio clip \"missing\""));
    EXPECT_FALSE(clips.has("bad"));
}

TEST_F(AudioTest, ClipsFromSamplesKnowTheirLength) {
    // 300 samples over two channels are 150 for each, which at 100 a second last 1.5 s.
    const auto tone = world.service<AudioClips>().addSamples("tone", 100, 2, std::vector<float>(300, 0.0f));
    ASSERT_NE(tone, nullptr);
    EXPECT_FLOAT_EQ(tone->length, 1.5f);
    EXPECT_EQ(world.service<AudioClips>().find("tone"), tone);
}

TEST_F(AudioTest, TheSoundOutputHearsEveryChange) {
    struct Output : AudioOutput {
        std::vector<std::string> events;
        void voiceStarted(const VoiceState& v) override { events.push_back("start " + v.clip->name); }
        void voiceChanged(const VoiceState& v) override {
            // The volume is written in whole tenths, so 0.5 reads "change 5".
            events.push_back("change " + std::to_string(static_cast<int>(v.volume * 10)) +
                             (v.paused ? " paused" : ""));
        }
        void voiceStopped(VoiceId) override { events.push_back("stop"); }
    } output;
    AudioSource& s = source("Music");
    s.setClip(music);
    s.play();
    mixer.setOutput(&output); // told of what already sounds
    s.setVolume(0.5f);
    s.pause();
    s.playOneShot(click);
    s.stop();
    // The output is a local that goes before the mixer does, so it has to be detached here.
    mixer.setOutput(nullptr);
    // The first entry comes from setOutput(), as play() ran before it. The two stops are the
    // paused music and the click, both ended by one stop().
    const std::vector<std::string> expected = {"start menu music", "change 5", "change 5 paused",
                                               "start click",      "stop",     "stop"};
    EXPECT_EQ(output.events, expected);
}

TEST_F(AudioTest, RecordsAreKeptWithinTheirLimit) {
    AudioSource& s = source("clicker");
    mixer.setRecordLimit(3);
    for (int i = 0; i < 5; ++i) {
        s.playOneShot(click);
        // Eleven frames outlast the click, so each one has finished before the next; five are
        // played and three records remain.
        run.frames(11);
    }
    EXPECT_EQ(mixer.records().size(), 3u);
    mixer.clearRecords();
    EXPECT_TRUE(mixer.records().empty());
}
