#pragma once
// A world with one screen-space canvas (1280 x 720 pixels, scale 1) and helpers to build
// widgets and to work the pointer.
#include <gtest/gtest.h>

#include "platform/core/display.h"
#include "platform/core/runner.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/spy.h"

namespace uitest {

using namespace engine;

/// Screen point of a canvas point given relative to the screen's centre.
inline Vec2 fromCentre(float x, float y) {
    return {640.0f + x, 360.0f + y};
}

inline void expectRect(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class UiTest : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 1.0f / 60.0f};
    Object& canvas = createCanvas(world);
    UiSystem& ui = world.service<UiSystem>();

    /// An image of `size` whose centre sits at `position` from its parent's centre.
    Object& panel(Object& parent, std::string name, Vec2 position, Vec2 size) {
        Object& o = createUiObject(parent, std::move(name),
                                   RectSpec{.anchoredPosition = position, .sizeDelta = size});
        o.addComponent<Image>();
        return o;
    }
    Button& button(Object& parent, std::string name, Vec2 position, Vec2 size = {100, 40}) {
        return panel(parent, std::move(name), position, size).addComponent<Button>();
    }

    void pointerDown(Vec2 p) {
        world.input().queuePointerDown(p);
        run.frames(1);
    }
    void pointerUp(Vec2 p) {
        world.input().queuePointerUp(p);
        run.frames(1);
    }
    void pointerMove(Vec2 p) {
        world.input().queuePointerMove(p);
        run.frames(1);
    }
    void click(Vec2 p) {
        pointerDown(p);
        pointerUp(p);
    }
};

} // namespace uitest
