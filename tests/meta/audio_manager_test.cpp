/*
 * Checks the audio manager's single instance, its music and its clicks by reading the mixer's
 * records of the voices that were started. A test builds the manager either by loading the
 * "Splash" scene or directly with createAudioManager, advances frames of fixed length, and then
 * compares records, clip times and log lines. The manager starts the menu music by the first
 * frame, so a test runs at least one before it expects sound. The static instance is shared by all
 * worlds, and a manager that finds it taken removes itself, so it must be cleared before a new
 * world gets its manager.
 */
#include <gtest/gtest.h>

#include "meta/audio_manager.h"
#include "meta/meta_operations.h"
#include "platform/audio/mixer.h"
#include "platform/core/operations.h"
#include "platform/core/runner.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    // Each frame lasts 0.05 s, so frame counts below turn into seconds directly: 10 frames are 0.5
    // s.
    HeadlessRunner run{world, 0.05f};
    // Taken from the world, so it must be declared after it.
    Mixer& mixer = world.service<Mixer>();
    const AudioManagerSetup setup{
        .menuMusicClip = "menu music", .levelMusicClip = "level music", .clickClip = "click"};

    AudioManagerTest() {
        // A manager left in the static instance by an earlier test would make this test's manager
        // the duplicate.
        AudioManager::instance.reset();
        auto& clips = world.service<AudioClips>();
        clips.add("menu music", 30.0f);
        clips.add("level music", 40.0f);
        clips.add("click", 0.3f);
        // The splash scene holds the manager; loading it again brings a second one.
        world.scenes().registerScene("Splash", [this](World& w) {
            // The scope builds the objects as one scene, so the manager has its members when it
            // wakes. The test that adds the parts one by one covers the other order.
            World::BuildScope scope(w);
            w.createObject("SplashCanvas");
            createAudioManager(w, setup);
        });
        world.scenes().registerScene("Menu", [](World& w) { w.createObject("MenuCanvas"); });
    }
    // Returns a copy made at the moment of the call; a test has to ask again to see whether a
    // voice has ended since.
    std::vector<MixerRecord> records(const std::string& clip) const { return mixer.recordsOf(clip); }
    double now() const { return world.time().unscaledTime(); }
};

} // namespace

TEST_F(AudioManagerTest, TheFirstManagerStaysAcrossScenesAndStartsTheMenuMusic) {
    ASSERT_TRUE(world.scenes().loadNow("Splash"));
    run.frames(1);
    AudioManager* manager = AudioManager::instance.get();
    ASSERT_NE(manager, nullptr);
    const auto menu = records("menu music");
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].source, "AudioManager/Music");
    EXPECT_TRUE(menu[0].loop);
    EXPECT_TRUE(menu[0].playing());

    ASSERT_TRUE(world.scenes().loadNow("Menu"));
    run.frames(2);
    EXPECT_EQ(AudioManager::instance.get(), manager) << "kept across the scene load";
    EXPECT_NE(world.find("AudioManager"), nullptr);
    // The old scene's canvas is gone, which shows that the load really cleared the scene and the
    // manager was spared.
    EXPECT_EQ(world.find("SplashCanvas"), nullptr);
    EXPECT_TRUE(records("menu music")[0].playing()) << "the music goes on through the load";
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfWithoutRestartingTheMusic) {
    ASSERT_TRUE(world.scenes().loadNow("Splash"));
    // Four frames put 0.2 s between the first start and the reload, so a restarted voice could not
    // have the same start time.
    run.frames(4);
    AudioManager* manager = AudioManager::instance.get();
    const double musicStart = records("menu music").at(0).startTime;

    ASSERT_TRUE(world.scenes().loadNow("Splash")); // the scene of the manager, again
    run.frames(2);
    EXPECT_EQ(AudioManager::instance.get(), manager);
    EXPECT_EQ(world.findObjectsOfType<AudioManager>().size(), 1u) << "the duplicate is gone";
    // The component count alone would miss an empty object left behind by the duplicate, so the
    // root objects are counted by name as well.
    std::size_t roots = 0;
    for (Object* r : world.roots())
        roots += r->name() == "AudioManager" ? 1 : 0;
    EXPECT_EQ(roots, 1u);

    const auto menu = records("menu music");
    ASSERT_EQ(menu.size(), 1u) << "no voice was started by the duplicate, nor a restart";
    EXPECT_TRUE(menu[0].playing());
    EXPECT_DOUBLE_EQ(menu[0].startTime, musicStart);
    // Counts the voices of every clip, so a sound other than the menu music would show up here.
    EXPECT_EQ(mixer.records().size(), 1u);
    EXPECT_FALSE(world.log().contains("cannot play")) << "nothing of the duplicate tried to play";
}

