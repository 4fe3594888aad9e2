// What the interface's skin is made of: pictures drawn from vector shapes, groups that fade
// and grey a widget with its children, a press that springs back in real time, and sprites
// with borders.
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/press_spring.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/vector_canvas.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

TEST(VectorCanvas, ShapesHaveSmoothEdgesAndNoDarkFringe) {
    VectorCanvas c(64, 64);
    // The radius is not a whole number, so the edges on the middle row fall inside pixels, near x
    // = 21.7 and 42.3. That gives one partly covered pixel on each side.
    c.fillCircle({32, 32}, 10.3f, {1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(c.at(32, 32).a, 1.0f);
    EXPECT_EQ(c.at(5, 5).a, 0.0f);
    // Along a row through the centre the edge is one partly covered pixel, not a step.
    int partial = 0;
    for (int x = 0; x < 64; ++x)
        partial += c.at(x, 32).a > 0.05f && c.at(x, 32).a < 0.95f ? 1 : 0;
    EXPECT_GE(partial, 2);
    EXPECT_LE(partial, 4);

    // A concave polygon: the notch of an L stays clear.
    VectorCanvas l(40, 40);
    l.fillPolygon({{0, 0}, {10, 0}, {10, 30}, {40, 30}, {40, 40}, {0, 40}}, Color::white());
    // The three points lie in the upright arm, in the notch and in the foot of the L.
    EXPECT_EQ(l.at(5, 20).a, 1.0f);
    EXPECT_EQ(l.at(25, 15).a, 0.0f);
    EXPECT_EQ(l.at(30, 35).a, 1.0f);

    // Painting over: half-clear red over opaque blue.
    VectorCanvas over(8, 8);
    over.fillRoundedRect({0, 0}, {8, 8}, 0, {0, 0, 1, 1});
    over.fillRoundedRect({0, 0}, {8, 8}, 0, {1, 0, 0, 0.5f});
    const Color mixed = over.at(4, 4);
    // Red adds 0.5 * 1 and the blue below keeps 1 - 0.5 of itself. The alpha is 0.5 + 0.5 * 1 = 1,
    // so opaque stays opaque.
    EXPECT_NEAR(mixed.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-5f);
    EXPECT_EQ(mixed.a, 1.0f);

    // Clear pixels next to the orange disc carry its colour, so filtering adds no black.
    const std::vector<std::uint8_t> px = c.pixels();
    // The first byte of the pixel in row 32, column 44, at four bytes a pixel. It lies just past
    // the disc's edge, so its alpha is 0 while its red and green should be near the disc's 255 and
    // 127.
    const std::size_t beside = (32u * 64u + 44u) * 4u;
    ASSERT_EQ(px[beside + 3], 0);
    EXPECT_GT(px[beside], 200);
    EXPECT_GT(px[beside + 1], 90);
}

class Skin : public UiTest {};

TEST_F(Skin, GroupsFadeAndGreyEverythingBelowThem) {
    Object& panelObject = panel(canvas, "Panel", {0, 0}, {200, 200});
    Object& inner = panel(panelObject, "Inner", {0, 0}, {50, 50});
    panel(canvas, "Beside", {300, 0}, {50, 50});
    auto& outerGroup = panelObject.addComponent<CanvasGroup>();
    auto& innerGroup = inner.addComponent<CanvasGroup>();
    outerGroup.setAlpha(0.5f);
    innerGroup.setAlpha(0.5f);
    innerGroup.setGreyed(true);
    // Set after a real value, so that a refusal can be seen to keep the 0.5.
    outerGroup.setAlpha(std::nanf(""));
    EXPECT_EQ(outerGroup.alpha(), 0.5f) << "NaN refused";
    ui.layout();
    std::map<std::string, std::pair<float, bool>> seen;
    for (const UiDrawItem& item : ui.drawList())
        seen[item.graphic->object().name()] = {item.alpha, item.greyed};
    EXPECT_EQ(seen["Panel"], std::make_pair(0.5f, false));
    // The inner panel gets 0.5 * 0.5 = 0.25. Its grey stays its own and does not reach up to the
    // outer panel, and the sibling outside both groups is untouched.
    EXPECT_EQ(seen["Inner"], std::make_pair(0.25f, true)) << "groups multiply down the tree";
    EXPECT_EQ(seen["Beside"], std::make_pair(1.0f, false));
}

TEST_F(Skin, ADisabledButtonGreysItsLabelToo) {
    Button& b = button(canvas, "Play", {0, 0});
    Object& label = createUiObject(b.object(), "Label", RectSpec::stretch());
    label.addComponent<Text>().setText("Play");
    b.setGreyWhenDisabled(true);
    // Runs a layout pass before each look, so the draw list reflects the latest button state. An
    // alpha of -1 is returned for a name that is not drawn, which cannot match the full alpha
    // expected below.
    auto look = [&](const std::string& name) {
        ui.layout();
        for (const UiDrawItem& item : ui.drawList())
            if (item.graphic->object().name() == name)
                return std::make_pair(item.alpha, item.greyed);
        return std::make_pair(-1.0f, false);
    };
    EXPECT_EQ(look("Label"), std::make_pair(1.0f, false));
    b.setInteractable(false);
    EXPECT_TRUE(look("Label").second);
    EXPECT_LT(look("Label").first, 0.7f);
    EXPECT_TRUE(look("Play").second);
    b.setInteractable(true);
    EXPECT_EQ(look("Label"), std::make_pair(1.0f, false));
}

TEST_F(Skin, APressShrinksAndSpringsBackWhileTimeIsStopped) {
    Button& b = button(canvas, "Play", {0, 0}, {200, 80});
    auto& spring = b.object().addComponent<PressSpring>();
    // With the scale at 0 game time stands still, so the spring moves only if it counts real time.
    world.time().setTimeScale(0.0f);
    const Vec2 centre = fromCentre(0, 0);
    pointerDown(centre);
    run.frames(10);
    EXPECT_TRUE(spring.held());
    EXPECT_NEAR(b.transform().localScale().x, spring.pressedScale, 1e-3f) << "shrunk in real time";
    world.input().queuePointerUp(centre);
    float largest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        run.frames(1);
        // The overshoot lies between release and rest, so the largest scale is gathered frame by
        // frame. The final value alone would not show it.
        largest = std::max(largest, b.transform().localScale().x);
    }
    EXPECT_GT(largest, 1.01f) << "it springs past its size";
    EXPECT_NEAR(b.transform().localScale().x, 1.0f, 1e-3f) << "and settles";

    // Disabled only after the spring has settled, so that any change of scale from here on would
    // come from the new press.
    b.setInteractable(false);
    pointerDown(centre);
    run.frames(10);
    EXPECT_FALSE(spring.held());
    EXPECT_EQ(b.transform().localScale().x, 1.0f) << "a disabled button does not move";
}

TEST_F(Skin, SpriteBordersMustFitTheirPicture) {
    Sprites& sprites = world.service<Sprites>();
    const std::vector<std::uint8_t> px(16 * 16 * 4, 255);
    // On a 16 by 16 picture these fail for a negative side, for 9 + 8 = 17 across one axis and for
    // 10 + 7 = 17 across the other. Opposite sides are the first and third values, and the second
    // and fourth.
    const SpriteBorder bad[] = {{-1, 0, 0, 0}, {9, 0, 8, 0}, {0, 10, 0, 7}};
    for (const SpriteBorder& b : bad)
        EXPECT_EQ(sprites.addPixels("bad", 16, 16, px, b), nullptr);
    // The last argument is the number of pixels to a unit, and sizes are divided by it, so 0 is
    // refused.
    EXPECT_EQ(sprites.addPixels("scale", 16, 16, px, {}, 0.0f), nullptr);
    const auto good = sprites.addPixels("good", 16, 16, px, {4, 5, 6, 7}, 2.0f);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->border, (SpriteBorder{4, 5, 6, 7}));
    Image& image = panel(canvas, "Native", {0, 0}, {1, 1}).getComponent<Image>()[0];
    image.setSprite(good);
    image.setNativeSize();
    // 16 pixels / 2 = 8 units on both axes, and the border takes nothing off.
    EXPECT_EQ(image.rectTransform().sizeDelta(), Vec2(8.0f)) << "two pixels a unit";
}

} // namespace
