/*
 * Steps tweens through the fixture's world and compares widget state with values worked out from
 * the time elapsed. Each test builds a widget, hands it to a tween function with an end value and
 * a duration in seconds, then calls run.frames(), which moves the tween on. Frames last 1/60 s
 * unless a test sets another length, so 0.4 s is 24 frames.
 */
#include <cmath>

#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

class UiTweens : public UiTest {};

std::size_t count(const std::string& s, const std::string& part) {
    std::size_t n = 0;
    for (auto at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(UiTweens, TypedTextShowsLettersAtAnEvenRateAndMarkupWhole) {
    Text& description = createUiObject(canvas, "levelDescriptionText").addComponent<Text>();
    description.setText("an old objective");
    const std::string objective = "Harvest <color=yellow>the wheat</color> field";
    const std::string plain = richTextPlain(objective);
    const std::size_t letters = plain.size();
    ASSERT_EQ(letters, 23u);
    bool done = false;
    tweenText(description, objective, 1.0f).onComplete([&] { done = true; });
    // Twenty frames of 0.05 s fill the one second. After the first, floor(0.05 * 23) = 1 letter is
    // due.
    run.setFrameSeconds(0.05f);
    run.frames(1);
    EXPECT_EQ(description.text(), "H") << "the old text is gone";
    for (int frame = 2; frame <= 20; ++frame) {
        run.frames(1);
        const std::string& shown = description.text();
        const auto expected =
            static_cast<std::size_t>(std::floor(frame * 0.05 * static_cast<double>(letters)));
        EXPECT_EQ(richTextLetterCount(shown), expected) << frame;
        EXPECT_EQ(richTextPlain(shown), plain.substr(0, expected)) << shown;
        // A tag cut in half, or an opening tag without its partner, would upset these two sums:
        // with one whole pair shown, "<" occurs twice and "</color>" once.
        EXPECT_EQ(count(shown, "<color=yellow>"), count(shown, "</color>")) << shown;
        EXPECT_EQ(count(shown, "<"), 2 * count(shown, "</color>")) << "no tag in pieces: " << shown;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(description.text(), objective);
}

TEST_F(UiTweens, TypingStopsWhenTheTextIsRemoved) {
    Object& o = createUiObject(canvas, "typing");
    Text& t = o.addComponent<Text>();
    Tween typing = tweenText(t, "Hello there", 1.0f);
    run.frames(10);
    world.destroy(o);
    run.frames(1);
    EXPECT_FALSE(typing.isActive());
    // Runs past the end of the one-second tween, so that a tween still writing to the destroyed
    // text would get the chance to do it.
    run.frames(60);
}

TEST_F(UiTweens, TheSwitchHandleMovesInUnscaledTimeWhilePaused) {
    Object& handle = panel(canvas, "uiHandleRectTransform", {-20, 0}, {30, 30});
    RectTransform& r = *handle.getComponent<RectTransform>();
    Image& background = *panel(canvas, "Background", {0, 0}, {80, 40}).getComponent<Image>();
    world.time().setTimeScale(0.0f);
    bool moved = false;
    tweenAnchoredMove(r, {20, 0}, 0.4f).setEase(Ease::InOutBack).setUnscaled().onComplete([&] {
        moved = true;
    });
    tweenColor(background, Color{0, 1, 0, 1}, 0.4f).setUnscaled();
    // Runs on scaled time, unlike the two tweens above, so at a time scale of 0 it waits at its
    // start while they finish.
    Tween frozen = tweenFade(background, 0.0f, 0.4f);
    run.frames(12);
    EXPECT_NEAR(r.anchoredPosition().x, 0.0f, 2.0f) << "half way, give or take the curve";
    run.frames(12);
    EXPECT_TRUE(moved);
    EXPECT_EQ(r.anchoredPosition(), Vec2(20, 0));
    EXPECT_NEAR(handle.getComponent<RectTransform>()->screenRect().center().x, 660.0f, 1e-3f);
    EXPECT_EQ(background.color().g, 1.0f);
    EXPECT_TRUE(frozen.isActive()) << "the scaled fade waits for time to run";
    world.time().setTimeScale(1.0f);
    // The fade still has its whole 0.4 s to go: 24 frames, with 6 to spare.
    run.frames(30);
    EXPECT_EQ(background.color().a, 0.0f);
}

TEST_F(UiTweens, TheLevelStripScrollsToItsPositionInOneSecond) {
    Object& view = panel(canvas, "levelScrollRect", {0, 0}, {500, 100});
    Object& content = createUiObject(view, "contentPanel",
                                     RectSpec{.anchorMin = {0, 0.5f},
                                              .anchorMax = {0, 0.5f},
                                              .pivot = {0, 0.5f},
                                              .anchoredPosition = {0, 0},
                                              .sizeDelta = {1500, 100}});
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.setContent(content.getComponent<RectTransform>());
    tweenHorizontalScroll(scroll, 0.4f, 1.0f);
    run.frames(30);
    const float halfWay = scroll.horizontalNormalizedPosition();
    EXPECT_GT(halfWay, 0.0f);
    EXPECT_LT(halfWay, 0.4f);
    // Frame 61 is one more than a second needs, which leaves room for rounding in the summed frame
    // times.
    run.frames(31);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.4f, 1e-5f);
    // The content can travel 1500 - 500 = 1000 pixels, so position 0.4 puts it at -400.
    EXPECT_NEAR(content.getComponent<RectTransform>()->anchoredPosition().x, -400.0f, 1e-3f);
}

TEST_F(UiTweens, SizeTweensReachTheirEnd) {
    RectTransform& r = *panel(canvas, "item", {0, 0}, {10, 10}).getComponent<RectTransform>();
    tweenSizeDelta(r, {50, 20}, 0.5f);
    run.frames(31);
    EXPECT_EQ(r.sizeDelta(), Vec2(50, 20));
}