TEST_F(AudioManagerTest, StartingMusicAlwaysRestartsItFromTheBeginning) {
    AudioManager& m = createAudioManager(world, setup);
    AudioSource& music = *m.backgroundMusicAudioSource;
    run.frames(10);
    // Ten frames of 0.05 s. The position must be away from zero, or the restart below would prove
    // nothing.
    EXPECT_NEAR(music.time(), 0.5f, 1e-4f);

    m.Play_MenuBackgroundMusic(); // the same clip, already playing
    EXPECT_FLOAT_EQ(music.time(), 0.0f);
    // A restart ends the old voice and starts a new one, so the clip has two records: index 0
    // stopped, index 1 playing.
    ASSERT_EQ(records("menu music").size(), 2u);
    EXPECT_FALSE(records("menu music")[0].playing());

    run.frames(4);
    m.Play_BackgroundMusic();
    EXPECT_EQ(music.clip()->name, "level music");
    EXPECT_TRUE(music.loop());
    ASSERT_EQ(records("level music").size(), 1u);
    EXPECT_TRUE(records("level music")[0].playing());
    // Index 1 is the voice of the restart above; changing the clip has to end it.
    EXPECT_FALSE(records("menu music")[1].playing()) << "one music at a time";

    m.Stop_BackgroundMusic();
    EXPECT_FALSE(music.isPlaying());
    // Stopped marks a voice cut off by a call, while Finished, checked for the clicks, marks one
    // that reached its end.
    EXPECT_EQ(records("level music")[0].end, VoiceEnd::Stopped);
}

TEST_F(AudioManagerTest, ClicksOverlapAndLeaveTheMusicAlone) {
    AudioManager& m = createAudioManager(world, setup);
    run.frames(1);
    m.Play_ClickButtonSound();
    run.frames(2); // 0.1 s, within the 0.3 s click
    m.Play_ClickButtonSound();
    const auto clicks = records("click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[0].playing()) << "the first click still sounds under the second";
    EXPECT_TRUE(clicks[1].playing());
    EXPECT_TRUE(clicks[0].oneShot);
    EXPECT_EQ(clicks[0].source, "AudioManager/Buttons");
    EXPECT_TRUE(records("menu music")[0].playing());
    // Eight frames are 0.4 s, longer than the 0.3 s clip, so the second click runs out as well.
    // The records are read anew because the copy above still shows both playing.
    run.frames(8);
    EXPECT_FALSE(records("click")[0].playing());
    EXPECT_FALSE(records("click")[1].playing());
    EXPECT_EQ(records("click")[1].end, VoiceEnd::Finished);
}

TEST_F(AudioManagerTest, OperationsAreCallableByName) {
    registerMetaOperations();
    createAudioManager(world, setup);
    run.frames(1);
    Component* found = findComponentByTypeName(world, "AudioManager");
    ASSERT_EQ(found, AudioManager::instance.get());
    // The voice counts include what was started before the calls. The menu music has 2: one from
    // the manager's start and one from the operation.
    const struct {
        const char* name;
        const char* clip;
        std::size_t voices;
    } cases[] = {
        {"AudioManager.Play_ClickButtonSound", "click", 1},
        {"AudioManager.Play_BackgroundMusic", "level music", 1},
        {"AudioManager.Play_MenuBackgroundMusic", "menu music", 2},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(invokeOperation(*found, c.name, {}, world.log())) << c.name;
        EXPECT_EQ(records(c.clip).size(), c.voices) << c.name;
    }
    EXPECT_TRUE(invokeOperation(*found, "AudioManager.Stop_BackgroundMusic", {}, world.log()));
    EXPECT_FALSE(AudioManager::instance->backgroundMusicAudioSource->isPlaying());
}

TEST_F(AudioManagerTest, SourcesWiredAfterTheManagerStillGetTheMusicBeforeTheFirstFrame) {
    // Added one by one outside a scene build: the manager wakes before its members are set.
    Object& o = world.createObject("AudioManager");
    auto& m = o.addComponent<AudioManager>();
    auto& music = world.createObject("Music", &o).addComponent<AudioSource>();
    // The source must not start by itself, so that a voice can come only from the manager.
    music.setPlayOnAwake(false);
    m.backgroundMusicAudioSource = Ref<AudioSource>(&music);
    m.menubackgroundAudioClip = world.service<AudioClips>().find("menu music");
    // Nothing plays at wake, when the source was still unset. The first frame starts the music,
    // which leaves time to wire the members.
    EXPECT_TRUE(records("menu music").empty());
    run.frames(1);
    ASSERT_EQ(records("menu music").size(), 1u);
    EXPECT_TRUE(records("menu music")[0].playing());
    EXPECT_FALSE(world.log().contains("has no music source"));
    run.frames(3);
    EXPECT_EQ(records("menu music").size(), 1u) << "started once";
}

TEST_F(AudioManagerTest, MissingSourcesAndClipsAreErrorsNotCrashes) {
    auto& bare = world.createObject("Bare").addComponent<AudioManager>();
    run.frames(1);
    EXPECT_TRUE(world.log().contains("AudioManager on \"Bare\" has no music source"));
    // Both calls meet an unset source. They must return normally, and the log names the object so
    // that the faulty one can be found in a scene.
    bare.Play_ClickButtonSound();
    bare.Stop_BackgroundMusic();
    EXPECT_TRUE(world.log().contains("AudioManager on \"Bare\" has no button source"));

    // A second world: its own manager, clips missing from its content.
    World other{enginetest::quietSettings()};
    // The bare manager of the first world may hold the static instance, and the manager of the
    // second world would then count as a duplicate.
    AudioManager::instance.reset();
    AudioManager& m = createAudioManager(other, AudioManagerSetup{.menuMusicClip = "nope"});
    HeadlessRunner(other).frames(1);
    EXPECT_TRUE(other.log().contains("nope")) << "the unknown clip is named";
    EXPECT_TRUE(other.log().contains("has no clip to play"));
    m.Play_ClickButtonSound();
    // Neither the music nor the click started a voice, so the mixer's list stays empty.
    EXPECT_TRUE(other.service<Mixer>().records().empty());
}
