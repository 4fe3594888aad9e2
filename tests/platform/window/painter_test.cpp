// The interface as triangles, without a GL context: each kind of image where its rectangle
// is, clipping, hidden graphics, and texts inside their rectangles.
#include <set>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "platform/window/font.h"
#include "platform/window/showcase.h"
#include "platform/window/ui_painter.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Builds a canvas in a world without a window, lays it out and turns it into vertices and batches
// that the tests measure. The expected positions follow from a screen of 1280 by 720 whose centre
// is at 640, 360, with y growing upwards. The members are made in the order they are declared, and
// the runner, the canvas and the interface system all need the world, so it has to stay first.
class PainterTest : public ::testing::Test {
protected:
    // The centre is measured from the middle of the parent, not from a corner. The reference
    // belongs to the object in the world; its object() serves as the parent for nested images.
    Image& image(Object& parent, const std::string& name, Vec2 centre, Vec2 size,
                 Color color = Color::white()) {
        Object& o = createUiObject(parent, name, RectSpec{.anchoredPosition = centre, .sizeDelta = size});
        auto& i = o.addComponent<Image>();
        i.setColor(color);
        return i;
    }
    // Layout runs first so that the draw list has current rectangles; without it a changed size
    // would be painted at its old place. Each build replaces the earlier vertices, so a test can
    // paint again and count afresh. Without fonts, texts are skipped.
    void paint(FontLibrary* fonts = nullptr) {
        ui.layout();
        painter.build(ui.drawList(), fonts);
    }
    // Starts inside out, so the first vertex sets all four sides. With no vertices the sides stay
    // infinite.
    struct Box {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    };
    // The range must lie within the painter's vertices, as the index is not checked.
    Box bounds(std::size_t first, std::size_t count) const {
        Box b;
        for (std::size_t i = first; i < first + count; ++i) {
            const UiVertex& v = painter.vertices()[i];
            b.x0 = std::min(b.x0, v.x);
            b.y0 = std::min(b.y0, v.y);
            b.x1 = std::max(b.x1, v.x);
            b.y1 = std::max(b.y1, v.y);
        }
        return b;
    }

    World world{enginetest::quietSettings()};
    HeadlessRunner run{world};
    Object& canvas = createCanvas(world);
    UiSystem& ui = world.service<UiSystem>();
    UiPainter painter;
};

} // namespace

// The centre is 640 + 100 = 740 across and 360 - 60 = 300 up, so a size of 200 by 80 gives 640 to
// 840 and 260 to 340. The green of 0.5 is 127.5 on the byte scale and is rounded up to 128.
TEST_F(PainterTest, AnImageIsTwoTrianglesOverItsRectangleInItsColour) {
    image(canvas, "Box", {100, -60}, {200, 80}, {1.0f, 0.5f, 0.0f, 1.0f});
    paint();
    ASSERT_EQ(painter.batches().size(), 1u);
    EXPECT_EQ(painter.batches()[0].count, 6u);
    EXPECT_EQ(painter.batches()[0].sprite, nullptr) << "no sprite: plain colour";
    const Box b = bounds(0, 6);
    EXPECT_FLOAT_EQ(b.x0, 640.0f);
    EXPECT_FLOAT_EQ(b.x1, 840.0f);
    EXPECT_FLOAT_EQ(b.y0, 260.0f);
    EXPECT_FLOAT_EQ(b.y1, 340.0f);
    const UiVertex& v = painter.vertices()[0];
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 128);
    EXPECT_EQ(v.b, 0);
}

