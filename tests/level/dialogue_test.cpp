// Conversations: lines on a 2-second clock and on taps, the end steps, the cut-scene
// conversations, several triggers in one level, and entry by farmer, vehicle and drone.
#include <gtest/gtest.h>

#include "level/dialogue_cinematic.h"
#include "level/dialogue_system.h"
#include "level/dialogue_trigger.h"
#include "level_fixture.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "world/parts/player_camera_controls.h"

using namespace leveltest;
using engine::Vec3;

namespace {

// One conversation trigger as a test wants it. The defaults give three lines, so at two seconds a
// line the conversation ends 6 s after entry, which is why the tests check around 6.1. Tests
// override fields by name.
struct TalkSpec {
    std::string name = "Talk";
    std::vector<std::string> lines = {"One", "Two", "Three"};
    Vec3 at{0.0f, 1.0f, 6.0f};
    bool needLevelComplete = false;
    bool enableCutscene = false;
    bool lookAt = false;
};

/// A trigger volume with its conversation, and a hidden cut-scene object for it.
void addTalk(Object& root, const TalkSpec& t) {
    // The volume is 4 wide and 4 deep. Talks placed 10 or 12 apart along x therefore cannot
    // overlap, and a player moved into one is not also in its neighbour.
    World& w = root.world();
    Object& o = w.createObject(t.name, &root);
    o.transform().setPosition(t.at);
    auto& volume = o.addComponent<engine::BoxCollider>();
    volume.setIsTrigger(true);
    volume.setSize({4.0f, 3.0f, 4.0f});
    auto& talk = o.addComponent<DialogueTrigger>();
    talk.dialogues = t.lines;
    talk.needLevelComplete = t.needLevelComplete;
    talk.enableCutscene = t.enableCutscene;
    talk.isLookAtRequired = t.lookAt;
    talk.lookAtTarget = {10.0f, 1.5f, 6.0f};
    // The scene starts inactive under a name made from the talk's, such as "TalkScene", so a test
    // that finds it shown knows that the conversation switched it on.
    Object& scene = w.createObject(t.name + "Scene", &root);
    scene.setActive(false);
    scene.addComponent<DialogueCinematic>();
    talk.cenamatics = engine::Ref<Object>(&scene);
}

// Fixture for levels that hold conversations. A test calls level() first, because talk(), panel()
// and player() look up objects that exist only once the level is built. It then moves the player
// with enter() and passes the time that returns to until(), so each check is placed relative to
// the start of a conversation.
class Dialogue : public LevelTest {
protected:
    // Builds a single level with the given talks, starts it and presses Play on the objective
    // panel. The lambda copies `talks` because it is stored in `levels` and must not depend on
    // this call's parameter.
    void level(std::vector<TalkSpec> talks, LevelType type = LevelType::ThirdPerson,
               VehicleType vehicle = VehicleType::Tractor) {
        levels = {LevelSpec{.levelType = type, .vehicleType = vehicle, .extra = [talks](Object& root) {
                                for (const TalkSpec& t : talks)
                                    addTalk(root, t);
                            }}};
        play();
        press(kObjective + "/Play");
    }
    // Finds a trigger by its path under "Level (1)", so every talk in a test needs a name of its
    // own.
    DialogueTrigger& talk(const std::string& name = "Talk") {
        return get<DialogueTrigger>("Level (1)/" + name);
    }
    DialogueSystem& panel() { return get<DialogueSystem>(kDialogue); }
    Object& player() { return *spawner().currentPlayer; }
    std::string line() { return text(kDialogue + "/Line"); }
    bool panelShown() { return shown(kDialogue); }

