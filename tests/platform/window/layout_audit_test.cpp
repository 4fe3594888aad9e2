// The layout audit finds what a player would find wrong: a control off the screen or in its
// safe margin, two controls on top of each other, a text too long for its rectangle, a text
// that does not read on what lies beneath (interface colours, the view's colour, a frame);
// and finds nothing in a layout that is fine, nor in controls hidden beneath a popup.
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/display.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/window/font.h"
#include "platform/window/layout_audit.h"
#include "platform/window/screenshot.h"
#include "platform/window/ui_painter.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Builds small interfaces on a 1280 x 720 canvas and runs the audit over them. The helpers are
// public because the case table's lambdas reach them through a plain LayoutAudit reference, which
// protected access would not allow.
class LayoutAudit : public ::testing::Test {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fonts.load(std::string(FARM_SOURCE_DIR) + "/content/fonts", error)) << error;
        world.service<Display>().setSize(1280, 720);
    }
    // The centre is an offset from the parent's middle with y upwards, so on the canvas the edges
    // lie at 640 and 360 either way.
    Button& button(Object& parent, const std::string& name, Vec2 centre, Vec2 size = {200, 60},
                   Color color = {0.17f, 0.5f, 0.14f, 1}) {
        Object& o = createUiObject(parent, name, RectSpec{.anchoredPosition = centre, .sizeDelta = size});
        o.addComponent<Image>().setColor(color);
        return o.addComponent<Button>();
    }
    Text& text(Object& parent, const std::string& name, Vec2 centre, Vec2 size, std::string words,
               Color color = Color::white()) {
        Object& o = createUiObject(parent, name, RectSpec{.anchoredPosition = centre, .sizeDelta = size});
        Text& t = o.addComponent<Text>();
        t.setText(std::move(words));
        t.setFontSize(24);
        t.setAlignment(TextAnchor::MiddleCenter);
        t.setColor(color);
        // A caption must not catch the pointer in front of the button it labels.
        t.setRaycastTarget(false);
        return t;
    }
    // Without a background image, text with no interface colour beneath it is judged against this
    // light sky blue. An empty result means the layout passes.
    std::vector<std::string> audit(const ScreenImage* background = nullptr) {
        LayoutAuditSettings settings;
        settings.viewColour = {0.62f, 0.8f, 0.95f, 1};
        settings.background = background;
        return auditLayout(world, fonts, settings);
    }
    // Gives an empty string exactly when there are no lines, so comparing with "" checks for a
    // clean audit and prints the findings when it fails.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

    // The runner and the canvas are made from the world, so it has to be declared before them; the
    // canvas is only a reference to an object in it.
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world};
    Object& canvas = createCanvas(world);
    FontLibrary fonts;
};