// The bar and the timer have no sprite and share the first batch, in the order they were created;
// the panel's sprite opens the second. The last two images come after the panel, so anything they
// drew would need a third batch.
TEST_F(PainterTest, FilledAndSlicedImagesAndHiddenOnes) {
    Image& bar = image(canvas, "Bar", {0, 0}, {200, 20});
    bar.setType(ImageType::Filled);
    bar.setFillMethod(FillMethod::Horizontal);
    bar.setFillAmount(0.25f);
    Image& timer = image(canvas, "Timer", {0, 100}, {50, 50});
    timer.setType(ImageType::Filled);
    timer.setFillMethod(FillMethod::Radial360);
    timer.setFillAmount(0.5f);
    Image& panel = image(canvas, "Panel", {0, -100}, {300, 100});
    panel.setSprite(makeRoundedSprite(world, "rounded", 30, 30, 8.0f));
    panel.setType(ImageType::Sliced);
    Image& hidden = image(canvas, "Hidden", {0, 200}, {50, 50});
    hidden.setColor({1, 1, 1, 0});
    Image& empty = image(canvas, "Empty", {0, 200}, {50, 50});
    empty.setType(ImageType::Filled);
    empty.setFillAmount(0.0f);
    paint();

    ASSERT_EQ(painter.batches().size(), 2u) << "plain colour, then the sprite";
    const Box fill = bounds(0, 6);
    // The bar is 200 wide around 640, so it starts at 540, and a quarter of it ends at 590.
    EXPECT_FLOAT_EQ(fill.x0, 540.0f);
    EXPECT_FLOAT_EQ(fill.x1, 590.0f) << "a quarter of the width";
    // The bar takes the first six vertices, and the rest of the batch is the timer's.
    const std::size_t fanVertices = painter.batches()[0].count - 6;
    EXPECT_GT(fanVertices, 0u);
    const Box fan = bounds(6, fanVertices);
    // The timer's full square spans 615 to 665, so starting at 640 means the left half is empty.
    EXPECT_NEAR(fan.x0, 640.0f, 0.01f) << "half a turn clockwise from the top: the right half";
    EXPECT_NEAR(fan.x1, 665.0f, 0.01f);
    EXPECT_EQ(painter.batches()[1].count, 54u) << "nine pieces";
    const Box sliced = bounds(painter.batches()[1].first, 54);
    EXPECT_FLOAT_EQ(sliced.x1 - sliced.x0, 300.0f);
    // The corner piece keeps the sprite's third (10 pixels) whatever the rectangle's size.
    const UiVertex& corner = painter.vertices()[painter.batches()[1].first + 2];
    EXPECT_FLOAT_EQ(corner.x - sliced.x0, 10.0f);
    EXPECT_FLOAT_EQ(corner.u, 1.0f / 3.0f);
}

// A clip belongs to a whole batch, so it splits images that could otherwise be drawn together: the
// view, its clipped content, and then the switch with its mark. The content is 300 wide in a mask
// of 100 and still counts as two triangles. Four images make 24 vertices.
TEST_F(PainterTest, MasksClipTheirContentAndToggledOffGraphicsAreNotDrawn) {
    Image& view = image(canvas, "View", {0, 0}, {100, 100});
    view.object().addComponent<RectMask>();
    image(view.object(), "Inside", {0, 0}, {300, 40}, Color::red());
    Image& box = image(canvas, "Switch", {300, 0}, {40, 40});
    Image& mark = image(box.object(), "Check", {0, 0}, {20, 20}, Color::green());
    auto& toggle = box.object().addComponent<Toggle>();
    toggle.setGraphic(&mark);
    paint();
    ASSERT_EQ(painter.batches().size(), 3u);
    ASSERT_TRUE(painter.batches()[1].clip.has_value());
    // The mask is 100 by 100 around 640, 360, so its low corner is at 590, 310.
    EXPECT_EQ(*painter.batches()[1].clip, (UiRect{590, 310, 100, 100}));
    EXPECT_FALSE(painter.batches()[2].clip.has_value());
    EXPECT_EQ(painter.vertices().size(), 24u);

    toggle.setIsOn(false);
    paint();
    EXPECT_EQ(painter.vertices().size(), 18u) << "the hidden check mark is left out";
}

TEST_F(PainterTest, TextsAreGlyphsInsideTheirRectangle) {
    FontLibrary fonts;
    std::string error;
    ASSERT_TRUE(fonts.load(std::string(FARM_SOURCE_DIR) + "/content/fonts", error)) << error;
    Object& o = createUiObject(canvas, "Label", RectSpec{.anchoredPosition = {0, 0}, .sizeDelta = {200, 50}});
    auto& text = o.addComponent<Text>();
    text.setText("<color=red>Play</color> now");
    text.setFontSize(20);
    text.setTint({1, 1, 1, 0.5f});
    paint(&fonts);
    // The tags are not drawn and the space has no glyph, which leaves the four letters of the
    // first word and the three of the second. At six vertices a glyph that is 42.
    EXPECT_EQ(painter.glyphCount(), 7u);
    EXPECT_EQ(painter.vertices().size(), 42u);
    ASSERT_FALSE(painter.batches().empty());
    EXPECT_GE(painter.batches()[0].fontAtlas, 0);
    const Box b = bounds(0, painter.vertices().size());
    EXPECT_GE(b.x0, 540.0f);
    EXPECT_LE(b.x1, 740.0f);
    EXPECT_LE(b.y1, 385.0f);
    // The first vertex belongs to the red word. The white tint keeps the red and halves the alpha,
    // 127.5 rounded up to 128.
    const UiVertex& p = painter.vertices()[0];
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.a, 128) << "the run's colour times the text's tint";

    paint(nullptr);
    EXPECT_TRUE(painter.vertices().empty()) << "without fonts, texts are left out";
}

