/*
 * Checks where interface rectangles end up on the screen, and what is drawn in which order,
 * against numbers worked out by hand. A test builds a small tree from RectSpec values, lets a
 * layout pass run through run.frames() or ui.layout(), and then reads screenRect() or converts
 * points. After a new display size or group setting another pass comes before the placement is
 * read again. The numbers start from a 1280 by 720 screen with its origin at the bottom left, so
 * its centre is (640, 360) and y grows upwards.
 */
#include <cmath>

#include "platform/tween/tween.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

// GoogleTest builds a new fixture object for each test, so a test that resizes the display leaves
// the 1280 by 720 start of the others alone.
class Layout : public UiTest {};

} // namespace

TEST_F(Layout, AnchoredRectanglesFollowTheScreenSize) {
    // Anchors and pivot all sit at the top right, so -10, -10 puts the rectangle's own top right
    // corner at (1270, 710). Taking off 100 by 50 gives the lower left corner (1170, 660).
    Object& topRight = createUiObject(canvas, "topRight",
                                      RectSpec{.anchorMin = {1, 1},
                                               .anchorMax = {1, 1},
                                               .pivot = {1, 1},
                                               .anchoredPosition = {-10, -10},
                                               .sizeDelta = {100, 50}});
    Object& filled = createUiObject(canvas, "filled", RectSpec::stretch(20));
    // The anchors span the screen's width, so sizeDelta.x is added to that width: 1280 - 40 =
    // 1240. With the pivot at half the width the cut is shared, 20 on each side.
    Object& bottomBar = createUiObject(canvas, "bottomBar",
                                       RectSpec{.anchorMin = {0, 0},
                                                .anchorMax = {1, 0},
                                                .pivot = {0.5f, 0},
                                                .anchoredPosition = {0, 5},
                                                .sizeDelta = {-40, 30}});
    // This counts from the centre of filled. The even inset leaves that centre at (640, 360), and
    // 100 to the right less half the size gives (735, 355).
    Object& inner = createUiObject(filled, "inner",
                                   RectSpec{.anchorMin = {0.5f, 0.5f},
                                            .anchorMax = {0.5f, 0.5f},
                                            .anchoredPosition = {100, 0},
                                            .sizeDelta = {10, 10}});
    auto screen = [](Object& o) { return o.getComponent<RectTransform>()->screenRect(); };

    run.frames(1);
    expectRect(screen(topRight), {1170, 660, 100, 50});
    expectRect(screen(filled), {20, 20, 1240, 680});
    expectRect(screen(bottomBar), {20, 5, 1240, 30});
    expectRect(screen(inner), {735, 355, 10, 10});

    // The corner piece keeps its distance from the corner, the stretched ones change size (800 - 2
    // * 20 = 760), and inner follows the centre of filled to (400, 300).
    world.service<Display>().setSize(800, 600);
    run.frames(1);
    expectRect(screen(topRight), {690, 540, 100, 50});
    expectRect(screen(filled), {20, 20, 760, 560});
    expectRect(screen(bottomBar), {20, 5, 760, 30});
    expectRect(screen(inner), {495, 295, 10, 10});
    EXPECT_EQ(topRight.getComponent<RectTransform>()->anchoredPosition(), Vec2(-10, -10))
        << "the layout values stay; only the placement follows";
    EXPECT_EQ(filled.getComponent<RectTransform>()->rect().size(), Vec2(760, 560));
}

