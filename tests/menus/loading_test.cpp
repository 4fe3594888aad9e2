// The loading routine of the splash and of the main menu.
#include <gtest/gtest.h>

#include "content/game/menu_widgets.h"
#include "menu_fixture.h"
#include "menus/scene_loading.h"
#include "menus/splash_menu_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"

using namespace menutest;

// Checks how a scene load is shown and timed, from the percentage text to the moment the new scene
// takes over. The splash is tested alone in a small world built by SplashLoading, the main menu in
// the whole authored game. In both, a TextRecorder notes the percentage once per frame, so the
// list it fills gives the text shown and also the number of frames the load took. The splash sets
// the time scale to 1 and can wait a delay in game time, while the menu's load must work with time
// standing still and leave it so.
TEST(LoadingPercent, ShowsWholeNumbersOnly) {
    struct Case {
        float progress;
        const char* text;
    };
    // Fractions are cut off, not rounded: 0.456 gives 45 and 0.999 gives 99. The 0.9 case is
    // delicate, because the nearest float lies just below 0.9 and its product with 100 in double
    // precision would be cut to 89.
    for (const Case& c : {Case{0.0f, "0%"}, Case{0.456f, "45%"}, Case{0.3f, "30%"}, Case{0.6f, "60%"},
                          Case{0.9f, "90%"}, Case{0.999f, "99%"}, Case{1.0f, "100%"}})
        EXPECT_EQ(LoadingPercentText(c.progress), c.text) << c.progress;
}

namespace {

// Records a text after the frame's routines have run, before the scene loader may replace
// the scene at the end of the frame.
class TextRecorder : public engine::Component {
public:
    // The vector is only borrowed and must stay alive for as long as frames run with this
    // component in the scene.
    TextRecorder(engine::Ref<engine::Text> text, std::vector<std::string>& seen)
        : m_text(text), m_seen(&seen) {}
    // Adds an entry each frame even if the text has not changed, so a repeated or missing frame
    // shows up in the list. A text that has been destroyed adds nothing.
    void lateUpdate() override {
        if (engine::Text* t = m_text.get())
            m_seen->push_back(t->text());
    }

private:
    engine::Ref<engine::Text> m_text;
    std::vector<std::string>* m_seen;
};

// A splash alone in its scene, loading an empty scene "Target".
class SplashLoading : public ::testing::Test {
protected:
    // Declared before the runner, which is initialised from it.
    engine::World world{quiet()};
    engine::HeadlessRunner run{world, 1.0f / 60.0f};
    LoadingPanel panel;
    std::vector<std::string> seen;

    static engine::WorldSettings quiet() {
        engine::WorldSettings s;
        s.folders = engine::AppFolders::under("/nonexistent-menus-test");
        s.logEcho = false;
        s.logCapture = true;
        return s;
    }

    // Loads the start scene at once but runs no frame. The builder stores the panel in the
    // fixture, so the tests can read its widgets as soon as this returns.
    void startSplash(float delay) {
        world.scenes().registerScene("Target", [](engine::World& w) { w.createObject("Target object"); });
        world.scenes().registerScene("Start", [this, delay](engine::World& w) {
            engine::World::BuildScope scope(w);
            engine::Object& canvas = engine::createCanvas(w);
            panel = content::addLoadingPanel(canvas, engine::Color::black());
            auto& splash = w.createObject("Splash").addComponent<SplashMenuManager>();
            splash.delayInLoading = delay;
            splash.menuLevelName = "Target";
            splash.loadingMenu = panel.loadingMenu;
            splash.loadingSlider = panel.loadingSlider;
            splash.loadingProgressText = panel.loadingProgressText;
            w.createObject("Recorder").addComponent<TextRecorder>(panel.loadingProgressText, seen);
        });
        ASSERT_TRUE(world.scenes().loadNow("Start"));
    }

    // Gives up after 600 frames, ten seconds at this step, without reporting it; the expectations
    // that follow have to catch a load that never ends.
    void runUntilLoaded() {
        run.until([&] { return world.scenes().activeSceneName() == "Target"; }, 600);
    }
};

} // namespace

