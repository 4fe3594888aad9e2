// The level strip: opening on the reached level, captions, locks, typing, scrolling, play.
#include <gtest/gtest.h>

#include "content/game/game_assets.h"
#include "menu_fixture.h"
#include "meta/analytics_reporter.h"
#include "meta/audio_manager.h"
#include "platform/kits/analytics.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_system.h"

using namespace menutest;

namespace {

// Drives the level strip the way a player does, by pressing the authored buttons, and checks what
// the screen, the game constants, the save and the analytics service hold afterwards. Where a
// fixture test needs a particular record it writes the save before launch(), because the game
// takes its record from there, and then walks from the start menu through map selection with
// open(). Map and level ids count from zero in the code, while object names, captions and the
// reported level count from one. Two plain tests check the scroll and caption helpers without a
// world.
class LevelSelection : public GameTest {
protected:
    /// From the start menu through map selection, choosing map `map` (which must be open).
    void open(int map = 0) {
        press(kStart + "/MapSelectionButton");
        // The carousel opens on the stored map, which is the first one in these saves, so one
        // press per index reaches the wanted map. After another map has been chosen, the same
        // count would end elsewhere.
        for (int i = 0; i < map; ++i)
            press(kMaps + "/NextButton");
        press(kMaps + "/SelectButton");
        // A fatal assertion leaves only this helper. If the map was locked and its select button
        // hidden, the failure is recorded here, but the calling test still goes on.
        ASSERT_EQ(nav().GetCurrentMenuName(), MenuNames::LEVEL_SELECTION);
    }
    // Turns a zero-based id into the one-based object name, so id 7 gives a path ending in Level8.
    std::string button(int id) { return kLevels + "/LevelScroll/Content/Level" + std::to_string(id + 1); }
    // Shared pointers compare by identity, so equality with sprite() means the frame holds the
    // same sprite object as the service, not merely one that looks alike.
    std::shared_ptr<const engine::Sprite> frameOf(int id) {
        return get<engine::Image>(button(id) + "/Frame").sprite();
    }
    std::shared_ptr<const engine::Sprite> sprite(const std::string& name) {
        return world().service<engine::Sprites>().find(name);
    }
    std::string objective(int map, int level) {
        return content::levelObjectives()[static_cast<std::size_t>(map)]
            .objectives[static_cast<std::size_t>(level)];
    }
};

} // namespace

// The expected values are level / count below the middle and (level + 1) / count from the middle
// on. Level 4 of 10 gives 0.4 but level 5 gives 0.6, and with an odd count the middle level
// already belongs to the upper half: level 2 of 5 gives 3 / 5 = 0.6. An empty strip must give 0
// rather than divide by zero.
TEST(LevelScrollTarget, SnapsPastTheMiddle) {
    struct Case {
        int level;
        int count;
        float target;
    };
    for (const Case& c : {Case{0, 10, 0.0f}, Case{4, 10, 0.4f}, Case{5, 10, 0.6f}, Case{9, 10, 1.0f},
                          Case{1, 5, 0.2f}, Case{2, 5, 0.6f}, Case{0, 0, 0.0f}})
        EXPECT_FLOAT_EQ(LevelScrollTarget(c.level, c.count), c.target) << c.level << " of " << c.count;
}

// The argument is the zero-based index, so 8 is the last caption that needs a padding zero and 9
// is the first with two digits of its own.
TEST(LevelCaption, NumbersFromOneWithTwoDigits) {
    EXPECT_EQ(LevelCaption(0), "Level 01");
    EXPECT_EQ(LevelCaption(8), "Level 09");
    EXPECT_EQ(LevelCaption(9), "Level 10");
    EXPECT_EQ(LevelCaption(10), "Level 11");
}

// The map's levelCompleted counter is used directly as the index of the level to open on: 3
// selects the fourth level.
TEST_F(LevelSelection, OpensOnTheLevelTheMapHasReached) {
    writeSave([](PlayerData& d) { (*d.maps)[0].levelCompleted = 3; });
    launch();
    // Taken before the screen opens, so that the later check counts only the sound started by
    // opening it.
    const std::size_t typing = plays(content::clip::kTyping);
    open();
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 3);
    EXPECT_EQ(GameConstants::currentlySelectedLevelDescription, objective(0, 3));
    EXPECT_EQ(get<engine::Image>(kLevels + "/LevelImage").sprite(), sprite(content::sprite::level(0, 3)));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frameOf(i), sprite(i == 3 ? content::sprite::kFrameSelected : content::sprite::kFrame))
            << i;
    EXPECT_TRUE(shown(kLevels + "/PlayButton"));
    EXPECT_FALSE(shown(kLevels + "/LockedButton"));
    EXPECT_EQ(plays(content::clip::kTyping), typing + 1) << "the typing sound plays once";

    // The objective is typed out over a second.
    engine::Text& description = get<engine::Text>(kLevels + "/LevelDescription");
    run().gameSeconds(0.5);
    EXPECT_LT(description.text().size(), objective(0, 3).size());
    EXPECT_FALSE(description.text().empty());
    // Together with the first half second this makes 1.1 seconds, a little past the end of the
    // typing.
    run().gameSeconds(0.6);
    EXPECT_EQ(description.text(), objective(0, 3));
}

