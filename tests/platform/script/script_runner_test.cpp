/*
 * Runs small scripts against a game world and compares the status, the line a run stopped at, its
 * message and the state left behind. Each ScriptTest gets a world with a small user interface, a
 * ScriptRunner writing to string streams, and a ScriptPanel whose methods are registered by name
 * for scripts to call. The runner checks the whole text first, then runs it line by line up to the
 * first failure. A malformed line gives kScriptError before anything runs; a well-formed one that
 * does not hold gives kScriptFailed. World, clock and log position carry over between the scripts
 * of one test.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "platform/core/operations.h"
#include "platform/script/script_args.h"
#include "platform/script/script_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/spy.h"

using namespace engine;

/// A screen whose operations scripts call by name (outside an unnamed namespace, so that its
/// type name reads as game code's do).
class ScriptPanel : public Component {
public:
    int plays = 0;
    int score = 0;
    int escapes = 0;
    int framesWithW = 0;
    /// Frames to run before the panel stops game time itself (0: it never does).
    int pauseInFrames = 0;
    std::string title;
    Ref<Text> titleText;

    // The running number makes the log lines differ (Play pressed 1, Play pressed 2), so a test
    // can ask expect-log for one particular press.
    void OnClick_Play() {
        ++plays;
        world().log().info("Play pressed " + std::to_string(plays));
    }
    void SetScore(int value) { score = value; }
    void SetTitle(std::string value) {
        title = value;
        // When the Ref gives null, the new title is kept in the field alone.
        if (Text* t = titleText.get())
            t->setText(value);
    }
    void Say(std::string value) { world().log().info(value); }
    // Stops game time while frames go on, so a later wait or hold cannot finish.
    void Pause() { world().time().setTimeScale(0.0f); }
    void Quit() { world().quit(); }
    void update() override {
        // Counts down to zero and then stays there. Set to 10, it pauses in the tenth update from
        // then on.
        if (pauseInFrames > 0 && --pauseInFrames == 0)
            Pause();
        // getKeyDown holds just in the frame the key goes down, so a long press adds one to
        // escapes. getKey below holds as long as the key is down, so framesWithW grows by one per
        // frame.
        if (world().input().getKeyDown(Key::Escape))
            ++escapes;
        if (world().input().getKey(Key::W))
            ++framesWithW;
    }
};

namespace {

// Members are built from top to bottom and the order matters: the runner takes the world and the
// addresses of both streams, the objects are made in the world, and the constructor body uses
// them. Canvas holds Menu and then Popups; Popups lies over Menu, which the test of covered clicks
// depends on.
class ScriptTest : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner{world, ScriptRunnerSettings{.out = &out, .err = &err}};
    Object& canvas = createCanvas(world, "Canvas");
    Object& menu = createUiObject(canvas, "Menu", RectSpec::stretch());
    ScriptPanel& panel = menu.addComponent<ScriptPanel>();
    Object& play = widget(menu, "Play", {0, 0});
    Object& title = createUiObject(menu, "Title", RectSpec{.anchoredPosition = {0, 200}});
    Object& popups = createUiObject(canvas, "Popups", RectSpec::stretch());
    Object& exitPopup = widget(popups, "Exit Popup", {0, 0}, {400, 300});

    // Runs once before the first test of the class, as the registry is global and outlives each
    // test's world. The two strings are what a script writes as Type.Operation, and the method's
    // signature decides which argument a call must bring.
    static void SetUpTestSuite() {
        OperationRegistry& r = OperationRegistry::global();
        r.add("ScriptPanel", "OnClick_Play", &ScriptPanel::OnClick_Play);
        r.add("ScriptPanel", "SetScore", &ScriptPanel::SetScore);
        r.add("ScriptPanel", "SetTitle", &ScriptPanel::SetTitle);
        r.add("ScriptPanel", "Say", &ScriptPanel::Say);
        r.add("ScriptPanel", "Pause", &ScriptPanel::Pause);
        r.add("ScriptPanel", "Quit", &ScriptPanel::Quit);
    }

    ScriptTest() {
        // Bound to the same method that scripts call by name, so a click and a call both add to
        // plays.
        play.getComponent<Button>()->onClick.addCall(panel, "ScriptPanel.OnClick_Play");
        Text& t = title.addComponent<Text>();
        // The trailing space lets tests tell an exact text from a trimmed one.
        t.setText("Level 01 ");
        panel.titleText = Ref<Text>(&t);
        // Turns off the parent alone. Exit Popup keeps its own flag on, a difference that
        // expect-active and dump both report.
        popups.setActive(false);
        // Registered but not loaded: the current scene changes when a test calls loadNow.
        world.scenes().registerScene("Menu", [](World& w) { w.createObject("Ground"); });
    }

    // The position is an offset from the parent's centre: {0, 0} under the stretched Menu puts
    // Play at (640, 360). The Image and the Button are what set a widget apart from a bare object
    // such as the Spacer below, which takes no pointer.
    static Object& widget(Object& parent, std::string name, Vec2 position, Vec2 size = {200, 80}) {
        Object& o = createUiObject(parent, std::move(name),
                                   RectSpec{.anchoredPosition = position, .sizeDelta = size});
        o.addComponent<Image>();
        o.addComponent<Button>();
        return o;
    }

    // Clears both streams first, so what they hold afterwards belongs to this run alone. The name
    // passed along becomes the prefix of messages, as in "test.script:2:".
    ScriptOutcome runScript(const std::string& text) {
        out.str("");
        err.str("");
        return runner.runText(text, "test.script");
    }
};

} // namespace

TEST_F(ScriptTest, ClickAndCallReachTheOperations) {
    // Of the eight lines three are blank or comments, which leaves the five commands counted
    // below. The click line ends in \r\n, so the carriage return must not become part of the path.
    const ScriptOutcome o = runScript("# a comment\n"
                                      "\n"
                                      "   # an indented comment\n"
                                      "click Canvas/Menu/Play\r\n"
                                      "call ScriptPanel.OnClick_Play\n"
                                      "call ScriptPanel.SetScore 42\n"
                                      "call ScriptPanel.SetTitle Level #2 of 10\n"
                                      "expect-text Canvas/Menu/Title Level #2 of 10\n");
    EXPECT_EQ(o.status, kScriptPassed) << err.str();
    EXPECT_EQ(o.commandsRun, 5);
    EXPECT_EQ(panel.plays, 2) << "one click, one call";
    EXPECT_EQ(panel.score, 42);
    EXPECT_EQ(panel.title, "Level #2 of 10") << "'#' inside a line is text";
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScriptTest, TimeKeysAndExpectationsThatHold) {
    const double start = world.time().time();
    const ScriptOutcome o = runScript("frames 3\n"
                                      "wait 0.5\n"
                                      "key Escape\n"
                                      "expect-scene \"\"\n"
                                      "expect-active Canvas/Menu/Play true\n"
                                      "expect-active \"Canvas/Popups/Exit Popup\" false\n"
                                      "expect-text Canvas/Menu/Title \"Level 01 \"\n"
                                      "call ScriptPanel.OnClick_Play\n"
                                      "expect-log Play pressed 1\n");
    EXPECT_EQ(o.status, kScriptPassed) << err.str();
    // Three frames, half a second and the one frame that key takes: 0.05 + 0.5 + 0.0167, about
    // 0.567 s.
    EXPECT_NEAR(world.time().time() - start, 3 / 60.0 + 0.5 + 1 / 60.0, 1e-3);
    EXPECT_EQ(panel.escapes, 1);
    EXPECT_TRUE(world.input().getKey(Key::Escape)) << "held in the frame of the key command";
    EXPECT_EQ(runScript("frames 1").status, kScriptPassed);
    EXPECT_FALSE(world.input().getKey(Key::Escape)) << "released on the frame after";
    EXPECT_EQ(panel.escapes, 1);

    world.scenes().loadNow("Menu");
    EXPECT_EQ(runScript("expect-scene Menu").status, kScriptPassed) << err.str();
}

TEST_F(ScriptTest, HoldKeepsAKeyDownForItsGameTime) {
    const double start = world.time().time();
    ScriptOutcome o = runScript("hold W 0.5\nframes 2\nhold W 0");
    EXPECT_EQ(o.status, kScriptPassed) << err.str();
    // 30 frames of 1/60 s held, then up from the first of the two frames; a hold of 0 is one frame.
    EXPECT_EQ(panel.framesWithW, 31);
    // The three extra frames are the two of the frames command and the one of hold W 0.
    EXPECT_NEAR(world.time().time() - start, 0.5 + 3 / 60.0, 1e-3);
    // Time that cannot pass fails the hold and lets the key go.
    o = runScript("call ScriptPanel.Pause\nhold W 1");
    EXPECT_EQ(o.status, kScriptFailed);
    EXPECT_NE(err.str().find("W cannot be held for 1 s"), std::string::npos) << err.str();
    // The pause outlives the script that asked for it, so game time has to be started again here.
    world.time().setTimeScale(1.0f);
    EXPECT_EQ(runScript("frames 2").status, kScriptPassed);
    EXPECT_FALSE(world.input().getKey(Key::W));
    struct Bad {
        const char* line;
        const char* message;
    };
    // Malformed lines are script errors, unlike the hold above, which was well formed and failed
    // while running. A hold of 0 was accepted; a negative one is not.
    for (const Bad& b :
         {Bad{"hold W", "usage: hold KEY SECONDS"}, Bad{"hold Www 1", "unknown key \"Www\""},
          Bad{"hold W -1", "hold takes seconds of game time"}, Bad{"hold W soon", "hold takes seconds"},
          Bad{"hold W 1 2", "usage: hold KEY SECONDS"}}) {
        o = runScript(b.line);
        EXPECT_EQ(o.status, kScriptError) << b.line;
        EXPECT_NE(o.message.find(b.message), std::string::npos) << o.message;
    }
}

TEST_F(ScriptTest, TouchesGoDownMoveAndLift) {
    // Finger numbers are not indexes: fingers 0 and 3 are down, and the list holds them at
    // positions 0 and 1.
    ScriptOutcome o = runScript("touch 0 down 100 50\ntouch 3 down 900 400\ntouch 0 move 120 60");
    ASSERT_EQ(o.status, kScriptPassed) << err.str();
    // The reference reads the live input, so it shows the new state after the second script too.
    const Input& input = world.input();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].position, Vec2(120, 60));
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[1].position, Vec2(900, 400));
    o = runScript("touch 3 up 900 400");
    ASSERT_EQ(o.status, kScriptPassed) << err.str();
    // A lifted finger is still listed after the up command, with a phase that says it has ended.
    EXPECT_TRUE(input.touches()[1].ended());
    // In turn: a missing coordinate, a finger number that is too high, an unknown action and a
    // coordinate that is not a number.
    for (const char* bad : {"touch 0 down 1", "touch 10 down 1 1", "touch 0 press 1 1", "touch 0 down x 1"}) {
        o = runScript(bad);
        EXPECT_EQ(o.status, kScriptError) << bad;
    }
}

TEST_F(ScriptTest, AFailedExpectationSaysWhatItSawAndStopsTheRun) {
    // The cases share one world and one panel, so their order counts: "Play pressed 1" is right
    // because no earlier case pressed Play. The line is where the run stopped, 2 where a first
    // command passed. Messages are compared as fragments, so a case names just the part it is
    // about.
    const struct {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"frames 1\nexpect-text Canvas/Menu/Title Level 02", 2,
         "test.script:2: expect-text Canvas/Menu/Title Level 02\n"
         "  expected the text \"Level 02\", saw \"Level 01 \""},
        {"expect-text Canvas/Menu/Title Level 01", 1, "expected the text \"Level 01\", saw \"Level 01 \""},
        {"expect-text Canvas/Menu Hello", 1,
         "\"Canvas/Menu\" has no Text (components: engine::RectTransform, ScriptPanel)"},
        {"expect-active Canvas/Menu/Play false", 1, "expected \"Canvas/Menu/Play\" inactive; it is active"},
        {"expect-active \"Canvas/Popups/Exit Popup\" true", 1,
         "expected \"Canvas/Popups/Exit Popup\" active; it is inactive (its own flag is on, but "
         "\"Canvas/Popups\" is inactive)"},
        {"expect-active Canvas/Menu/Start true", 1,
         "\"Canvas/Menu\" has no child \"Start\" (children: \"Play\", \"Title\")"},
        {"expect-active Hud/Menu true", 1, "no root object \"Hud\" (roots: \"Canvas\")"},
        {"expect-scene Menu", 1, "expected scene \"Menu\", saw \"\""},
        {"expect-log Play pressed", 1, "expected a log line containing \"Play pressed\"; saw no log line"},
        {"call ScriptPanel.OnClick_Play\nexpect-log Play pressed 2", 2,
         "saw 1 log line(s) since the last one matched:\n    Play pressed 1"},
        {"click Canvas/Menu/Missing", 1,
         "cannot click \"Canvas/Menu/Missing\": \"Canvas/Menu\" has no child"},
        {"click \"Canvas/Popups/Exit Popup\"", 1,
         "cannot click \"Canvas/Popups/Exit Popup\": it is inactive"},
        // The script's own bytes come back escaped, so no escape sequence reaches the terminal.
        {"call ScriptPanel.Say \x1b[2J\nexpect-log Level", 2, "\n    \\x1b[2J"},
        {"expect-scene \x1b[2JMenu", 1,
         "test.script:1: expect-scene \\x1b[2JMenu\n  expected scene \"\\x1b[2JMenu\", saw \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptOutcome o = runScript(c.script);
        // Missing objects and components are failures rather than script errors, since they depend
        // on the world at the moment the line runs.
        EXPECT_EQ(o.status, kScriptFailed);
        EXPECT_EQ(o.line, c.line);
        EXPECT_NE(o.message.find(c.message), std::string::npos) << o.message;
        EXPECT_EQ(err.str().find(c.message) != std::string::npos, true) << "printed to the error stream";
        world.log().clearLines();
    }
}

TEST_F(ScriptTest, AClickMustLandOnTheWidget) {
    // A bare object with nothing to take the pointer. Its centre is the menu's (640, 360) moved by
    // (-400, -250), which gives (240, 110).
    createUiObject(menu, "Spacer", RectSpec{.anchoredPosition = {-400, -250}});
    // Exit Popup is 400 by 300 around (640, 360), so it covers x from 440 to 840 and y from 210 to
    // 510. The centres of Play and Menu lie inside that area, the Spacer's outside.
    popups.setActive(true);
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"click Canvas/Menu/Play", "cannot click \"Canvas/Menu/Play\": its centre (640, 360) is covered by "
                                   "\"Canvas/Popups/Exit Popup\""},
        {"click Canvas/Menu/Spacer", "nothing at its centre (240, 110) takes the pointer"},
        {"click Canvas/Menu", "is covered by \"Canvas/Popups/Exit Popup\""},
    };
    for (const auto& c : cases) {
        const ScriptOutcome o = runScript(c.script);
        EXPECT_EQ(o.status, kScriptFailed) << c.script;
        EXPECT_NE(o.message.find(c.message), std::string::npos) << o.message;
    }
    // None of the refused clicks may have reached the button underneath.
    EXPECT_EQ(panel.plays, 0);
    // A click on a widget's child counts for the widget (the label of a button).
    createUiObject(exitPopup, "Label", RectSpec::stretch()).addComponent<Text>().setText("Quit?");
    int quits = 0;
    // One handler on the popup's button counts both clicks below, the one aimed at the popup and
    // the one aimed at its label.
    exitPopup.getComponent<Button>()->onClick.add([&] { ++quits; });
    EXPECT_EQ(runScript("click \"Canvas/Popups/Exit Popup\"").status, kScriptPassed) << err.str();
    EXPECT_EQ(runScript("click \"Canvas/Popups/Exit Popup/Label\"").status, kScriptPassed) << err.str();
    EXPECT_EQ(quits, 2);
}

TEST_F(ScriptTest, NothingRunsAfterTheFirstFailure) {
    const ScriptOutcome o = runScript("call ScriptPanel.OnClick_Play\n"
                                      "expect-active Canvas/Menu/Play false\n"
                                      "call ScriptPanel.OnClick_Play\n");
    EXPECT_EQ(o.status, kScriptFailed);
    // Counts the commands that passed: the failed expectation is not included, nor is the call
    // after it.
    EXPECT_EQ(o.commandsRun, 1);
    EXPECT_EQ(panel.plays, 1);
}

TEST_F(ScriptTest, ABadScriptIsRefusedWholeWithEveryBadLineNamed) {
    const ScriptOutcome o = runScript("call ScriptPanel.OnClick_Play\n"    // 1: fine, yet must not run
                                      "jump 3\n"                           // 2
                                      "frames -1\n"                        // 3
                                      "frames many\n"                      // 4
                                      "wait nan\n"                         // 5
                                      "key Esc\n"                          // 6
                                      "call OnClick_Play\n"                // 7
                                      "call Nobody.Hello\n"                // 8
                                      "call ScriptPanel.Jump\n"            // 9
                                      "call ScriptPanel.SetScore\n"        // 10
                                      "call ScriptPanel.OnClick_Play 3\n"  // 11
                                      "expect-active Canvas/Menu/Play\n"   // 12
                                      "expect-active \"Canvas/Menu true\n" // 13
                                      "expect-log\n"                       // 14
                                      "click Canvas/Level (1)\n"           // 15
                                      "dump Canvas extra\n");              // 16
    EXPECT_EQ(o.status, kScriptError);
    // The outcome carries the first bad line, while the message lists the later ones as well.
    EXPECT_EQ(o.line, 2);
    EXPECT_EQ(o.commandsRun, 0);
    EXPECT_EQ(panel.plays, 0) << "nothing ran";
    const char* expected[] = {
        "test.script:2: unknown command \"jump\" (known: call, click, dump, expect-active",
        "test.script:3: frames takes a whole number of frames from 0 to 10000000, not \"-1\"",
        "test.script:4: frames takes a whole number",
        "test.script:5: wait takes seconds of game time",
        "test.script:6: unknown key \"Esc\"",
        "test.script:7: call takes Type.Operation, not \"OnClick_Play\"",
        "test.script:8: no operations are registered for \"Nobody\"",
        "test.script:9: ScriptPanel has no registered operation \"Jump\"",
        "test.script:10: ScriptPanel.SetScore takes an int, not no argument",
        "test.script:11: ScriptPanel.OnClick_Play takes no argument, not \"3\"",
        "test.script:12: usage: expect-active PATH true|false",
        "test.script:13: a quote is not closed",
        "test.script:14: usage: expect-log TEXT",
        "test.script:15: usage: click PATH",
        "test.script:16: usage: dump [PATH]",
    };
    for (const char* e : expected)
        EXPECT_NE(o.message.find(e), std::string::npos) << e << "\nin:\n" << o.message;
    EXPECT_EQ(err.str(), o.message);
}

TEST_F(ScriptTest, ExpectLogMovesOnPastEachLineItMatched) {
    // The two presses log 1 and 2, and the expectations take them in that order.
    EXPECT_EQ(runScript("call ScriptPanel.OnClick_Play\n"
                        "call ScriptPanel.OnClick_Play\n"
                        "expect-log Play pressed 1\n"
                        "expect-log Play pressed 2\n")
                  .status,
              kScriptPassed)
        << err.str();
    // Both lines are used up: neither matches again.
    EXPECT_EQ(runScript("expect-log Play pressed").status, kScriptFailed);
    // Lines that came before the matched one are let go too.
    EXPECT_EQ(runScript("call ScriptPanel.OnClick_Play\ncall ScriptPanel.OnClick_Play\n"
                        "expect-log Play pressed 4\nexpect-log Play pressed 3")
                  .status,
              kScriptFailed);
}

TEST_F(ScriptTest, OnlyTheNewestLogLinesAreKept) {
    std::ostringstream sink;
    World w{enginetest::quietSettings()};
    ScriptRunner small{w, ScriptRunnerSettings{.out = &sink, .err = &sink, .logLineLimit = 3}};
    for (int i = 0; i < 5; ++i)
        w.log().info("line " + std::to_string(i));
    EXPECT_EQ(small.runText("expect-log line 1").status, kScriptFailed);
    EXPECT_NE(sink.str().find("(2 older line(s) were dropped)"), std::string::npos) << sink.str();
    // The failed search above did not use up the lines that were kept, so the newest one is still
    // found.
    EXPECT_EQ(small.runText("expect-log line 4").status, kScriptPassed);
}

TEST_F(ScriptTest, TimeThatCannotPassIsAFailureNotAHang) {
    // At a time scale of 0 the wait would never gather its second, so it has to fail instead of
    // running frames for ever.
    EXPECT_EQ(runScript("call ScriptPanel.Pause\nwait 1").status, kScriptFailed);
    EXPECT_NE(err.str().find("game time is stopped (time scale 0)"), std::string::npos) << err.str();
    EXPECT_EQ(runScript("frames 2").status, kScriptPassed) << "frames still run while paused";

    // Time that stops on the way (the tenth frame of 1/60 s): the command ends there and says how
    // far it got.
    struct Stopped {
        const char* line;
        const char* message;
    };
    // Ten frames of 1/60 s make 0.166667 s: the tenth update sets the scale to 0, and the time of
    // that frame still counts.
    for (const Stopped& s : {Stopped{"wait 1", "game time stopped (time scale 0) after 0.166667 of 1 s"},
                             Stopped{"hold W 1", "after W was held for 0.166667 of 1 s"}}) {
        // The scripted pause above and the one in the previous round both leave the scale at 0, so
        // each round starts the clock again before arming the panel.
        world.time().setTimeScale(1.0f);
        err.str("");
        panel.pauseInFrames = 10;
        EXPECT_EQ(runScript(s.line).status, kScriptFailed) << s.line;
        EXPECT_NE(err.str().find(s.message), std::string::npos) << err.str();
        // One more frame, because a key is let go in the frame after the command that held it.
        EXPECT_EQ(runScript("frames 1").status, kScriptPassed);
        EXPECT_FALSE(world.input().getKey(Key::W)) << s.line << ": the key is let go";
    }

    world.time().setTimeScale(1.0f);
    const ScriptOutcome o = runScript("call ScriptPanel.Quit\nexpect-active Canvas/Menu true\nframes 1");
    EXPECT_EQ(o.status, kScriptFailed);
    EXPECT_EQ(o.line, 3) << "expectations still look at the state; frames do not run";
    EXPECT_NE(o.message.find("the game has quit"), std::string::npos);
}

TEST_F(ScriptTest, ACallNeedsAnActiveComponentOfTheType) {
    // Takes the panel out of use along with its object. The line is well formed and the type is
    // registered, so it passes the check and fails when it runs.
    menu.setActive(false);
    const ScriptOutcome o = runScript("call ScriptPanel.OnClick_Play");
    EXPECT_EQ(o.status, kScriptFailed);
    EXPECT_NE(o.message.find("no active, enabled ScriptPanel in the scene"), std::string::npos) << o.message;
    EXPECT_EQ(panel.plays, 0);
}

TEST_F(ScriptTest, PathsSkipAnObjectBeingRemovedThatSharesTheName) {
    Object& duplicate = world.createObject("Canvas");
    world.destroy(duplicate); // removed at the end of the frame; the live one comes first anyway
    Object& late = world.createObject("Late");
    // Made first and then destroyed, but still in the tree until the frame ends. The live Panel
    // comes second and is inactive, so expecting false holds if the lookup steps over the first
    // one, whose flag was never turned off.
    Object& stale = world.createObject("Panel", &late);
    world.createObject("Panel", &late).setActive(false);
    world.destroy(stale);
    EXPECT_EQ(runScript("expect-active Late/Panel false\nexpect-active Canvas/Menu/Play true").status,
              kScriptPassed)
        << err.str();
}

TEST_F(ScriptTest, DumpShowsTheTreeWithFlagsTypesAndTexts) {
    // Disables the component and not the object: the dump below still shows Play as [active] and
    // marks just its Button.
    play.getComponent<Button>()->setEnabled(false);
    EXPECT_EQ(runScript("dump Canvas/Menu").status, kScriptPassed) << err.str();
    // The object asked for is printed without indent and by its own name, its children two spaces
    // in. The quotes around the text make its trailing space visible.
    EXPECT_EQ(out.str(), "Menu [active] engine::RectTransform, ScriptPanel\n"
                         "  Play [active] engine::RectTransform, engine::Image, engine::Button (disabled)\n"
                         "  Title [active] engine::RectTransform, engine::Text \"Level 01 \"\n");
    // Without a path the tree starts at the roots, so Popups stands two spaces in and Exit Popup
    // four. The flag in brackets is the object's own: Exit Popup reads [active] although its
    // parent is off.
    EXPECT_EQ(runScript("dump").status, kScriptPassed);
    EXPECT_NE(
        out.str().find("  Popups [inactive] engine::RectTransform\n"
                       "    Exit Popup [active] engine::RectTransform, engine::Image, engine::Button\n"),
        std::string::npos)
        << out.str();
}

TEST_F(ScriptTest, GamesAddTheirOwnCommands) {
    // A command is given as two functions. The first runs it; the second looks at the arguments
    // before the script starts and returns an empty text to accept them, or the message to refuse
    // them with.
    runner.addCommand(
        "expect-plays",
        [this](ScriptContext& ctx, std::string_view args) {
            EXPECT_EQ(&ctx.world(), &world);
            // The dereference relies on the check below, which has already refused arguments that
            // are not an integer.
            const long long n = *script::parseInteger(args);
            if (panel.plays == n)
                return CommandResult::ok();
            return CommandResult::fail("expected " + std::to_string(n) + " plays, saw " +
                                       std::to_string(panel.plays) + " (line " + std::to_string(ctx.line()) +
                                       ")");
        },
        [](std::string_view args) -> std::string {
            return script::parseInteger(args) ? "" : "usage: expect-plays N";
        });
    EXPECT_TRUE(runner.hasCommand("expect-plays"));
    EXPECT_EQ(runScript("click Canvas/Menu/Play\nexpect-plays 1").status, kScriptPassed) << err.str();
    const ScriptOutcome failed = runScript("\nexpect-plays 3");
    EXPECT_EQ(failed.status, kScriptFailed);
    EXPECT_NE(failed.message.find("expected 3 plays, saw 1 (line 2)"), std::string::npos) << failed.message;
    EXPECT_EQ(runScript("expect-plays three").status, kScriptError);

    // A command's own error ends the run as a script error.
    runner.addCommand("screenshot", [](ScriptContext&, std::string_view) {
        return CommandResult::error("screenshot needs the window");
    });
    const ScriptOutcome e = runScript("screenshot a.png");
    EXPECT_EQ(e.status, kScriptError);
    EXPECT_EQ(e.message, "test.script:1: screenshot needs the window");
}

TEST_F(ScriptTest, AScriptFileThatCannotBeReadIsAScriptError) {
    const ScriptOutcome o = runner.runFile("/nonexistent/boot.script");
    EXPECT_EQ(o.status, kScriptError);
    EXPECT_NE(o.message.find("cannot read the script /nonexistent/boot.script"), std::string::npos)
        << o.message;
}

TEST(ScriptArgs, WordsAndTexts) {
    // takeWord cuts the word off the front of the view it is given, so repeated calls walk through
    // the text. An empty pair of quotes is a word of no length, while nullopt here means that
    // nothing is left.
    std::string_view args = R"(  Canvas/Menu "Exit Popup" "" tail  )";
    EXPECT_EQ(script::takeWord(args), "Canvas/Menu");
    EXPECT_EQ(script::takeWord(args), "Exit Popup");
    EXPECT_EQ(script::takeWord(args), "");
    EXPECT_EQ(script::takeWord(args), "tail");
    EXPECT_EQ(script::takeWord(args), std::nullopt);

    std::string error;
    // nullopt also stands for bad quoting, so the error text is what tells an unclosed quote from
    // the end of the line.
    std::string_view open = "\"Exit Popup";
    EXPECT_EQ(script::takeWord(open, &error), std::nullopt);
    EXPECT_EQ(error, "a quote is not closed");
    // A letter right after the closing quote is refused rather than joined to the word.
    std::string_view glued = "\"a\"b";
    EXPECT_EQ(script::takeWord(glued, &error), std::nullopt);

    // Outer spaces are dropped, and one pair of quotes is dropped when it encloses the whole text.
    // The text "a" and "b" begins and ends with a quote, but those belong to two pairs, so it is
    // kept as it is; a single quote is no pair and stays too.
    const struct {
        const char* in;
        const char* out;
    } texts[] = {
        {"Level 01", "Level 01"},
        {"\"Level 01 \"", "Level 01 "},
        {"  spaced  ", "spaced"},
        {"\"a\" and \"b\"", "\"a\" and \"b\""},
        {"\"\"", ""},
        {"\"", "\""},
    };
    for (const auto& t : texts)
        EXPECT_EQ(script::restText(t.in), t.out) << t.in;

    EXPECT_EQ(script::parseInteger("12"), 12);
    // The whole text has to be the number: no leading space, no tail and no fraction. The last one
    // has 20 digits and is past the 64-bit range.
    for (const char* bad : {"", "1.5", "12x", " 1", "99999999999999999999"})
        EXPECT_EQ(script::parseInteger(bad), std::nullopt) << bad;
    // Tab and newline get their short escapes and the other control bytes are written in hex. The
    // bytes C3 AB form one UTF-8 character and pass unchanged.
    EXPECT_EQ(script::quote("Zo\xC3\xAB\ta\nb\x1b[2J\x7f"), "\"Zo\xC3\xAB\\ta\\nb\\x1b[2J\\x7f\"")
        << "control bytes are escaped, UTF-8 kept";
    EXPECT_EQ(script::parseNumber("0.25"), 0.25);
    // nan and inf are refused although common number parsers accept them, and 1e999 is too large
    // for a double.
    for (const char* bad : {"", "nan", "inf", "1e999", "0.5s"})
        EXPECT_EQ(script::parseNumber(bad), std::nullopt) << bad;
}