TEST_F(Layout, TheCanvasScalesWithTheScreenFromItsReferenceResolution) {
    Canvas& c = *canvas.getComponent<Canvas>();
    // On the starting screen 1280 / 1920 and 720 / 1080 are both 2/3, so the match weight makes no
    // difference until the screen changes shape further down.
    c.setScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    c.setReferenceResolution({1920, 1080});
    c.setMatchWidthOrHeight(0.5f);
    Object& left = createUiObject(canvas, "left",
                                  RectSpec{.anchorMin = {0, 0.5f},
                                           .anchorMax = {0, 0.5f},
                                           .pivot = {0, 0.5f},
                                           .anchoredPosition = {0, 0},
                                           .sizeDelta = {960, 100}});
    run.frames(1);
    EXPECT_NEAR(c.scaleFactor(), 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(c.size().x, 1920.0f, 1e-2f);
    // Canvas units times 2/3: 960 becomes 640 and 100 becomes 66.67. The pivot at half the height
    // puts the lower edge 33.33 below the middle at 360.
    expectRect(left.getComponent<RectTransform>()->screenRect(), {0, 360 - 100.0f / 3.0f, 640, 200.0f / 3.0f},
               1e-2f);

    world.service<Display>().setSize(960, 1080); // half the reference width, the full height
    run.frames(1);
    // The base 2 logarithms of 0.5 and 1 are -1 and 0. Their mean is -0.5, and 2 to that power is
    // 0.7071, where a plain average would give 0.75.
    EXPECT_NEAR(c.scaleFactor(), std::sqrt(0.5f), 1e-5f) << "half way between 0.5 and 1 in log terms";

    c.setScaleMode(CanvasScaleMode::ConstantPixelSize);
    c.setScaleFactor(2.0f);
    // Zero and NaN must both be refused with a log entry, leaving the 2 set just before.
    c.setScaleFactor(0.0f);
    c.setScaleFactor(std::nanf(""));
    EXPECT_EQ(c.scaleFactor(), 2.0f);
    EXPECT_TRUE(world.log().contains("scale factor"));
    run.frames(1);
    // The screen is still 960 by 1080. The width of 960 * 2 = 1920 runs past its right edge, and
    // the height of 200 centred on 540 starts at 440.
    expectRect(left.getComponent<RectTransform>()->screenRect(), {0, 440, 1920, 200}, 1e-2f);
}

TEST_F(Layout, PointsMoveBetweenScreenAndRectangles) {
    Object& a = createUiObject(canvas, "a", RectSpec{.anchoredPosition = {100, 50}, .sizeDelta = {200, 100}});
    // The pivot at (0, 0) puts b's origin on the centre of a, and the turn and the scale below
    // work about that point.
    Object& b = createUiObject(a, "b", RectSpec{.pivot = {0, 0}, .sizeDelta = {40, 20}});
    b.transform().setLocalEulerAngles({0, 0, 90});
    b.transform().setLocalScale({2, 2, 1});
    run.frames(1);
    RectTransform& ra = *a.getComponent<RectTransform>();
    RectTransform& rb = *b.getComponent<RectTransform>();

    EXPECT_EQ(ra.localPointFromScreen(fromCentre(110, 60)).value(), Vec2(10, 10));
    // b is turned a quarter to the left and doubled: screen +x is its -y, at half the distance.
    const Vec2 inB = rb.localPointFromScreen(fromCentre(120, 50)).value();
    EXPECT_NEAR(inB.x, 0.0f, 1e-4f);
    EXPECT_NEAR(inB.y, -10.0f, 1e-4f);
    // Doubling (5, -10) gives (10, -20), and a quarter turn to the left maps (x, y) to (-y, x),
    // which is (20, 10). Both origins coincide, so nothing is added.
    const Vec2 back = rb.convertPoint({5, -10}, ra);
    EXPECT_NEAR(back.x, 20.0f, 1e-4f);
    EXPECT_NEAR(back.y, 10.0f, 1e-4f);
    // Turned and doubled, b covers x from 60 to 100 and y from 50 to 130, counted from the
    // screen's centre. Without the turn the second point would be inside and the first outside.
    EXPECT_TRUE(rb.containsScreenPoint(fromCentre(90, 60)));
    EXPECT_FALSE(rb.containsScreenPoint(fromCentre(110, 60)));

    // Edge-on to the screen: no point of the screen lies in its plane.
    b.transform().setLocalEulerAngles({0, 90, 0});
    // No frame has run since the angles changed, so the conversion must use the current transform
    // and not one kept from the last pass.
    EXPECT_FALSE(rb.localPointFromScreen(fromCentre(0, 0)).has_value());
}

TEST_F(Layout, SnapToPutsTheTargetAtTheScrollViewsOrigin) {
    // The level strip's snap: content position minus target position, both in the scroll
    // view's space, becomes the content's anchored position. With the content anchored at the
    // view's centre that brings the target to the view's origin.
    Object& scroll = createUiObject(canvas, "scrollRect", RectSpec{.sizeDelta = {400, 100}});
    Object& content = createUiObject(scroll, "contentPanel",
                                     RectSpec{.anchoredPosition = {0, 0}, .sizeDelta = {1000, 100}});
    Object& target = createUiObject(content, "level4",
                                    RectSpec{.anchorMin = {0, 0.5f},
                                             .anchorMax = {0, 0.5f},
                                             .anchoredPosition = {450, 0},
                                             .sizeDelta = {100, 100}});
    ui.layout();
    RectTransform& s = *scroll.getComponent<RectTransform>();
    RectTransform& c = *content.getComponent<RectTransform>();
    // The content's left edge is at -500 in the view and the target 450 further right, at -50. The
    // difference 0 - (-50) moves the content to 50 and so the target to 0.
    const Vec2 contentInScroll = c.convertPoint({0, 0}, s);
    const Vec2 targetInScroll = target.getComponent<RectTransform>()->convertPoint({0, 0}, s);
    c.setAnchoredPosition(contentInScroll - targetInScroll);
    ui.layout();
    const Vec2 now = target.getComponent<RectTransform>()->convertPoint({0, 0}, s);
    EXPECT_NEAR(now.x, 0.0f, 1e-3f);
    EXPECT_NEAR(now.y, 0.0f, 1e-3f);
}

TEST_F(Layout, EdgeAndSizeHelpers) {
    Object& parent = createUiObject(canvas, "parent", RectSpec{.sizeDelta = {400, 200}});
    Object& child = createUiObject(parent, "child", RectSpec::stretch(10));
    RectTransform& r = *child.getComponent<RectTransform>();
    // The anchors stay stretched, so a width of 100 is reached through sizeDelta: 100 - 400 =
    // -300. The other axis keeps its 200 - 20 = 180.
    r.setSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_EQ(r.rect().size(), Vec2(100, 180));
    EXPECT_EQ(r.sizeDelta(), Vec2(-300, -20));
    r.setInsetAndSizeFromParentEdge(RectEdge::Left, 10, 50);
    // The inset is measured inwards from the named edge. The parent's top is at 260 + 200 = 460,
    // so the child's top is at 455 and its bottom at 435.
    r.setInsetAndSizeFromParentEdge(RectEdge::Top, 5, 20);
    run.frames(1);
    expectRect(r.screenRect(), {440 + 10, 260 + 200 - 5 - 20, 50, 20});
}

TEST_F(Layout, MovingTheTransformDirectlyMovesTheRectangle) {
    Object& offer =
        createUiObject(canvas, "SpecialOffer", RectSpec{.anchoredPosition = {0, 200}, .sizeDelta = {80, 80}});
    RectTransform& r = *offer.getComponent<RectTransform>();
    run.frames(1);
    // The tween writes the transform's world height and never touches anchoredPosition, which has
    // to be worked back from it. The 40 frames must outlast the half second.
    tweenMoveY(offer.transform(), 0.0f, 0.5f);
    run.frames(40);
    EXPECT_NEAR(offer.transform().position().y, 0.0f, 1e-3f) << "world height 0 is the screen's bottom edge";
    // The anchor is the screen's centre at height 360, so the bottom edge is 360 below it.
    EXPECT_NEAR(r.anchoredPosition().y, -360.0f, 1e-3f);
    run.frames(2);
    EXPECT_NEAR(r.screenRect().center().y, 0.0f, 1e-3f) << "the layout pass keeps the new place";
    world.service<Display>().setSize(1280, 1000);
    run.frames(1);
    // The anchor moves up to 1000 / 2 = 500, and 500 - 360 = 140.
    EXPECT_NEAR(r.screenRect().center().y, 140.0f, 1e-3f) << "and it stays anchored as before";
}

TEST_F(Layout, ReparentingThatKeepsTheWorldPlaceCountsFromTheNewParent) {
    Object& corner = createUiObject(canvas, "corner",
                                    RectSpec{.anchorMin = {1, 1},
                                             .anchorMax = {1, 1},
                                             .pivot = {1, 1},
                                             .anchoredPosition = {0, 0},
                                             .sizeDelta = {200, 200}});
    Object& item =
        createUiObject(canvas, "item", RectSpec{.anchoredPosition = {500, 300}, .sizeDelta = {20, 20}});
    run.frames(1);
    // With no further argument the world place is kept, so it is anchoredPosition that must
    // change.
    item.transform().setParent(&corner.transform());
    RectTransform& r = *item.getComponent<RectTransform>();
    // The corner piece is 200 by 200, so its centre is at (1180, 620), which is (540, 260) from
    // the screen's centre. The item at (500, 300) is therefore at (-40, 40) from it.
    EXPECT_NEAR(r.anchoredPosition().x, 500 - 540, 1e-3f) << "from the corner's centre now";
    EXPECT_NEAR(r.anchoredPosition().y, 300 - 260, 1e-3f);
    run.frames(1);
    EXPECT_NEAR(r.screenRect().center().x, 1140.0f, 1e-3f) << "still where it was on the screen";
    world.service<Display>().setSize(1000, 720);
    run.frames(1);
    // The parent's centre is now at 1000 - 100 = 900, and 40 to its left is 860.
    EXPECT_NEAR(r.screenRect().center().x, 860.0f, 1e-3f) << "and it moves with its new parent";
}

TEST_F(Layout, HorizontalGroupLaysOutARowAndFitsItsStrip) {
    // The width of 10 is far from the fitted one, so the width check passes only if the group
    // really resized the strip.
    Object& strip = createUiObject(canvas, "contentPanel",
                                   RectSpec{.anchorMin = {0, 1},
                                            .anchorMax = {0, 1},
                                            .pivot = {0, 1},
                                            .anchoredPosition = {0, 0},
                                            .sizeDelta = {10, 60}});
    auto& group = strip.addComponent<HorizontalLayoutGroup>();
    group.setPadding({.left = 5, .right = 7, .top = 3, .bottom = 0});
    group.setSpacing(10);
    group.setFitWidth(true);
    std::vector<Object*> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(
            &createUiObject(strip, "Level" + std::to_string(i), RectSpec{.sizeDelta = {100, 40}}));
    // An inactive child must take neither a place nor a gap: three items of 100 and two gaps of 10
    // make 332 with the padding.
    items[2]->setActive(false);
    run.frames(1);
    EXPECT_FLOAT_EQ(strip.getComponent<RectTransform>()->rect().width, 5 + 3 * 100 + 2 * 10 + 7);
    // Each item starts 110 after the one before. The 0 stands in the place of the inactive item
    // and is never read.
    const float lefts[] = {5, 115, 0, 225};
    for (int i : {0, 1, 3}) {
        const UiRect r = items[static_cast<std::size_t>(i)]->getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.x, lefts[i], 1e-3f) << i;
        EXPECT_NEAR(r.y + r.height, 720 - 3, 1e-3f) << i;
        EXPECT_NEAR(r.width, 100, 1e-3f);
    }

    group.setChildAlignment(TextAnchor::LowerRight);
    // Fitting must be off before a width is set by hand, as the group would otherwise size the
    // strip to its children again.
    group.setFitWidth(false);
    strip.getComponent<RectTransform>()->setSizeDelta({500, 60});
    run.frames(1);
    const UiRect last = items[3]->getComponent<RectTransform>()->screenRect();
    // The row now ends at the right padding, 500 - 7 = 493. The bottom padding is 0, so the items
    // rest on the strip's lower edge at 660.
    EXPECT_NEAR(last.x + last.width, 500 - 7, 1e-3f);
    EXPECT_NEAR(last.y, 720 - 60, 1e-3f);
}