TEST_F(LevelSelection, ScrollsTheReachedLevelIntoView) {
    for (int reached : {4, 5}) {
        writeSave([&](PlayerData& d) { (*d.maps)[0].levelCompleted = reached; });
        // Each round needs a fresh world so that the launch reads the save just written instead of
        // carrying on with the previous round's record.
        newWorld();
        launch();
        open();
        // The position is read only after a second of game time, when the strip has come to rest;
        // the tolerance allows for what the movement leaves over.
        run().gameSeconds(1.05);
        EXPECT_NEAR(get<engine::ScrollRect>(kLevels + "/LevelScroll").horizontalNormalizedPosition(),
                    reached == 4 ? 0.4f : 0.6f, 1e-3f)
            << reached;
    }
}

// The save opens the second map but leaves its levels at their defaults, where the first is open
// and the second locked. That gives one strip without locks and one with them.
TEST_F(LevelSelection, CaptionsAndLocksFollowTheRecord) {
    writeSave([](PlayerData& d) { (*d.maps)[1].isLocked = false; });
    launch();
    open(0);
    EXPECT_EQ(text(button(0) + "/Caption"), "Level 01");
    EXPECT_EQ(text(button(8) + "/Caption"), "Level 09");
    EXPECT_EQ(text(button(9) + "/Caption"), "Level 10");
    EXPECT_FALSE(shown(button(9) + "/Lock"));

    // open() starts at the start menu, so the second map is reached by going back one screen and
    // pressing on from there.
    nav().OnClick_HandleBackMenu();
    press(kMaps + "/NextButton");
    press(kMaps + "/SelectButton");
    EXPECT_EQ(text(button(0) + "/Caption"), "Level 01");
    EXPECT_EQ(text(button(1) + "/Caption"), "Locked");
    EXPECT_TRUE(shown(button(1) + "/Lock"));
    EXPECT_TRUE(shown(kLevels + "/PlayButton"));

    // A locked level offers the locked marker instead of the play button.
    press(button(1));
    // Pressing a locked level still selects it: the constants, the objective and the frame all
    // move to it, and only the play button is withheld.
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 1);
    EXPECT_EQ(GameConstants::currentlySelectedLevelDescription, objective(1, 1));
    EXPECT_FALSE(shown(kLevels + "/PlayButton"));
    EXPECT_TRUE(shown(kLevels + "/LockedButton"));
    EXPECT_EQ(frameOf(1), sprite(content::sprite::kFrameSelected));
    EXPECT_EQ(frameOf(0), sprite(content::sprite::kFrame));
    press(button(0));
    EXPECT_TRUE(shown(kLevels + "/PlayButton"));
    EXPECT_FALSE(shown(kLevels + "/LockedButton"));
}

// Every level of the first map is locked in the save and then the second map is opened. The first
// map's levels must open all the same, so the unlocking cannot depend on which map was chosen.
TEST_F(LevelSelection, TheFirstMapsLevelsOpenWheneverTheScreenOpens) {
    writeSave([](PlayerData& d) {
        (*d.maps)[1].isLocked = false;
        for (Level& l : *(*d.maps)[0].routes)
            l.isLocked = true;
    });
    launch();
    open(1);
    for (const Level& l : *(*record().maps)[0].routes)
        EXPECT_FALSE(l.isLocked);
    EXPECT_TRUE((*(*record().maps)[1].routes)[1].isLocked) << "other maps keep their locks";
    // Choosing the map has already saved the record, yet the file still has the lock, so the
    // unlocking comes after that save and lives only in memory for now.
    EXPECT_TRUE((*readSave().maps)[0].routes->at(5).isLocked) << "written only by the next save";
}

// Follows one press of the play button in two stages: the request and its report at once, then the
// change of scene and music some seconds later.
TEST_F(LevelSelection, PlayRequestsTheMapsSceneAndReportsTheLevel) {
    writeSave([](PlayerData& d) { (*d.maps)[0].levelCompleted = 3; });
    launch();
    open();
    world().log().clearLines();
    press(kLevels + "/PlayButton");
    EXPECT_TRUE(world().scenes().loading());
    {
        const auto& events = world().service<engine::AnalyticsService>().events();
        ASSERT_EQ(events.size(), 1u);
        // The name is compared exactly, including the space at its end. The index is sent as text
        // counted from one, so level 3 is reported as "4".
        EXPECT_EQ(events[0].name, "v2.2 level_select ");
        EXPECT_EQ(events[0].params, (engine::AnalyticsParams{{"level_index", "4"}}));
        EXPECT_EQ(plays(content::clip::kLevelMusic), 0u) << "no level music over the main menu";
    }

    // The level scene starts its own music once it is there; the menu's stops.
    run().gameSeconds(3.5);
    EXPECT_EQ(world().scenes().activeSceneName(), content::levelSceneNames()[0]);
    EXPECT_EQ(plays(content::clip::kLevelMusic), 1u);
    EXPECT_FALSE(mixer().recordsOf(content::clip::kMenuMusic).back().playing());
}