    /// Puts the player into the volume and runs until the conversation shows; returns when.
    double enter(const std::string& name = "Talk") {
        const Vec3 at = talk(name).transform().position();
        player().transform().setPosition({at.x, 0.0f, at.z});
        // The panel being shown is not enough: when one talk interrupts another it is already up
        // with the old conversation, so the loop also waits for this trigger to become the current
        // one. If both already hold, no frame is run. After ten frames it gives up and the
        // expectation below reports the talk by name.
        for (int i = 0; i < 10 && !(panelShown() && panel().currentDialogue.get() == &talk(name)); ++i)
            run().frames(1);
        EXPECT_TRUE(panelShown()) << name;
        return world().time().time();
    }
    // The talks stand at z = 6 with a depth of 4, so z = -10 is well outside them. The frames
    // after the move let the level notice that the player has gone.
    void leave() {
        player().transform().setPosition({0.0f, 0.0f, -10.0f});
        run().frames(3);
    }
    /// Runs until `seconds` after `since`.
    void until(double since, double seconds) {
        // Measured from a fixed moment rather than from the previous call, so overshoot does not
        // add up: until(t0, 1.9) followed by until(t0, 2.6) runs about 0.7 s. A moment already
        // past runs nothing.
        const double left = since + seconds - world().time().time();
        if (left > 0.0)
            run().gameSeconds(left);
    }
    // The tap is only queued here and needs frames to be handled, so each call also moves the game
    // clock on by two frames.
    void returnKey() {
        world().input().queueKeyTap(engine::Key::Return);
        run().frames(2);
    }
};

} // namespace

TEST_F(Dialogue, ThreeLinesComeEveryTwoSecondsAndTheEndComesOnce) {
    level({TalkSpec{}});
    int starts = 0;
    int ends = 0;
    // The handlers are added before enter(), since entering is what fires customEvent.
    talk().customEvent.add([&] { ++starts; });
    talk().OnCompleteEvent.add([&] { ++ends; });
    const double t0 = enter();
    EXPECT_EQ(line(), "One");
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(shown("Level (1)/TalkScene"));
    EXPECT_TRUE(shown("Hud/TPSControls")) << "hidden and shown again for the farmer";
    until(t0, 1.9);
    EXPECT_EQ(line(), "One");
    // The second line starts at 2 s, but its text appears gradually. Checking at 2.6 leaves time
    // for the whole word; the third line is checked at 4.6 for the same reason.
    until(t0, 2.6);
    EXPECT_EQ(line(), "Two");
    until(t0, 4.6);
    EXPECT_EQ(line(), "Three");
    // 5.9 and 6.1 lie on either side of the end, three lines of two seconds each.
    until(t0, 5.9);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(ends, 0);
    until(t0, 6.1);
    EXPECT_FALSE(panelShown()) << "the end steps close the panel";
    EXPECT_FALSE(shown("Level (1)/TalkScene"));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown("Hud/TPSControls"));

    // The chain ended with the conversation: nothing more happens, ever.
    run().gameSeconds(10.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(spawner().thirdPersonController->enabled())
        << "a talk that does not win leaves the farmer free";
    EXPECT_FALSE(GameConstants::isPlayerWin);
}

TEST_F(Dialogue, ATapWaitsForTheLineToBeTyped) {
    level({TalkSpec{}});
    const double t0 = enter();
    until(t0, 2.1); // "Two" is being typed
    ASSERT_EQ(panel().currentDialogueIndex, 1);
    press(kDialogue + "/Tap");
    EXPECT_EQ(panel().currentDialogueIndex, 1) << "ignored while typing";
    // By 2.7 the word is complete, so the same tap that was ignored at 2.1 now advances.
    until(t0, 2.7);
    // Read before the press, so that any frames the press runs count towards the two seconds
    // checked below. With the tap at about 2.7 the end comes at about 4.7.
    const double tapped = world().time().time();
    press(kDialogue + "/Tap");
    EXPECT_EQ(panel().currentDialogueIndex, 2);
    // The tap restarted the clock: the end comes 2 s after it, not at 6 s.
    until(tapped, 1.9);
    EXPECT_TRUE(panelShown());
    until(tapped, 2.1);
    EXPECT_FALSE(panelShown());
}