TEST_F(PainterTest, SlicedSpritesKeepTheirBordersAtTheirOwnScale) {
    const std::vector<std::uint8_t> px(64 * 64 * 4, 255);
    // The borders are in pixels of the sprite, and the last number gives two pixels to a unit. In
    // y the 8 becomes 4 units at the low edge and the 24 becomes 12 at the high edge, which puts
    // the upper line at 88 of 100.
    const auto sprite = world.service<Sprites>().addPixels("panel", 64, 64, px, {16, 8, 16, 24}, 2.0f);
    Image& wide = image(canvas, "Wide", {0, 0}, {200, 100});
    wide.setSprite(sprite);
    wide.setType(ImageType::Sliced);
    paint();
    // The sets reduce the vertices to the distinct grid lines, four each way for nine pieces. The
    // comparison is exact, which works because these sizes and fractions have exact float values.
    std::set<float> xs;
    std::set<float> ys;
    std::set<float> us;
    for (const UiVertex& v : painter.vertices()) {
        xs.insert(v.x - 540.0f);
        ys.insert(v.y - 310.0f);
        us.insert(v.u);
    }
    EXPECT_EQ(xs, (std::set<float>{0, 8, 192, 200})) << "16 pixels at 2 a unit: 8 units";
    EXPECT_EQ(ys, (std::set<float>{0, 4, 88, 100}));
    // Texture positions follow the sprite's pixels and not the scale: 16 of 64 is 0.25 and 48 of
    // 64 is 0.75.
    EXPECT_EQ(us, (std::set<float>{0, 0.25f, 0.75f, 1}));

    // Two edges of 8 units need 16, but there are 10, so both shrink by 10/16 to 5. The middle
    // then has no width, and three lines remain.
    wide.rectTransform().setSizeDelta({10, 100});
    paint();
    xs.clear();
    for (const UiVertex& v : painter.vertices())
        xs.insert(v.x - 635.0f);
    EXPECT_EQ(xs, (std::set<float>{0, 5, 10})) << "edges shrink together in a narrow rectangle";
}

TEST_F(PainterTest, OutlinedTextsDrawTheirOutlineUnderTheGlyphsAndGroupsGreyThem) {
    FontLibrary fonts;
    std::string error;
    ASSERT_TRUE(fonts.load(std::string(FARM_SOURCE_DIR) + "/content/fonts", error)) << error;
    Object& o = createUiObject(canvas, "Title", RectSpec{.sizeDelta = {400, 60}});
    Text& t = o.addComponent<Text>();
    t.setText("Farm");
    t.setFontSize(40);
    paint(&fonts);
    const std::size_t plain = painter.vertices().size();
    // Without this, no vertices at all would pass the check for nine times as many.
    ASSERT_GT(plain, 0u);
    t.setEffect(TextEffect::Outline, {0, 0, 0, 1}, 2.0f);
    paint(&fonts);
    ASSERT_EQ(painter.vertices().size(), plain * 9) << "eight outline copies and the glyphs";
    EXPECT_EQ(painter.vertices().front().r, 0) << "the outline comes first, beneath";
    EXPECT_EQ(painter.vertices().back().r, 255);
    // The refused call leaves the earlier effect in place as a whole, so the kind is still Outline
    // and not Shadow.
    t.setEffect(TextEffect::Shadow, {0, 0, 0, 1}, -1.0f);
    EXPECT_EQ(t.effect(), TextEffect::Outline) << "a bad distance is refused";

    // The group sits on the text's own object and must reach the outline and the glyphs alike, so
    // all batches are looked at.
    o.addComponent<CanvasGroup>().setGreyed(true);
    paint(&fonts);
    for (const UiBatch& b : painter.batches())
        EXPECT_TRUE(b.greyed);
}