// The two maps get different counters, 5 and 2, so reading the first map's progress by mistake
// would select the wrong level.
TEST_F(LevelSelection, AMapOtherThanTheFirstOpensOnItsOwnProgressAndScene) {
    writeSave([](PlayerData& d) {
        (*d.maps)[0].levelCompleted = 5;
        Map& plains = (*d.maps)[1];
        plains.isLocked = false;
        plains.levelCompleted = 2;
        // Levels 0 to 2 are opened to match the counter. Level 3 stays locked, and the selected
        // level 2 can be played.
        for (int i = 0; i <= 2; ++i)
            (*plains.routes)[static_cast<std::size_t>(i)].isLocked = false;
    });
    launch();
    open(1);
    EXPECT_EQ(GameConstants::currentlySelectedMap, 1);
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 2) << "the second map's own counter";
    EXPECT_EQ(GameConstants::currentlySelectedLevelDescription, objective(1, 2));
    EXPECT_EQ(frameOf(2), sprite(content::sprite::kFrameSelected));
    EXPECT_EQ(text(button(3) + "/Caption"), "Locked");
    EXPECT_TRUE(shown(kLevels + "/PlayButton"));

    world().log().clearLines();
    press(kLevels + "/PlayButton");
    const auto& events = world().service<engine::AnalyticsService>().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params, (engine::AnalyticsParams{{"level_index", "3"}}));
    // A load with the default settings finishes in fewer frames than this, as the loading tests
    // show.
    run().frames(10);
    EXPECT_EQ(world().scenes().activeSceneName(), content::levelSceneNames()[1]) << "the second map's scene";
}

// Positions are compared in the scroll rectangle's own space, so the result does not depend on
// where the canvas lies or how it is scaled.
TEST_F(LevelSelection, SnapToBringsTheButtonToWhereTheContentHangs) {
    launch();
    open();
    auto& screen = get<LevelSelectionMenuManager>(kLevels);
    engine::RectTransform& content = *screen.contentPanel;
    engine::RectTransform& target = get<engine::RectTransform>(button(7));
    // World positions are meaningful only once the layout has run, so it runs before the first
    // measurement and again after the snap.
    world().service<engine::UiSystem>().layout();
    const engine::Transform& space = screen.scrollRect->transform();
    const engine::Vec3 contentBefore = space.inverseTransformPoint(content.transform().position());
    const engine::Vec3 targetBefore = space.inverseTransformPoint(target.transform().position());
    ASSERT_GT(targetBefore.x - contentBefore.x, 100.0f) << "the eighth button lies well right of the pivot";

    screen.SnapTo(target);
    world().service<engine::UiSystem>().layout();
    const engine::Vec2 anchored = content.anchoredPosition();
    // The content's new anchored position is its old place minus the button's. With the content at
    // 0 and the button at 700, it would become -700.
    EXPECT_NEAR(anchored.x, contentBefore.x - targetBefore.x, 0.01f);
    EXPECT_NEAR(anchored.y, contentBefore.y - targetBefore.y, 0.01f);
    // The strip moved left by the button's offset from the content's pivot.
    const engine::Vec3 targetAfter = space.inverseTransformPoint(target.transform().position());
    const engine::Vec3 contentAfter = space.inverseTransformPoint(content.transform().position());
    EXPECT_NEAR(targetAfter.x - contentAfter.x, targetBefore.x - contentBefore.x, 0.01f)
        << "the buttons keep their places on the strip";
    EXPECT_LT(contentAfter.x, contentBefore.x);
}

// Both helpers are reached through static instances that may be gone, and the load must not depend
// on either.
TEST_F(LevelSelection, PlayingWithoutAudioManagerOrReporterStillLoads) {
    launch();
    open();
    world().destroy(AudioManager::instance->object());
    world().destroy(AnalyticsReporter::instance->object());
    // Destroyed objects are gone only after a frame has run, and the instance references read as
    // empty from then on.
    run().frames(1);
    ASSERT_FALSE(AudioManager::instance);
    ASSERT_FALSE(AnalyticsReporter::instance);
    const std::size_t clicks = plays(content::clip::kClick);
    world().log().clearLines();
    press(kLevels + "/PlayButton");
    EXPECT_TRUE(world().scenes().loading());
    EXPECT_TRUE(world().service<engine::AnalyticsService>().events().empty());
    // The click comes from the audio manager, so without one the press is silent. The log must not
    // complain about it either.
    EXPECT_EQ(plays(content::clip::kClick), clicks);
    for (const engine::LogLine& line : world().log().lines())
        EXPECT_EQ(line.text.find("AudioManager"), std::string::npos) << line.text;
}