// Two triggers with different settings share the level. If one press reached both, the index would
// move by two, or B's winning end could run without B ever being entered.
TEST_F(Dialogue, ReturnTapsOnceWhileAConversationShows) {
    level(
        {TalkSpec{.name = "A"}, TalkSpec{.name = "B", .at = {10.0f, 1.0f, 6.0f}, .needLevelComplete = true}});
    // Outside a conversation Return does nothing, and in particular ends no level.
    returnKey();
    returnKey();
    EXPECT_FALSE(shown(kDialogue));
    // Longer than the two seconds between a win and the game-over panel, so a win wrongly caused
    // by Return would have become visible.
    run().gameSeconds(2.5);
    EXPECT_FALSE(shown(kGameOver));
    EXPECT_FALSE(GameConstants::isPlayerWin);

    const double t0 = enter("A");
    // Leaves time for "One" to be typed, since a press during typing would be ignored.
    until(t0, 0.6);
    returnKey();
    EXPECT_EQ(panel().currentDialogueIndex, 1) << "one line for one press, whatever the triggers";
    returnKey();
    EXPECT_EQ(panel().currentDialogueIndex, 1) << "the line is still being typed";
}

TEST_F(Dialogue, AConversationThatWinsEndsTheLevelAndHoldsTheFarmer) {
    level({TalkSpec{.needLevelComplete = true}});
    const double t0 = enter();
    until(t0, 6.1);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(GameConstants::isPlayerWin);
    EXPECT_FALSE(spawner().thirdPersonController->enabled());
    // The last line passes at 6 s and the completion panel follows at 8 s; 7.9 and 8.2 check both
    // sides of that delay.
    until(t0, 7.9);
    EXPECT_FALSE(shown(kGameOver));
    until(t0, 8.2);
    EXPECT_TRUE(shown(kGameOver + "/Complete")) << "2 s after the last line passed";
}

TEST_F(Dialogue, ACutSceneConversationEndsWithTheLevel) {
    level({TalkSpec{.needLevelComplete = true, .enableCutscene = true}});
    int ends = 0;
    talk().OnCompleteEvent.add([&] { ++ends; });
    const double t0 = enter();
    EXPECT_FALSE(spawner().currentCamera->activeSelf()) << "the cut scene hides the rig";
    until(t0, 6.1);
    // A plain conversation has closed its panel by now. This one keeps it open with closing words
    // in place of the last line until the level is complete.
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(line(), "Great Discussion");
    EXPECT_EQ(ends, 1);
    press(kDialogue + "/Tap"); // a tap on the closing words has nothing to advance
    EXPECT_EQ(ends, 1);
    until(t0, 8.2);
    EXPECT_TRUE(shown(kGameOver + "/Complete"));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(line(), "Great Discussion");
}

// A cut scene is normally ended by the level ending. Without needLevelComplete that never comes,
// so the conversation must log the mismatch and end like a plain one, or the rig would stay hidden
// and the player would have no view.
TEST_F(Dialogue, ACutSceneConversationThatEndsNoLevelGivesTheViewBack) {
    level({TalkSpec{.enableCutscene = true}});
    const double t0 = enter();
    ASSERT_FALSE(spawner().currentCamera->activeSelf());
    until(t0, 6.1);
    EXPECT_TRUE(logged("belongs to a cut scene but does not end the level"));
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(shown("Level (1)/TalkScene"));
    EXPECT_TRUE(spawner().currentCamera->activeSelf());
    EXPECT_TRUE(shown("Hud/TPSControls"));
    EXPECT_TRUE(spawner().thirdPersonController->enabled());
}

TEST_F(Dialogue, TheFarmerTalksOnceAndLooksWhereAsked) {
    level({TalkSpec{.lookAt = true}});
    const double t0 = enter();
    auto& look = *spawner().targetLookAt;
    EXPECT_TRUE(look.enabled());
    ASSERT_TRUE(look.targetPoint().has_value());
    EXPECT_EQ(*look.targetPoint(), (Vec3{10.0f, 1.5f, 6.0f}));
    until(t0, 6.1);
    leave();
    int starts = 0;
    // Added after the first conversation, so it counts only a second start.
    talk().customEvent.add([&] { ++starts; });
    // Moved by hand rather than with enter(), which expects the panel to show and would fail the
    // test here.
    player().transform().setPosition({0.0f, 0.0f, 6.0f});
    run().frames(5);
    EXPECT_EQ(starts, 0) << "the volume is off for the farmer after the first time";
    EXPECT_FALSE(panelShown());
}

