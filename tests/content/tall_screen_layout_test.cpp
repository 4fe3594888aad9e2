// A Menu screen on canvases of every shape: its elements keep their phone places on 16:9 and
// wider, take their tablet places on 4:3, and lie in proportion in between.
#include <gtest/gtest.h>

#include "content/game/tall_screen_layout.h"
#include "platform/core/display.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/spy.h"

using engine::Object;
using engine::RectSpec;
using engine::Vec2;

TEST(TallScreenLayout, ElementsMoveAndGrowWithTheCanvasHeight) {
    engine::World world(enginetest::quietSettings());
    engine::HeadlessRunner run(world);
    Object& canvasObject = engine::createCanvas(world);
    auto& canvas = *canvasObject.getComponent<engine::Canvas>();
    canvas.setScaleMode(engine::CanvasScaleMode::Expand);
    canvas.setReferenceResolution({1280.0f, 720.0f});
    // A screen below an 80-unit bar, as the Menu's screens are.
    Object& screen = engine::createUiObject(
        canvasObject, "Screen",
        RectSpec{
            .anchorMin = {0, 0}, .anchorMax = {1, 1}, .anchoredPosition = {0, -40}, .sizeDelta = {0, -80}});
    Object& picture = engine::createUiObject(screen, "Picture",
                                             RectSpec{.anchoredPosition = {0, 60}, .sizeDelta = {480, 240}});
    Object& strip = engine::createUiObject(
        screen, "Strip", RectSpec{.anchoredPosition = {30, -120}, .sizeDelta = {1160, 150}});
    auto& layout = screen.addComponent<content::TallScreenLayout>();
    engine::RectTransform& pictureRect = *picture.getComponent<engine::RectTransform>();
    engine::RectTransform& stripRect = *strip.getComponent<engine::RectTransform>();
    layout.add(pictureRect, {0, 80}, {760, 380});
    layout.addSize(stripRect, {1160, 180});

    struct Case {
        int width, height;
        float tallness;
        Vec2 pictureAt, pictureSize;
    };
    const Case cases[] = {
        {1280, 720, 0.0f, {0, 60}, {480, 240}},  // 16:9
        {2560, 1080, 0.0f, {0, 60}, {480, 240}}, // 21:9: no taller than 16:9
        {1024, 768, 1.0f, {0, 80}, {760, 380}},  // 4:3
        {1280, 1024, 1.0f, {0, 80}, {760, 380}}, // 5:4: no further than 4:3
        {1280, 840, 0.5f, {0, 70}, {620, 310}},  // about 3:2: half way
        {1280, 720, 0.0f, {0, 60}, {480, 240}},  // and back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        world.service<engine::Display>().setSize(c.width, c.height);
        run.frames(1);
        EXPECT_NEAR(layout.tallness(), c.tallness, 1e-4f);
        EXPECT_NEAR(glm::distance(pictureRect.anchoredPosition(), c.pictureAt), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(pictureRect.sizeDelta(), c.pictureSize), 0.0f, 1e-3f);
        EXPECT_NEAR(stripRect.sizeDelta().y, 150.0f + 30.0f * c.tallness, 1e-3f);
        EXPECT_EQ(stripRect.anchoredPosition(), Vec2(30, -120)) << "a size-only element is not moved";
    }

    // An element removed from the screen is skipped.
    world.destroy(picture);
    world.service<engine::Display>().setSize(1024, 768);
    run.frames(2);
    EXPECT_NEAR(stripRect.sizeDelta().y, 180.0f, 1e-3f);
}