TEST_F(Layout, VerticalGroupCanShareOutItsSpace) {
    Object& column = createUiObject(canvas, "column", RectSpec{.sizeDelta = {200, 320}});
    auto& group = column.addComponent<VerticalLayoutGroup>();
    group.setSpacing(10);
    // With both sizes under its control the group ignores the rows' own 20 by 20. Two gaps leave
    // 320 - 20 = 300, which is 100 for each row, across the full width of 200.
    group.setControlChildWidth(true);
    group.setControlChildHeight(true);
    std::vector<Object*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(&createUiObject(column, "row", RectSpec{.sizeDelta = {20, 20}}));
    run.frames(1);
    for (int i = 0; i < 3; ++i) {
        const UiRect r = rows[static_cast<std::size_t>(i)]->getComponent<RectTransform>()->screenRect();
        // The first row is at the top. The column's top edge is at 520, so the lower edges are at
        // 420, 310 and 200.
        expectRect(r, {540, 360 + 160 - 100.0f * static_cast<float>(i + 1) - 10.0f * static_cast<float>(i),
                       200, 100});
    }
}

TEST_F(Layout, NativeSizeIsTheSpritesSize) {
    auto sprite = world.service<Sprites>().add("wheelPiece", 64, 32);
    Object& icon = createUiObject(canvas, "Icon", RectSpec::stretch());
    Image& image = icon.addComponent<Image>();
    image.setNativeSize();
    EXPECT_EQ(icon.getComponent<RectTransform>()->rect().size(), Vec2(1280, 720)) << "no sprite, no change";
    image.setSprite(sprite);
    image.setNativeSize();
    EXPECT_EQ(icon.getComponent<RectTransform>()->rect().size(), Vec2(64, 32));
    // The anchors must close up to one point, because between stretched anchors sizeDelta would be
    // added to the parent's size and 64 by 32 would not be the result.
    EXPECT_EQ(icon.getComponent<RectTransform>()->anchorMax(), Vec2(0, 0));
}