TEST_F(Dialogue, TheTriggerEnteredLastDecidesTheEnd) {
    // B is made after A, so it is the one the panel knows first.
    level(
        {TalkSpec{.name = "A", .needLevelComplete = true}, TalkSpec{.name = "B", .at = {12.0f, 1.0f, 6.0f}}});
    int endsA = 0;
    int endsB = 0;
    talk("A").OnCompleteEvent.add([&] { ++endsA; });
    talk("B").OnCompleteEvent.add([&] { ++endsB; });
    const double tB = enter("B");
    // B is left one second into its first line. If its clock kept running, it would advance the
    // panel about one second after A is entered; the index still being 0 at 1.9 shows that it
    // stopped.
    until(tB, 1.0);
    const double tA = enter("A");
    EXPECT_EQ(line(), "One");
    EXPECT_EQ(panel().currentDialogue.get(), &talk("A"));
    // Only A's clock runs now: its lines keep their two seconds.
    until(tA, 1.9);
    EXPECT_EQ(panel().currentDialogueIndex, 0);
    until(tA, 2.6);
    EXPECT_EQ(panel().currentDialogueIndex, 1);
    until(tA, 6.1);
    EXPECT_EQ(endsA, 1);
    EXPECT_EQ(endsB, 0);
    // B does not ask for the level to end, so the win can only come from A.
    EXPECT_TRUE(GameConstants::isPlayerWin) << "A's setting applies";
}

TEST_F(Dialogue, AVehicleGetsItsOwnControlsBackAndReentryRestartsOneClock) {
    level({TalkSpec{}}, LevelType::Vehicle, VehicleType::Tractor);
    ASSERT_TRUE(shown("Hud/VehicleControls"));
    const double t0 = enter();
    EXPECT_FALSE(shown("Hud/VehicleControls"));
    until(t0, 1.0);
    leave();
    // The first entry's clock would advance the line about one second from now. The checks at 1.9
    // and 2.6 after the second entry tell it apart from a restarted clock.
    const double t1 = enter();
    EXPECT_EQ(panel().currentDialogueIndex, 0) << "entering again starts again";
    until(t1, 1.9);
    EXPECT_EQ(panel().currentDialogueIndex, 0) << "one clock, from the last entry";
    until(t1, 2.6);
    EXPECT_EQ(panel().currentDialogueIndex, 1);
    until(t1, 6.1);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(shown("Hud/VehicleControls"));
    EXPECT_FALSE(shown("Hud/TPSControls")) << "not the on-foot set over a vehicle";
}

TEST_F(Dialogue, TheDronesRigComesBackAfterItsConversation) {
    level({TalkSpec{}}, LevelType::Vehicle, VehicleType::Drone);
    // A camera of the drone's own that registered with the spawner.
    Object* rig = nullptr;
    {
        World::BuildScope scope(world());
        rig = &world().createObject("DroneRig");
        rig->addComponent<PlayerCameraControls>();
    }
    // The rest of the test relies on the new rig being the spawner's current camera, as that is
    // the one a conversation hides and restores.
    ASSERT_EQ(spawner().currentCamera.get(), rig);
    // Without this the drone could sink out of the place enter() puts it in while the conversation
    // runs.
    player().getComponent<engine::Rigidbody>()->setUseGravity(false);
    const double t0 = enter();
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_FALSE(shown("Hud/TPSControls"));
    until(t0, 6.1);
    EXPECT_TRUE(rig->activeSelf());
    // Unlike the tractor, the drone gets the TPSControls set back, although its level type is
    // Vehicle too.
    EXPECT_TRUE(shown("Hud/TPSControls"));
}

