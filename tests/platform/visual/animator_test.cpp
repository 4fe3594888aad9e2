/*
 * Plays animation clips on small object trees and checks poses, events and triggers at known clip
 * times. A clip is added first, then started either by play() or by a trigger that a transition
 * ties to it, and run.frames() moves it on. On an active object, starting a clip applies its pose
 * and events for time 0 at once, before a frame has run. Refused clips and missing targets are
 * reported in the world's log, which the tests search for a phrase.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/visual/animator.h"
#include "platform/visual/mesh_renderer.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Ten frames make one second of clip time, so a clip's pose after n frames is its pose at n / 10
// seconds.
constexpr float kFrame = 0.1f;

// The aliases of this fixture further down only give the test suites their own names. The runner
// is built from the world, so w has to be declared before run.
struct AnimatorScene : testing::Test {
    World w{enginetest::quietSettings()};
    HeadlessRunner run{w, kFrame};
};

using AnimatorFade = AnimatorScene;

// Runs a function in its update, as the game's components set triggers.
struct Caller : Component {
    // Must be set before the first frame runs, because calling an empty std::function throws.
    std::function<void()> onUpdate;
    void update() override { onUpdate(); }
};

TEST_F(AnimatorFade, ATriggerStartsTheClipWhoseFadeReachesItsValuesOnTime) {
    auto overlayMaterial = std::make_shared<Material>("overlay");
    Object& dimmer = w.createObject("Dimmer");
    // Both renderers share one material on purpose: it shows at the end that fading the first one
    // leaves the second, and the shared material itself, at alpha 1.
    dimmer.addComponent<MeshRenderer>(PrimitiveType::Quad).setSharedMaterial(overlayMaterial);
    auto& other = w.createObject("Other").addComponent<MeshRenderer>(PrimitiveType::Quad);
    other.setSharedMaterial(overlayMaterial);
    auto& anim = dimmer.addComponent<Animator>();
    AnimatorClip blink{.name = "Blink"};
    // Alpha rises from 0 to 1 in the first 0.5 s, and the added key brings it back to 0 at 1 s.
    blink.tracks.push_back(AnimatorTrack::fade("", 0.0f, 1.0f, 0.5f).key(1.0f, 0.0f));
    ASSERT_TRUE(anim.addClip(blink));
    anim.addTransition("Blink", "Blink");
    run.frames(2);

    // Asks the renderer for its material on every call. A reference kept from before the trigger
    // would go on showing the shared material, which the fade does not touch.
    const auto alpha = [&] { return dimmer.getComponent<MeshRenderer>()->sharedMaterial()->color().a; };
    anim.setTrigger("Blink");
    EXPECT_EQ(anim.currentClip(), "Blink");
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "the first pose shows at once";

    // Frames are counted from the trigger. Frame 1 is 0.1 / 0.5 = 0.2 on the way up; frame 7 is
    // 0.2 s into the way down, 1 - 0.2 / 0.5 = 0.6; frame 15 lies past the end and keeps the last
    // pose.
    struct At {
        int frames;
        float alpha;
    };
    int done = 0;
    for (const At at : {At{1, 0.2f}, At{4, 0.8f}, At{5, 1.0f}, At{7, 0.6f}, At{10, 0.0f}, At{15, 0.0f}}) {
        // The table holds totals, so only the difference from the previous row is run.
        run.frames(at.frames - done);
        done = at.frames;
        EXPECT_NEAR(alpha(), at.alpha, 1e-4f) << "after " << at.frames << " frames";
    }
    EXPECT_FALSE(anim.isPlaying()) << "a clip that does not loop ends and holds its last pose";
    EXPECT_EQ(overlayMaterial->color().a, 1.0f) << "the fade works on the renderer's own material";
    EXPECT_EQ(other.sharedMaterial()->color().a, 1.0f);
    EXPECT_EQ(anim.triggersFired(), std::vector<std::string>{"Blink"});
}

TEST_F(AnimatorFade, ATriggerSetDuringAFrameShowsItsFirstPoseThatFrame) {
    Object& card = w.createObject("FieldInfo");
    auto& anim = card.addComponent<Animator>();
    anim.addClip(
        {.name = "ShowFieldInfo", .tracks = {AnimatorTrack::move("", {0, -100, 0}, {0, 0, 0}, 0.5f)}});
    anim.addTransition("ShowFieldInfo", "ShowFieldInfo");
    auto& caller = w.createObject("Trigger").addComponent<Caller>();
    bool sent = false;
    caller.onUpdate = [&] {
        if (!sent)
            anim.setTrigger("ShowFieldInfo");
        sent = true;
    };
    // The trigger is set inside this frame's update, and the frame still ends on the first pose
    // with no clip time used up. The next frame moves 0.1 / 0.5 of the 100 units, from -100 to
    // -80.
    run.frames(1);
    EXPECT_NEAR(card.transform().localPosition().y, -100.0f, 1e-4f);
    run.frames(1);
    EXPECT_NEAR(card.transform().localPosition().y, -80.0f, 1e-3f);
}

using AnimatorBlink = AnimatorScene;

TEST_F(AnimatorBlink, TogglesTheActiveFlagAtItsIntervalAndEndsAsItStarted) {
    Object& hud = w.createObject("Hud");
    Object& sign = w.createObject("Caution", &hud);
    auto& anim = hud.addComponent<Animator>();
    ASSERT_TRUE(anim.addClip({.name = "Warn", .tracks = {AnimatorTrack::blink("Caution", 0.2f, 1.0f)}}));
    anim.play("Warn");
    // The first sample is taken after play() but before any frame, so index i of the list is the
    // state at i * 0.1 s.
    std::vector<bool> shown{sign.activeSelf()};
    for (int i = 0; i < 12; ++i) {
        run.frames(1);
        shown.push_back(sign.activeSelf());
    }
    // Times 0, 0.1, ..., 1.2 s.
    const std::vector<bool> expected{true,  true, false, false, true, true, false,
                                     false, true, true,  true,  true, true};
    // The flag changes every 0.2 s. At 1 s five intervals have passed, which would leave the sign
    // off, but the end of the clip puts back the state it started with.
    EXPECT_EQ(shown, expected);
}

TEST_F(AnimatorBlink, AClipMaySwitchOffNothingAboveTheAnimator) {
    auto& anim = w.createObject("Dimmer").addComponent<Animator>();
    // The empty path is the animator's own object. An inactive animator plays nothing, so such a
    // clip could never switch its object on again; addClip() turns it down before it can be
    // played.
    EXPECT_FALSE(anim.addClip({.name = "Gone", .tracks = {AnimatorTrack::blink("", 0.1f, 1.0f)}}));
    EXPECT_TRUE(w.log().contains("switch off the animator's own object"));
}

using AnimatorGate = AnimatorScene;

TEST_F(AnimatorGate, OpenAndCloseTurnTheDoorAndASecondOpenDoesNotRestart) {
    Object& gate = w.createObject("Gate");
    Object& door = w.createObject("Door", &gate);
    auto& anim = gate.addComponent<Animator>();
    anim.addClip({.name = "Open", .tracks = {AnimatorTrack::rotate("Door", {0, 0, 0}, {0, 90, 0}, 1.0f)}});
    anim.addClip({.name = "Close", .tracks = {AnimatorTrack::rotate("Door", {0, 90, 0}, {0, 0, 0}, 1.0f)}});
    anim.addTransition("Open", "Open");
    anim.addTransition("Close", "Close");
    const auto angle = [&] { return door.transform().localEulerAngles().y; };

    anim.setTrigger("Open");
    run.frames(5);
    EXPECT_NEAR(angle(), 45.0f, 1e-3f);
    run.frames(5);
    EXPECT_NEAR(angle(), 90.0f, 1e-3f);

    // Open is already the current clip, so the trigger is consumed without starting it over. A
    // restart would show 9 degrees after the next frame instead of 90.
    anim.setTrigger("Open");
    EXPECT_FALSE(anim.isTriggerSet("Open")) << "used up by the transition";
    run.frames(1);
    EXPECT_NEAR(angle(), 90.0f, 1e-3f) << "an open door stays open";

    anim.setTrigger("Close");
    run.frames(3);
    // Three of ten frames back from 90: 90 - 27 = 63.
    EXPECT_NEAR(angle(), 63.0f, 1e-3f);
    run.frames(7);
    EXPECT_NEAR(angle(), 0.0f, 1e-3f);
    // The list records each trigger set, including the second Open that changed nothing.
    EXPECT_EQ(anim.triggersFired(), (std::vector<std::string>{"Open", "Open", "Close"}));
}

TEST_F(AnimatorGate, ACloseHalfwayThroughOpeningTurnsBackFromWhereTheDoorIs) {
    Object& gate = w.createObject("Gate");
    Object& door = w.createObject("Door", &gate);
    auto& anim = gate.addComponent<Animator>();
    AnimatorTrack open = AnimatorTrack::rotate("Door", {0, 0, 0}, {0, 90, 0}, 1.0f);
    AnimatorTrack close = AnimatorTrack::rotate("Door", {0, 90, 0}, {0, 0, 0}, 1.0f);
    // With fromCurrent a track starts from the door's present angle instead of its first key, and
    // still takes its full duration to reach the last key.
    open.fromCurrent = close.fromCurrent = true;
    anim.addClip({.name = "Open", .tracks = {open}});
    anim.addClip({.name = "Close", .tracks = {close}});
    anim.addTransition("Open", "Open");
    anim.addTransition("Close", "Close");
    const auto angle = [&] { return door.transform().localEulerAngles().y; };

    anim.setTrigger("Open");
    run.frames(5);
    // The door stands at 45 here. Closing from there takes the whole second, so five frames later
    // it is half way, at 22.5, and not at the 45 that the plain keys would give.
    anim.setTrigger("Close");
    EXPECT_NEAR(angle(), 45.0f, 1e-3f) << "no jump to the open pose";
    run.frames(5);
    EXPECT_NEAR(angle(), 22.5f, 1e-3f);
    anim.setTrigger("Open");
    run.frames(10);
    EXPECT_NEAR(angle(), 90.0f, 1e-3f);

    // A door at 350 degrees told to turn to 30 goes the short way, through 0.
    door.transform().setLocalEulerAngles({0, 350, 0});
    AnimatorTrack swing = AnimatorTrack::rotate("Door", {0, 0, 0}, {0, 30, 0}, 1.0f);
    swing.fromCurrent = true;
    anim.addClip({.name = "Swing", .tracks = {swing}});
    anim.play("Swing");
    // The short way is 40 degrees. Half of it leads from 350 to 370, which reads as 10; the long
    // way round would be at 190 by now.
    run.frames(5);
    EXPECT_NEAR(angle(), 10.0f, 1e-3f);
}

using AnimatorTriggers = AnimatorScene;

TEST_F(AnimatorTriggers, UntakenTriggersWaitInactiveAnimatorsCatchUpAndFromLimitsATransition) {
    Object& card = w.createObject("Card");
    auto& anim = card.addComponent<Animator>();
    anim.addClip({.name = "Show", .tracks = {AnimatorTrack::move("", {0, 0, 0}, {1, 0, 0}, 0.2f)}});
    anim.addClip({.name = "Hide", .tracks = {AnimatorTrack::move("", {1, 0, 0}, {0, 0, 0}, 0.2f)}});
    anim.addTransition("Show", "Show");
    // The from field ties this transition to Show being the current clip. The one above has no
    // such limit and can be taken while nothing plays.
    anim.addTransition({.trigger = "Hide", .clip = "Hide", .from = "Show"});

    anim.setTrigger("Unknown");
    EXPECT_TRUE(anim.isTriggerSet("Unknown")) << "no transition takes it: it stays set";
    anim.resetTrigger("Unknown");
    EXPECT_FALSE(anim.isTriggerSet("Unknown"));

    // Nothing plays yet, so the condition on Show fails and the trigger stays set for later.
    anim.setTrigger("Hide");
    EXPECT_TRUE(anim.isTriggerSet("Hide")) << "Hide is only taken from Show";
    EXPECT_EQ(anim.currentClip(), "");

    card.setActive(false);
    anim.setTrigger("Show");
    EXPECT_EQ(anim.currentClip(), "") << "an inactive animator plays nothing";
    // Show is taken within this call, but the waiting Hide is not: it gets its turn in the next
    // frame.
    card.setActive(true);
    EXPECT_EQ(anim.currentClip(), "Show") << "it takes the trigger when it becomes active";
    // One frame is 0.1 s of Show's 0.2 s, so Hide cuts in before Show has ended.
    run.frames(1);
    EXPECT_EQ(anim.currentClip(), "Hide") << "the waiting Hide is taken once Show is current";
    EXPECT_FALSE(anim.isTriggerSet("Hide"));
    // Triggers are listed in the order they were set, not the order they were taken, and
    // resetTrigger() does not remove Unknown from the list.
    EXPECT_EQ(anim.triggersFired(), (std::vector<std::string>{"Unknown", "Hide", "Show"}));
}

TEST_F(AnimatorTriggers, TimeScaleSpeedAndNextClip) {
    Object& o = w.createObject("Dimmer");
    auto& anim = o.addComponent<Animator>();
    anim.addClip(
        {.name = "Blink", .tracks = {AnimatorTrack::move("", {0, 0, 0}, {1, 0, 0}, 1.0f)}, .next = "Idle"});
    // A clip of zero length that simply holds x at 5, which makes it easy to see from the position
    // that Idle has taken over.
    anim.addClip({.name = "Idle", .tracks = {AnimatorTrack::move("", {5, 0, 0}, {5, 0, 0}, 0.0f)}});
    anim.setDefaultClip("Idle");
    // The default clip was named after the component was added, so the object is switched off and
    // on to get the activation that starts it.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(anim.currentClip(), "Idle") << "the default clip plays on activation";

    anim.play("Blink");
    w.time().setTimeScale(0.0f);
    run.frames(3);
    EXPECT_NEAR(anim.clipTime(), 0.0f, 1e-6f) << "game time stopped: the clip waits";
    anim.setUseUnscaledTime(true);
    // Unscaled time ignores the stopped game clock: three frames add 0.3 s. At speed 2 the next
    // frame adds 0.2 s, giving 0.5.
    run.frames(3);
    EXPECT_NEAR(anim.clipTime(), 0.3f, 1e-5f);
    anim.setSpeed(2.0f);
    run.frames(1);
    EXPECT_NEAR(anim.clipTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-5f);
    // Three more frames at 0.2 s each would reach 1.1, past the clip's 1 s, so Idle follows.
    run.frames(3);
    EXPECT_EQ(anim.currentClip(), "Idle") << "a clip with a next one moves on when it ends";
    EXPECT_NEAR(o.transform().localPosition().x, 5.0f, 1e-5f);
    EXPECT_FALSE(anim.play("Nowhere"));
    EXPECT_TRUE(w.log().contains("no clip \"Nowhere\""));
}

// A component with operations an animation event can call by name.
struct Gatekeeper : Component {
    int opened = 0;
    std::vector<std::string> notes;
    void DoorOpened() { ++opened; }
    void Note(std::string text) { notes.push_back(std::move(text)); }
};

using AnimatorEvents = AnimatorScene;

TEST_F(AnimatorEvents, EachEventFiresOncePerPassAtItsTime) {
    Object& o = w.createObject("Swing");
    auto& anim = o.addComponent<Animator>();
    std::vector<std::pair<std::string, std::int64_t>> fired;
    anim.onAnimationEvent.add(
        [&](const std::string& name) { fired.emplace_back(name, w.time().frameCount()); });
    // Without tracks there are no keys to take a length from, so the duration is given. The events
    // are listed out of order to show that they fire by time.
    anim.addClip({.name = "Swing",
                  .duration = 1.0f,
                  .events = {{.time = 1.0f, .name = "End"},
                             {.time = 0.0f, .name = "Start"},
                             {.time = 0.5f, .name = "Middle"}}});
    anim.play("Swing");
    run.frames(20);
    // Start carries frame 0 because play() fires it before the first frame. Twenty frames are
    // twice the clip's length, so a repeat after the end would show up here.
    EXPECT_EQ(fired,
              (std::vector<std::pair<std::string, std::int64_t>>{{"Start", 0}, {"Middle", 5}, {"End", 10}}));

    fired.clear();
    anim.addClip({.name = "Spin",
                  .duration = 0.5f,
                  .loop = true,
                  .events = {{.time = 0.0f, .name = "Zero"}, {.time = 0.25f, .name = "Tick"}}});
    anim.play("Spin");
    // One second is two passes of 0.5 s. Zero fires at the start and again at each wrap, at 0.5
    // and 1.0, and Tick fires once in each pass, which makes five.
    run.frames(10);
    std::vector<std::string> names;
    for (const auto& f : fired)
        names.push_back(f.first);
    EXPECT_EQ(names, (std::vector<std::string>{"Zero", "Tick", "Zero", "Tick", "Zero"}));
    EXPECT_TRUE(anim.isPlaying()) << "a loop goes on";

    fired.clear();
    // The loop has just wrapped, and the Zero for that wrap has already fired. In the next 1.6 s
    // Tick is due at 0.25, 0.75 and 1.25 and Zero at 0.5, 1.0 and 1.5; the last 0.1 s falls short
    // of another Tick.
    anim.advance(1.6f); // one frame spanning several passes
    EXPECT_EQ(fired.size(), 6u) << "3.2 passes: Tick three times, Zero three times";
}

TEST_F(AnimatorEvents, NamedEventsCallOperationsAndAClipStartedByAnEventVoidsTheRest) {
    // An event named "Gatekeeper.DoorOpened" is looked up by these two strings, so the operations
    // are registered before the clip plays.
    OperationRegistry::global().add<Gatekeeper>("Gatekeeper", "DoorOpened", &Gatekeeper::DoorOpened);
    OperationRegistry::global().add<Gatekeeper>("Gatekeeper", "Note", &Gatekeeper::Note);
    Object& o = w.createObject("Gate");
    auto& keeper = o.addComponent<Gatekeeper>();
    auto& anim = o.addComponent<Animator>();
    int after = 0;
    // The last two events share the time 0.8 and fire in the order listed. The first replaces the
    // clip, so the second must be dropped even though its time has come.
    anim.addClip({.name = "Open",
                  .duration = 1.0f,
                  .events = {{.time = 0.5f, .name = "Gatekeeper.DoorOpened"},
                             {.time = 0.6f, .name = "Gatekeeper.Note", .arg = std::string("half")},
                             {.time = 0.7f, .name = "Nobody.Nothing"},
                             {.time = 0.8f, .name = "switch", .callback = [&] { anim.play("Other"); }},
                             {.time = 0.8f, .name = "after", .callback = [&] { ++after; }}}});
    anim.addClip({.name = "Other", .duration = 1.0f});
    anim.play("Open");
    // Nine frames reach 0.9 s, past all five events. The one without a receiver is logged at 0.7
    // and does not keep the switch at 0.8 from firing.
    run.frames(9);
    EXPECT_EQ(keeper.opened, 1);
    EXPECT_EQ(keeper.notes, std::vector<std::string>{"half"});
    EXPECT_TRUE(w.log().contains("\"Nobody.Nothing\" of clip \"Open\" has no receiver"));
    EXPECT_EQ(anim.currentClip(), "Other");
    EXPECT_EQ(after, 0) << "events of a clip that an event replaced do not fire";
}

// An interface colour the animator fades when there is no renderer.
struct Tint : Component, Tintable {
    // Starts white, so a fade that touched a colour channel as well as the alpha would be seen in
    // the red.
    Color c = Color::white();
    Color tint() const override { return c; }
    void setTint(Color value) override { c = value; }
};

TEST_F(AnimatorEvents, TracksWithoutATargetAreSkippedAndTintsFade) {
    Object& panel = w.createObject("Panel");
    Object& image = w.createObject("Image", &panel);
    auto& tint = image.addComponent<Tint>();
    w.createObject("Bare", &panel);
    auto& anim = panel.addComponent<Animator>();
    anim.addClip({.name = "Fade",
                  .tracks = {AnimatorTrack::fade("Nope", 1.0f, 0.0f, 1.0f),
                             AnimatorTrack::fade("Bare", 1.0f, 0.0f, 1.0f),
                             AnimatorTrack::fade("Image", 1.0f, 0.0f, 1.0f)}});
    anim.play("Fade");
    // Both complaints are in the log as soon as play() returns. The two tracks without a target
    // drop out and the third still runs: half of its second leaves alpha at 0.5.
    EXPECT_TRUE(w.log().contains("animates \"Nope\", which is not below the animator"));
    EXPECT_TRUE(w.log().contains("\"Panel/Bare\", which has no renderer or tint"));
    run.frames(5);
    EXPECT_NEAR(tint.c.a, 0.5f, 1e-4f);
    EXPECT_EQ(tint.c.r, 1.0f) << "a fade changes the alpha only";
}

TEST(AnimatorClips, FaultyClipsAreRefused) {
    World w(enginetest::quietSettings());
    auto& anim = w.createObject("A").addComponent<Animator>();
    const float nan = std::nanf("");
    struct Bad {
        AnimatorClip clip;
        const char* reason;
    };
    // Each clip breaks one rule and is paired with a phrase its log message must contain. The
    // custom track, for instance, has a key but no function to apply it, and the last clip puts an
    // event at 2 s into a clip of 1 s.
    std::vector<Bad> bad{
        {{.name = ""}, "no name"},
        {{.name = "a", .duration = -1.0f}, "duration"},
        {{.name = "b", .speed = 0.0f}, "speed"},
        {{.name = "c", .tracks = {AnimatorTrack::move("", {}, {}, nan)}}, "key time"},
        {{.name = "d", .tracks = {{.kind = AnimatorTrackKind::Custom, .keys = {{0.0f, Vec4(0.0f)}}}}},
         "nothing to apply"},
        {{.name = "e", .tracks = {{.kind = AnimatorTrackKind::LocalScale}}}, "no keys"},
        {{.name = "f", .duration = 1.0f, .events = {{.time = 2.0f, .name = "late"}}}, "past its duration"},
    };
    for (Bad& b : bad) {
        // The name is copied first because the clip is moved into addClip() and may not be read
        // afterwards.
        const std::string name = b.clip.name;
        // Cleared for each clip, so that a message from an earlier one cannot satisfy the check.
        w.log().clearLines();
        EXPECT_FALSE(anim.addClip(std::move(b.clip))) << b.reason;
        EXPECT_TRUE(w.log().contains(b.reason)) << b.reason;
        EXPECT_EQ(anim.clip(name), nullptr);
    }
    ASSERT_TRUE(anim.addClip({.name = "g", .tracks = {AnimatorTrack::move("", {}, {1, 0, 0}, 2.0f)}}));
    EXPECT_EQ(anim.clip("g")->duration, 2.0f) << "no duration given: the last key's time";
}

TEST(AnimatorParameters, ReadBackWhatWasSet) {
    World w(enginetest::quietSettings());
    auto& anim = w.createObject("A").addComponent<Animator>();
    anim.setBool("Open", true);
    anim.setFloat("Speed", 2.5f);
    anim.setInteger("Stage", 3);
    EXPECT_TRUE(anim.getBool("Open"));
    EXPECT_EQ(anim.getFloat("Speed"), 2.5f);
    EXPECT_EQ(anim.getInteger("Stage"), 3);
    // A name that was never set reads as false or 0 and is not an error.
    EXPECT_FALSE(anim.getBool("Missing"));
    EXPECT_EQ(anim.getFloat("Missing"), 0.0f);
}

} // namespace