TEST_F(Layout, SpritesComeFromPixelsOrFilesAndBadOnesAreRefused) {
    Sprites& sprites = world.service<Sprites>();
    EXPECT_NE(sprites.addPixels("dot", 1, 1, {255, 0, 0, 255}), nullptr);
    // Four pixels of four bytes need 16 bytes, and only 3 are given. A refused sprite comes back
    // as null, as do an empty name and a zero width.
    EXPECT_EQ(sprites.addPixels("short", 2, 2, {1, 2, 3}), nullptr);
    EXPECT_EQ(sprites.add("", 4, 4), nullptr);
    EXPECT_EQ(sprites.add("flat", 0, 4), nullptr);
    EXPECT_EQ(sprites.loadFile("map", "/nonexistent/map.png"), nullptr);
    EXPECT_TRUE(world.log().contains("cannot read \"/nonexistent/map.png\""));
    EXPECT_EQ(sprites.find("nothing"), nullptr);
    EXPECT_TRUE(world.log().contains("No sprite \"nothing\""));
    EXPECT_EQ(sprites.find("dot")->width, 1);
}

TEST_F(Layout, TheDrawListFollowsTheHierarchyAndTheSortOrder) {
    Object& back = panel(canvas, "back", {0, 0}, {10, 10});
    Object& front = panel(canvas, "front", {0, 0}, {10, 10});
    // Made after front but drawn before it, since a parent is followed by its whole subtree before
    // its next sibling.
    Object& child = panel(back, "child", {0, 0}, {10, 10});
    Object& overlay = createCanvas(world, "Overlay");
    Object& top = panel(overlay, "top", {0, 0}, {10, 10});
    overlay.getComponent<Canvas>()->setSortOrder(5);
    Object& hidden = panel(canvas, "hidden", {0, 0}, {10, 10});
    // An inactive object must be missing from the list altogether.
    hidden.setActive(false);
    ui.layout();
    std::vector<std::string> order;
    for (const UiDrawItem& item : ui.drawList())
        order.push_back(item.graphic.get()->object().name());
    EXPECT_EQ(order, (std::vector<std::string>{"back", "child", "front", "top"}));
    (void)front;
    (void)child;
    (void)top;
}