// Time is stopped beforehand so that the splash can be seen to start it.
TEST_F(SplashLoading, WithNoDelayShowsZeroForOneFrameBeforeLoading) {
    world.time().setTimeScale(0.0f);
    startSplash(0.0f);
    EXPECT_EQ(world.time().timeScale(), 1.0f) << "the splash starts the game's time";
    ASSERT_TRUE(panel.loadingMenu->activeSelf());
    EXPECT_EQ(panel.loadingProgressText->text(), "0%");
    EXPECT_EQ(panel.loadingSlider->value(), 0.0f);
    EXPECT_FALSE(world.scenes().loading()) << "the load waits for the next frame";

    run.frames(1);
    EXPECT_TRUE(world.scenes().loading());
    // The load starts at 0, then three frames of loading give 0.3, 0.6 and 0.9; the frame
    // that sees 0.9 fills the bar and the scene replaces the splash at its end.
    runUntilLoaded();
    EXPECT_EQ(seen, (std::vector<std::string>{"0%", "30%", "60%", "100%"}));
    EXPECT_EQ(world.scenes().activeSceneName(), "Target");
    EXPECT_NE(world.find("Target object"), nullptr);
}

// At 1/60 second per frame the delay ends on frame 30. After 0.45 seconds, 27 frames, nothing may
// have started.
TEST_F(SplashLoading, WaitsItsDelayInGameTime) {
    startSplash(0.5f);
    run.gameSeconds(0.45);
    EXPECT_FALSE(world.scenes().loading());
    EXPECT_EQ(panel.loadingProgressText->text(), "0%");
    ASSERT_TRUE(run.until([&] { return world.scenes().loading(); }, 60));
    // The sum of thirty steps may fall a hair short of 0.5, hence the tolerance. The upper bound
    // allows less than one frame of lateness.
    EXPECT_GE(world.time().time() + engine::kTimeTolerance, 0.5);
    EXPECT_LT(world.time().time(), 0.5 + 1.0 / 60.0);
    runUntilLoaded();
    EXPECT_EQ(world.scenes().activeSceneName(), "Target");
}

// With five loading frames the steps are 18 percent apart. No "90%" appears, because the frame
// that reaches 0.9 shows the full bar instead.
TEST_F(SplashLoading, SlowLoadsShowTruncatedPercentages) {
    world.scenes().loadFrames = 5;
    startSplash(0.0f);
    runUntilLoaded();
    // 0.9 x k / 5 for k = 1 to 4, then 0.9.
    EXPECT_EQ(seen, (std::vector<std::string>{"0%", "18%", "36%", "54%", "72%", "100%"}));
}

namespace {
class MenuLoading : public GameTest {};
} // namespace

// The menu loads its own scene again, so the scene name alone cannot prove a change; the dead
// reference to the old text does.
TEST_F(MenuLoading, TheMainMenuLoadsFromItsPanelWithoutTouchingTheTimeScale) {
    launch();
    MainMenuManager& menu = nav();
    engine::Text& percent = get<engine::Text>("Canvas/LoadingMenu/LoadingProgressText");
    // A frozen game (a level's end screen) still changes scene: the routine waits frames,
    // not game time, and leaves the time scale alone.
    world().time().setTimeScale(0.0f);
    std::vector<std::string> seen;
    engine::Ref<engine::Text> watched(percent);
    // Placed on the old canvas, the recorder goes away with it and adds nothing from the new
    // scene.
    at("Canvas").addComponent<TextRecorder>(watched, seen);
    menu.LoadLevel(kMenuScene);
    EXPECT_TRUE(shown("Canvas/LoadingMenu"));
    EXPECT_EQ(percent.text(), "0%");
    // The loop runs only while a load is in progress, so LoadLevel must have started it before
    // returning; otherwise the list would stay empty.
    for (int i = 0; i < 20 && world().scenes().loading(); ++i)
        run().frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"0%", "30%", "60%", "100%"}));
    EXPECT_FALSE(watched) << "the old scene is gone";
    EXPECT_EQ(world().scenes().activeSceneName(), kMenuScene);
    EXPECT_EQ(world().time().timeScale(), 0.0f);
}

// A failed request must leave the menu usable: the panel is hidden again, no load is pending and a
// button still leads to the next screen.
TEST_F(MenuLoading, AnUnknownSceneIsReportedAndTheMenuStays) {
    launch();
    world().log().clearLines();
    nav().LoadLevel("Nowhere");
    run().frames(3);
    EXPECT_TRUE(world().log().contains("Scene \"Nowhere\" cannot be loaded"));
    EXPECT_FALSE(shown("Canvas/LoadingMenu")) << "the panel must not cover the menu for good";
    EXPECT_EQ(world().scenes().activeSceneName(), kMenuScene);
    EXPECT_FALSE(world().scenes().loading());
    press(kStart + "/MapSelectionButton");
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAP_SELECTION);
}