TEST_F(LayoutAudit, FindsEachKindOfFault) {
    struct Case {
        const char* what;
        std::function<void(LayoutAudit&, Object&)> build;
        const char* finding; // the start of the line expected
    };
    const Case cases[] = {
        {"a button past the right edge",
         [](LayoutAudit& t, Object& c) {
             // The right edge is at 600 + 100 = 700, 60 pixels past the canvas edge at 640.
             t.button(c, "Far", {600, 0});
         },
         "off screen: Canvas/Case/Far"},
        {"a button 4 pixels from the top",
         [](LayoutAudit& t, Object& c) {
             // The top edge is at 326 + 30 = 356, which leaves 4 pixels below 360: on the screen,
             // but within the margin of 10.
             t.button(c, "High", {0, 326});
         },
         "inside the safe margin of 10 pixels: Canvas/Case/High"},
        {"two buttons on top of each other",
         [](LayoutAudit& t, Object& c) {
             t.button(c, "A", {0, 0});
             // A covers x -100 to 100 and y -30 to 30, B covers x 0 to 200 and y -10 to 50, so
             // they share an area of 100 x 40. The later button is named first in the finding.
             t.button(c, "B", {100, 20});
         },
         "overlapping: Canvas/Case/B and Canvas/Case/A"},
        {"a caption too long for its rectangle",
         [](LayoutAudit& t, Object& c) {
             t.text(c, "Long", {0, 0}, {120, 30}, "A caption far too long to fit", Color{0, 0, 0, 1});
         },
         "text overflows: Canvas/Case/Long"},
        {"white text over the light sky",
         [](LayoutAudit& t, Object& c) {
             t.text(c, "Pale", {0, 0}, {400, 40}, "Over the sky");
         },
         "poor contrast"},
        {"dark text on a dark button",
         [](LayoutAudit& t, Object& c) {
             Button& b = t.button(c, "Dark", {0, 0}, {300, 60}, {0.2f, 0.2f, 0.3f, 1});
             // The label is a child of the button, so the button's dark colour is what it is read
             // against, not the sky.
             t.text(b.object(), "Label", {0, 0}, {280, 50}, "Play", {0.24f, 0.15f, 0.05f, 1});
         },
         "poor contrast"},
        {"a highlighted word that does not read on its card",
         [](LayoutAudit& t, Object& c) {
             Object& card = createUiObject(c, "Card", RectSpec{.sizeDelta = {500, 100}});
             card.addComponent<Image>().setColor({0.99f, 0.97f, 0.91f, 1});
             // The dark brown words read well on the cream card; only the yellow run fails. The
             // audit therefore has to look at the colours set inside the rich text, not just the
             // text's own.
             t.text(card, "Words", {0, 0}, {480, 80}, "Sow the <color=yellow>wheat</color> field",
                    {0.24f, 0.15f, 0.05f, 1});
         },
         "poor contrast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The root fills the canvas, so offsets in a case are canvas offsets, and its fixed name
        // gives the "Canvas/Case/" paths the findings are matched on.
        Object& root = createUiObject(canvas, "Case", RectSpec::stretch());
        c.build(*this, root);
        const std::vector<std::string> found = audit();
        bool seen = false;
        // One line with the expected start is enough; a case may bring other findings as well.
        for (const std::string& line : found)
            seen = seen || line.rfind(c.finding, 0) == 0;
        EXPECT_TRUE(seen) << "expected a line starting \"" << c.finding << "\", found:\n" << joined(found);
        // The case's objects go before the next root of the same name is built, so one case's
        // faults do not show up in another's.
        world.destroy(root);
        run.frames(1);
    }
}

TEST_F(LayoutAudit, AFineLayoutAndControlsUnderAPopupPass) {
    Button& play = button(canvas, "Play", {0, -200}, {240, 80});
    text(play.object(), "Label", {0, 0}, {220, 60}, "Play");
    button(canvas, "Back", {-500, 300}, {160, 60});
    // Dark text on the cream window; white text outlined over the sky.
    Object& window =
        createUiObject(canvas, "Window", RectSpec{.anchoredPosition = {0, 60}, .sizeDelta = {600, 200}});
    window.addComponent<Image>().setColor({0.99f, 0.97f, 0.91f, 1});
    text(window, "Words", {0, 0}, {560, 60}, "Leave the farm for now?", {0.24f, 0.15f, 0.05f, 1});
    // Plain white on this sky is a fault in the table above; the dark outline is what makes it
    // pass here.
    text(canvas, "Name", {0, 250}, {500, 60}, "Green Valley")
        .setEffect(TextEffect::Outline, {0.05f, 0.1f, 0.04f, 0.9f}, 2.0f);
    EXPECT_EQ(joined(audit()), "");

    // A popup's dimmer over everything: the controls beneath are out of reach, so a button of
    // the popup lying over them is no overlap.
    Object& dimmer = createUiObject(canvas, "Dimmer", RectSpec::stretch());
    dimmer.addComponent<Image>().setColor({0, 0, 0, 0.6f});
    // Close lies entirely within Play's 240 x 80 rectangle at the same centre, so it would count
    // as an overlap if Play were still within reach.
    button(dimmer, "Close", {0, -200}, {200, 70});
    // Texts under the dimmer are not read against it.
    text(window, "Under", {0, -70}, {300, 30}, "Beneath the dimmer", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(joined(audit()), "");
}

TEST_F(LayoutAudit, WithAFrameTheColoursBeneathAreReadFromIt) {
    text(canvas, "Label", {0, 0}, {400, 40}, "On the frame", {0.24f, 0.15f, 0.05f, 1});
    // Three bytes a pixel, row after row, all at 250: nearly white.
    ScreenImage frame{.width = 1280, .height = 720, .rgb = std::vector<std::uint8_t>(1280u * 720u * 3u, 250)};
    EXPECT_EQ(joined(audit(&frame)), "") << "dark text on a light frame";
    // A dark band drawn under the middle of the text.
    for (int y = 340; y < 380; ++y)
        for (int x = 600; x < 680; ++x)
            for (int k = 0; k < 3; ++k)
                frame.rgb[(static_cast<std::size_t>(y) * 1280u + static_cast<std::size_t>(x)) * 3u +
                          static_cast<std::size_t>(k)] = 20;
    // The band covers rows 340 to 379 and columns 600 to 679, around the frame's middle at (640,
    // 360), so it is under the text whichever end the rows are counted from. Most of the text
    // still lies on light pixels, yet the dark part must be enough for a finding.
    const std::vector<std::string> found = audit(&frame);
    ASSERT_EQ(found.size(), 1u) << joined(found);
    EXPECT_EQ(found[0].rfind("poor contrast", 0), 0u) << found[0];
}

TEST_F(LayoutAudit, ShrinkingTextsFitWhereTheyWouldOverflow) {
    Text& caption = text(canvas, "Caption", {0, 0}, {150, 40}, "Kostenloses Geld", {0, 0, 0, 1});
    // No frame has run, so the caption's rectangle has to be worked out before the text is laid
    // out in it.
    world.service<UiSystem>().layout();
    EXPECT_GT(layoutText(fonts, caption, 1.0f, "").height, 40.0f) << "two lines at its own size";
    EXPECT_FALSE(audit().empty());
    // Allows the caption to shrink from 24 to as little as 12 until it fits its 150 x 40
    // rectangle; the checks below leave half a pixel for rounding.
    caption.setMinFontSize(12);
    const TextLayout shrunk = layoutText(fonts, caption, 1.0f, "");
    EXPECT_LE(shrunk.width, 150.5f);
    EXPECT_LE(shrunk.height, 40.5f);
    EXPECT_EQ(joined(audit()), "");
    // 30 is above the font size of 24, so the call must leave the earlier 12 in place.
    caption.setMinFontSize(30);
    EXPECT_EQ(caption.minFontSize(), 12) << "a smallest size above the size is refused";
}

} // namespace

namespace {

TEST_F(LayoutAudit, TextsThatStayAreNotShapedAgain) {
    Text& label = text(canvas, "Label", {0, 0}, {400, 40}, "Green Valley", {0, 0, 0, 1});
    UiPainter painter;
    // Lays out and paints with the same painter and fonts each time, so work kept from an earlier
    // call can be used again. The label is the only thing on the canvas, so the first vertex's x
    // tells where its drawing starts.
    auto paint = [&] {
        world.service<UiSystem>().layout();
        painter.build(world.service<UiSystem>().drawList(), &fonts);
        return painter.vertices().empty() ? 0.0f : painter.vertices().front().x;
    };
    const float first = paint();
    // The count is taken after the first paint, which had to shape the text; later checks compare
    // against it.
    const long long shaped = fonts.shapedLayouts();
    EXPECT_GT(shaped, 0);
    EXPECT_EQ(paint(), first);
    EXPECT_EQ(fonts.shapedLayouts(), shaped) << "the same text in the same place is kept";

    // Moved, it is the same layout in another place.
    label.rectTransform().setAnchoredPosition({100, 0});
    // The drawing moves by the full 100 pixels while the shaping count stays put, so a kept layout
    // must not hold on to its old place.
    EXPECT_NEAR(paint(), first + 100.0f, 0.01f);
    EXPECT_EQ(fonts.shapedLayouts(), shaped);

    label.setText("Golden Plains");
    paint();
    EXPECT_EQ(fonts.shapedLayouts(), shaped + 1) << "a new text is shaped";
}

} // namespace
