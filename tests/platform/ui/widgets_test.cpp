/*
 * Builds toggles, sliders and scroll views on the fixture's canvas, works them by setter or by
 * pointer, and checks their values, the parts attached to them and the changes they report. Where
 * reports matter, a listener on onValueChanged collects them in a vector named seen, whose length
 * shows whether a call that changed nothing stayed silent. The clicked widgets sit at the screen's
 * centre, so a pointer offset from the centre is also a place on the widget.
 */
#include <cmath>

#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

class Widgets : public UiTest {};

} // namespace

TEST_F(Widgets, AToggleFlipsOnClickAndReportsChanges) {
    Object& o = panel(canvas, "bgmToggle", {0, 0}, {60, 30});
    auto& toggle = o.addComponent<Toggle>();
    Object& check = panel(o, "Checkmark", {0, 0}, {20, 20});
    toggle.setGraphic(check.getComponent<Image>());
    std::vector<bool> seen;
    toggle.onValueChanged.add([&](bool on) { seen.push_back(on); });

    EXPECT_TRUE(toggle.isOn());
    click(fromCentre(0, 0));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(check.getComponent<Image>()->drawColor().a, 0.0f) << "the check mark hides";
    click(fromCentre(0, 0));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    // The silent setter turns the toggle off, so the setIsOn(false) after it changes nothing and
    // must add no report. Without this line that call would be a real change.
    toggle.setIsOnWithoutNotify(false);
    toggle.setIsOn(false);
    EXPECT_EQ(seen.size(), 2u) << "no change, no report";
    toggle.setIsOn(true);
    EXPECT_EQ(seen.size(), 3u);

    toggle.setInteractable(false);
    click(fromCentre(0, 0));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Widgets, ASliderKeepsItsValueInRange) {
    Object& o = panel(canvas, "gameVolumeSlider", {0, 0}, {200, 20});
    auto& slider = o.addComponent<Slider>();
    std::vector<float> seen;
    slider.onValueChanged.add([&](float v) { seen.push_back(v); });
    slider.setMaxValue(10.0f);

    struct Case {
        float in;
        float out;
    };
    for (const Case& c : {Case{5.0f, 5.0f}, Case{-3.0f, 0.0f}, Case{12.0f, 10.0f}, Case{INFINITY, 10.0f},
                          Case{-INFINITY, 0.0f}}) {
        slider.setValue(c.in);
        EXPECT_EQ(slider.value(), c.out) << c.in;
    }
    // Five calls give four reports: 12 and INFINITY both clamp to 10, so the second of them is no
    // change.
    EXPECT_EQ(seen, (std::vector<float>{5.0f, 0.0f, 10.0f, 0.0f}));

    world.log().clearLines();
    // An infinite value was clamped to an end above, but NaN and an infinite bound are refused:
    // the value and both limits stay as they were.
    slider.setValue(std::nanf(""));
    slider.setMinValue(std::nanf(""));
    slider.setMaxValue(INFINITY);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(slider.minValue(), 0.0f);
    EXPECT_EQ(slider.maxValue(), 10.0f);
    EXPECT_TRUE(world.log().contains("refused"));

    slider.setWholeNumbers(true);
    slider.setValue(3.6f);
    EXPECT_EQ(slider.value(), 4.0f);
    slider.setMaxValue(2.0f);
    EXPECT_EQ(slider.value(), 2.0f) << "a smaller range pulls the value in";
    EXPECT_EQ(seen.back(), 2.0f);
    // The slider now stands at 1 in a range of 0 to 2, hence the normalized 0.5, while the last
    // report is still the 2 from the shrunken range.
    slider.setValueWithoutNotify(1.0f);
    EXPECT_EQ(seen.back(), 2.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
}

TEST_F(Widgets, PressingAndDraggingASliderSetsItsValue) {
    Object& o = panel(canvas, "cameraSensitivitySlider", {0, 0}, {200, 20});
    auto& slider = o.addComponent<Slider>();
    Object& fillArea = createUiObject(o, "Fill Area", RectSpec::stretch());
    Object& fill = createUiObject(fillArea, "Fill", RectSpec::stretch());
    Object& handleArea = createUiObject(o, "Handle Slide Area", RectSpec::stretch());
    Object& handle = createUiObject(handleArea, "Handle", RectSpec{.sizeDelta = {20, 0}});
    slider.setFillRect(fill.getComponent<RectTransform>());
    slider.setHandleRect(handle.getComponent<RectTransform>());

    // The bar is 200 wide and spans -100 to 100 around the centre, so the value is (50 + 100) /
    // 200 = 0.75. A press alone sets it; no drag is needed.
    pointerDown(fromCentre(50, 0)); // three quarters along
    EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
    EXPECT_NEAR(fill.getComponent<RectTransform>()->anchorMax().x, 0.75f, 1e-5f);
    EXPECT_NEAR(handle.getComponent<RectTransform>()->anchorMin().x, 0.75f, 1e-5f);
    // Only the horizontal place counts: (-90 + 100) / 200 = 0.05. The next move goes beyond the
    // left end and clamps to 0.
    pointerMove(fromCentre(-90, 40)); // past the drag threshold, off the bar vertically
    EXPECT_NEAR(slider.value(), 0.05f, 1e-5f);
    pointerMove(fromCentre(-500, 0));
    EXPECT_EQ(slider.value(), 0.0f);
    pointerUp(fromCentre(-500, 0));

    // The value now grows leftwards, so the same point reads 1 - 0.75 = 0.25. The fill covers the
    // right-hand quarter, which is why its anchorMin moves instead of its anchorMax.
    slider.setDirection(SliderDirection::RightToLeft);
    click(fromCentre(50, 0));
    EXPECT_NEAR(slider.value(), 0.25f, 1e-5f);
    EXPECT_NEAR(fill.getComponent<RectTransform>()->anchorMin().x, 0.75f, 1e-5f);
}

TEST_F(Widgets, ScrollPositionsWorkBothWays) {
    Object& view = panel(canvas, "scrollRect", {0, 0}, {400, 300});
    // Anchor and pivot at the top left make the anchored position the content's offset from that
    // corner of the view. The content is 600 wider and 200 taller than the view, and these are the
    // distances it can travel.
    Object& content = createUiObject(view, "contentPanel",
                                     RectSpec{.anchorMin = {0, 1},
                                              .anchorMax = {0, 1},
                                              .pivot = {0, 1},
                                              .anchoredPosition = {0, 0},
                                              .sizeDelta = {1000, 500}});
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.setContent(content.getComponent<RectTransform>());
    std::vector<Vec2> seen;
    scroll.onValueChanged.add([&](Vec2 v) { seen.push_back(v); });
    RectTransform& c = *content.getComponent<RectTransform>();

    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0.0f);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f) << "content hangs from the top";

    scroll.setHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(c.anchoredPosition().x, -300.0f, 1e-3f);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.5f, 1e-5f);
    // The vertical position counts up from the bottom, so 0 lifts the content by the full 200
    // pixels. The report carries both axes, so it still holds the x of 0.5 set before.
    scroll.setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(c.anchoredPosition().y, 200.0f, 1e-3f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen.back().x, 0.5f, 1e-5f);

    // Moves the content behind the scroll view's back. The positions follow because they are
    // worked out from where the content is: 600 / 600 = 1 across and 1 - 100 / 200 = 0.5 up.
    c.setAnchoredPosition({-600, 100});
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1.0f, 1e-5f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-5f);
    // Gives x = -0.25 * 600 = -150 and y = (1 - 0.75) * 200 = 50.
    scroll.setNormalizedPosition({0.25f, 0.75f});
    EXPECT_NEAR(c.anchoredPosition().x, -150.0f, 1e-3f);
    EXPECT_NEAR(c.anchoredPosition().y, 50.0f, 1e-3f);

    scroll.setHorizontalNormalizedPosition(std::nanf(""));
    EXPECT_TRUE(world.log().contains("position NaN refused"));
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.25f, 1e-5f);

    // Content narrower than the view: it reads 0 at the left edge or right of it, 1 once
    // pushed out to the left.
    c.setSizeDelta({300, 500});
    c.setAnchoredPosition({0, 0});
    EXPECT_EQ(scroll.horizontalNormalizedPosition(), 0.0f);
    c.setAnchoredPosition({20, 0});
    EXPECT_EQ(scroll.horizontalNormalizedPosition(), 0.0f);
    c.setAnchoredPosition({-20, 0});
    EXPECT_EQ(scroll.horizontalNormalizedPosition(), 1.0f);
}