TEST_F(Dialogue, EachConversationEndsOnceHoweverTalksCrossRepeatOrAreTapped) {
    // Counts the error lines in the log that contain `part`. Callers compare two counts, so lines
    // that were there earlier do not matter.
    auto errorsSaying = [&](const std::string& part) {
        int n = 0;
        for (const engine::LogLine& l : world().log().lines())
            n += l.level == engine::LogLevel::Error && l.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    // One scenario: the talks to build, the order and length of the visits, and how often each
    // talk must end. `ends` needs one entry per talk, because it is compared as a whole vector.
    struct Case {
        const char* name;
        std::vector<TalkSpec> talks;
        LevelType type = LevelType::ThirdPerson;
        // The talks entered in turn, with the seconds spent in each before the next.
        std::vector<std::pair<std::string, double>> visits;
        // Applies only to visits to the talk named "Talk"; other visits in the same case just
        // wait.
        bool tapAtTheEnd = false;
        std::vector<int> ends; // per talk, in the order of `talks`
    };
    const TalkSpec b{.name = "B", .at = {12.0f, 1.0f, 6.0f}};
    const TalkSpec c{.name = "C", .at = {-12.0f, 1.0f, 6.0f}};
    // In the case cut short, three seconds reach only the second line before B takes the panel
    // over, so the first talk must report no end: {0, 1}. In the tapped case, 4.7 falls after
    // "Three" is typed and before its own end at 6, so a tap can finish it.
    const Case cases[] = {
        {"a cut scene that ends no level",
         {TalkSpec{.enableCutscene = true}},
         LevelType::ThirdPerson,
         {{"Talk", 6.1}},
         false,
         {1}},
        {"three talks one after another",
         {TalkSpec{}, b, c},
         LevelType::ThirdPerson,
         {{"Talk", 6.1}, {"B", 6.1}, {"C", 6.1}},
         false,
         {1, 1, 1}},
        {"a talk cut short by the next",
         {TalkSpec{}, b},
         LevelType::ThirdPerson,
         {{"Talk", 3.0}, {"B", 6.1}},
         false,
         {0, 1}},
        {"a vehicle back in the volume mid-talk",
         {TalkSpec{}},
         LevelType::Vehicle,
         {{"Talk", 1.0}, {"Talk", 6.1}},
         false,
         {1}},
        {"taps on the last line",
         {TalkSpec{}, b},
         LevelType::ThirdPerson,
         {{"Talk", 4.7}, {"B", 6.1}},
         true,
         {1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        level(k.talks, k.type);
        const int before = errorsSaying("belongs to a cut scene");
        std::vector<int> ends(k.talks.size(), 0);
        for (std::size_t i = 0; i < k.talks.size(); ++i)
            talk(k.talks[i].name).OnCompleteEvent.add([&ends, i] { ++ends[i]; });
        for (const auto& [name, seconds] : k.visits) {
            const double t = enter(name);
            if (k.tapAtTheEnd && name == "Talk") {
                // The last line is up: taps and the chain's own step all reach for the end.
                until(t, seconds);
                // The first press ends the conversation and the others arrive when it is over.
                // Running on to 6.1 then passes the moment the untapped end would have come, so a
                // second end from either source would show in the count.
                for (int i = 0; i < 4; ++i)
                    returnKey();
                until(t, 6.1);
            } else {
                until(t, seconds);
            }
            leave();
        }
        // Longer than a whole three-line conversation, so a clock left running from any visit
        // would reach its end and be counted. The presses that follow check that Return does not
        // revive a finished talk.
        run().gameSeconds(10.0);
        for (int i = 0; i < 3; ++i)
            returnKey();
        EXPECT_EQ(ends, k.ends);
        // Only the first talk's setting is looked at, so a case that tests a cut scene must list
        // that talk first.
        EXPECT_EQ(errorsSaying("belongs to a cut scene") - before, k.talks.front().enableCutscene ? 1 : 0);
        EXPECT_FALSE(panelShown());
    }
}