TEST_F(Widgets, TheLevelStripScrollsToTheFractionOfTheSelectedLevel) {
    Object& view = panel(canvas, "levelScrollRect", {0, 0}, {500, 120});
    Object& content = createUiObject(view, "contentPanel",
                                     RectSpec{.anchorMin = {0, 0.5f},
                                              .anchorMax = {0, 0.5f},
                                              .pivot = {0, 0.5f},
                                              .anchoredPosition = {0, 0},
                                              .sizeDelta = {0, 120}});
    auto& group = content.addComponent<HorizontalLayoutGroup>();
    group.setSpacing(20);
    // The content starts 0 wide. Fitting it to its ten buttons and nine gaps gives 1180, and
    // without that width there would be nothing to scroll.
    group.setFitWidth(true);
    for (int i = 0; i < 10; ++i)
        button(content, "Level " + std::to_string(i + 1), {0, 0}, {100, 100});
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.setContent(content.getComponent<RectTransform>());
    run.frames(1);
    EXPECT_FLOAT_EQ(content.getComponent<RectTransform>()->rect().width, 10 * 100 + 9 * 20);
    scroll.setHorizontalNormalizedPosition(0.6f);
    // The scroll distance is 1180 - 500 = 680, so 0.6 of it is -408.
    EXPECT_NEAR(content.getComponent<RectTransform>()->anchoredPosition().x, -0.6f * (1180 - 500), 1e-3f);
}
