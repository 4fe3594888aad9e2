/*
 * Fills a world with a small lit 3D scene and, over it, a canvas of controls, and hands back
 * references to the parts a caller may want to drive or inspect. The 3D objects come first, then
 * the canvas, then each control under a parent that already exists. All boxes share one white
 * rounded sprite and differ only in tint, size and place. The play button's listener and the
 * returned struct share one click counter, so a caller can read the clicks without asking the
 * button.
 */
#include "platform/window/showcase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_system.h"

namespace engine {

// Draws the shape from a distance formula instead of an image file. The box shrunk by the radius
// on each side forms a core; a pixel's distance from that core, less the radius, says how far
// outside the rounded edge it lies. The result is registered with the world's Sprites service
// under the given name.
std::shared_ptr<const Sprite> makeRoundedSprite(World& world, const std::string& name, int width, int height,
                                                float radius) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distance outside the rounded box, pixel centres; one pixel of soft edge.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Clamping at zero makes everything level with the core count as distance 0 on this
            // axis, so only corner pixels have both qx and qy above zero and get the round edge;
            // the sides stay straight.
            const float qx = std::max(std::abs(px - static_cast<float>(width) * 0.5f) -
                                          (static_cast<float>(width) * 0.5f - radius),
                                      0.0f);
            const float qy = std::max(std::abs(py - static_cast<float>(height) * 0.5f) -
                                          (static_cast<float>(height) * 0.5f - radius),
                                      0.0f);
            const float outside = std::sqrt(qx * qx + qy * qy) - radius;
            // Half a pixel inside the edge is opaque, half a pixel outside is clear. For 64 by 64
            // and radius 14, pixel (3, 4) has qx = 10.5 and qy = 9.5, so it lies 0.16 outside and
            // gets alpha 0.34, stored as 87. Pixel (0, 0) lies 5.09 outside and gets 0.
            const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            // The colour is white even where alpha is 0: the shape lives in alpha alone, and the
            // tint is left to the image that uses the sprite.
            rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
            rgba[at + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    return world.service<Sprites>().addPixels(name, width, height, std::move(rgba));
}

namespace {

// Makes a tinted image box; every panel, control and list item below is built from it. Without a
// sprite the image keeps its default type.
Object& uiBox(Object& parent, const std::string& name, const RectSpec& layout, Color color,
              std::shared_ptr<const Sprite> sprite = nullptr) {
    Object& o = createUiObject(parent, name, layout);
    auto& image = o.addComponent<Image>();
    image.setColor(color);
    // This test has to come before the move below, which leaves the pointer null.
    if (sprite != nullptr)
        image.setType(ImageType::Sliced);
    image.setSprite(std::move(sprite));
    return o;
}

Text& label(Object& parent, const std::string& text, int size,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    Object& o = createUiObject(parent, "Text", RectSpec::stretch(4.0f));
    auto& t = o.addComponent<Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setAlignment(alignment);
    // The label lies over its control, so it must not be a pointer target itself, or it would take
    // the clicks meant for the button beneath.
    t.setRaycastTarget(false);
    return t;
}

std::shared_ptr<Material> material(const std::string& name, Color color) {
    auto m = std::make_shared<Material>(name, color);
    return m;
}

} // namespace

// Adds to whatever the scene already holds, so calling it twice gives two of everything. The
// struct's references are filled in as the objects are made.
Showcase buildShowcase(World& world) {
    Showcase s;
    // Has to exist before the play button is wired up, because the listener copies this pointer.
    s.clicks = std::make_shared<int>(0);

    Object& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag(std::string(Camera::kMainCameraTag));
    cameraObject.transform().setPosition({0.0f, 3.0f, -8.0f});
    // The camera looks slightly down: 2.5 units of drop over 8 of distance, about 17 degrees.
    cameraObject.transform().lookAt({0.0f, 0.5f, 0.0f});
    cameraObject.addComponent<Camera>();
    s.camera = cameraObject.ref();

    Object& sun = world.createObject("Directional Light");
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    auto& sunLight = sun.addComponent<Light>(LightType::Directional);
    sunLight.setColor({1.0f, 0.96f, 0.88f, 1.0f});

    Object& ground = world.createObject("Ground");
    ground.addComponent<MeshRenderer>(PrimitiveType::Plane)
        .setSharedMaterial(material("ground", {0.35f, 0.6f, 0.3f, 1.0f}));

    Object& cube = world.createObject("Cube");
    cube.transform().setPosition({-2.0f, 0.5f, 0.0f});
    cube.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    cube.addComponent<MeshRenderer>(PrimitiveType::Cube).setSharedMaterial(material("cube", showcase::kCube));
    s.cube = cube.ref();

    Object& lamp = world.createObject("Lamp");
    lamp.transform().setPosition({2.0f, 1.0f, 0.0f});
    auto lampMaterial = material("lamp", {0.9f, 0.8f, 0.2f, 1.0f});
    lampMaterial->setColor("_EmissionColor", {0.6f, 0.5f, 0.1f, 1.0f});
    lamp.addComponent<MeshRenderer>(PrimitiveType::Sphere).setSharedMaterial(lampMaterial);
    // The light sits on the glowing sphere's own object, so the two move together. With a range of
    // 4 the pillar's centre, 2.83 away, is within reach, while the cube's centre, 4.03 away, is
    // just outside.
    auto& point = lamp.addComponent<Light>(LightType::Point);
    point.setColor({1.0f, 0.8f, 0.3f, 1.0f});
    point.setRange(4.0f);

    Object& pillar = world.createObject("Pillar");
    pillar.transform().setPosition({0.0f, 1.0f, 2.0f});
    pillar.addComponent<MeshRenderer>(PrimitiveType::Cylinder)
        .setSharedMaterial(material("pillar", {0.8f, 0.8f, 0.85f, 1.0f}));

    Object& path = world.createObject("Path");
    auto& line = path.addComponent<LineRenderer>();
    std::vector<Vec3> ring;
    for (int i = 0; i < 24; ++i) {
        // The 24 points are 15 degrees apart: i = 6 gives 90 degrees, the point (0, 0.05, 3.5).
        // The last is at 345 degrees, and setLoop() closes the gap, so the first point is not
        // repeated. The height of 0.05 keeps the ring from lying in the ground's plane.
        const float a = static_cast<float>(i) / 24.0f * 2.0f * kPi;
        ring.push_back({std::cos(a) * 3.5f, 0.05f, std::sin(a) * 3.5f});
    }
    line.setPositions(ring);
    line.setLoop(true);
    line.setStartWidth(0.1f);
    line.setEndWidth(0.1f);
    line.setStartColor({1.0f, 1.0f, 1.0f, 1.0f});
    line.setEndColor({0.2f, 0.6f, 1.0f, 1.0f});

    Object& sparks = world.createObject("Sparks");
    // Straight above the lamp: the same x and z, 0.6 higher.
    sparks.transform().setPosition({2.0f, 1.6f, 0.0f});
    sparks.transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSettings settings;
    // At 30 a second, each living 1.2 seconds, about 36 particles are alive once the stream is
    // steady. The end colour's alpha of 0 lets them fade out instead of vanishing at once.
    settings.emissionRate = 30.0f;
    settings.startLifetime = 1.2f;
    settings.startSpeed = 1.5f;
    settings.startSize = 0.15f;
    settings.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
    settings.endColor = {1.0f, 0.3f, 0.1f, 0.0f};
    settings.gravityModifier = 0.3f;
    sparks.addComponent<ParticleSystem>(settings);

    // The interface.
    Object& canvasObject = createCanvas(world, "Canvas");
    s.canvas = canvasObject.ref();
    // Made once and shared by all the boxes below; each box tints it through its image colour.
    const auto rounded = makeRoundedSprite(world, "showcase/rounded", 64, 64, 14.0f);

    // The anchors span the canvas's top edge, so sizeDelta.x is added to the canvas width: 800
    // wide gives a title of 760, 20 free on each side. The top edge stays 16 below the canvas's.
    Object& titleObject = createUiObject(canvasObject, "Title",
                                         RectSpec{.anchorMin = {0.0f, 1.0f},
                                                  .anchorMax = {1.0f, 1.0f},
                                                  .pivot = {0.5f, 1.0f},
                                                  .anchoredPosition = {0.0f, -16.0f},
                                                  .sizeDelta = {-40.0f, 60.0f}});
    auto& title = titleObject.addComponent<Text>();
    // Puts colour, bold, italic and size tags in one string, along with accented Latin, Greek and
    // Cyrillic letters, so the font needs glyphs beyond ASCII. The size tag overrides the font
    // size of 40 for its part.
    title.setText("<color=#FFD24A>Farm</color> window <b>showcase</b> <i>italic</i> <size=24>Ünïcödé Ωμέγα "
                  "Привет</size>");
    title.setFontSize(40);
    title.setAlignment(TextAnchor::UpperCenter);
    s.title = titleObject.ref();

    // Pinned to the lower left corner, the panel covers x from 24 to 384 and y from 24 to 444. Its
    // 360 by 420 is what the offsets of the controls inside are chosen for.
    Object& panel = uiBox(canvasObject, "Panel",
                          RectSpec{.anchorMin = {0.0f, 0.0f},
                                   .anchorMax = {0.0f, 0.0f},
                                   .pivot = {0.0f, 0.0f},
                                   .anchoredPosition = {24.0f, 24.0f},
                                   .sizeDelta = {360.0f, 420.0f}},
                          showcase::kBackground, rounded);

    Object& play = uiBox(panel, "PlayButton",
                         RectSpec{.anchorMin = {0.5f, 1.0f},
                                  .anchorMax = {0.5f, 1.0f},
                                  .anchoredPosition = {0.0f, -60.0f},
                                  .sizeDelta = {280.0f, 64.0f}},
                         showcase::kPlay, rounded);
    auto& playButton = play.addComponent<Button>();
    std::shared_ptr<int> clicks = s.clicks;
    // The listener captures the pointer by value, so the counter stays alive for as long as the
    // button can be clicked, even when the caller has dropped the Showcase.
    playButton.onClick.add([clicks] { ++*clicks; });
    label(play, "<b>PLAY</b>", 30);
    s.playButton = play.ref();

    // Same anchors and size as the play button, 80 lower; with a height of 64 that leaves a gap of
    // 16 between them.
    Object& disabled = uiBox(panel, "DisabledButton",
                             RectSpec{.anchorMin = {0.5f, 1.0f},
                                      .anchorMax = {0.5f, 1.0f},
                                      .anchoredPosition = {0.0f, -140.0f},
                                      .sizeDelta = {280.0f, 64.0f}},
                             showcase::kDisabled, rounded);
    disabled.addComponent<Button>().setInteractable(false);
    label(disabled, "Locked", 26);
    s.disabledButton = disabled.ref();

    // The pivot at the left middle makes the offset mean the left edge and the centre line: the
    // box covers x from 40 to 84, and the label, placed the same way at 100, starts 16 after it on
    // the same line.
    Object& toggleObject = uiBox(panel, "MusicToggle",
                                 RectSpec{.anchorMin = {0.0f, 1.0f},
                                          .anchorMax = {0.0f, 1.0f},
                                          .pivot = {0.0f, 0.5f},
                                          .anchoredPosition = {40.0f, -215.0f},
                                          .sizeDelta = {44.0f, 44.0f}},
                                 {0.95f, 0.95f, 0.95f, 1.0f}, rounded);
    auto& toggle = toggleObject.addComponent<Toggle>();
    Object& check =
        uiBox(toggleObject, "Checkmark", RectSpec::stretch(9.0f), {0.15f, 0.65f, 0.25f, 1.0f}, rounded);
    // The checkmark covers most of the box, so it is taken out of pointer tests and clicks reach
    // the toggle's own image.
    check.getComponent<Image>()->setRaycastTarget(false);
    toggle.setGraphic(check.getComponent<Image>());
    Object& toggleLabel = createUiObject(panel, "MusicLabel",
                                         RectSpec{.anchorMin = {0.0f, 1.0f},
                                                  .anchorMax = {0.0f, 1.0f},
                                                  .pivot = {0.0f, 0.5f},
                                                  .anchoredPosition = {100.0f, -215.0f},
                                                  .sizeDelta = {220.0f, 44.0f}});
    auto& musicText = toggleLabel.addComponent<Text>();
    musicText.setText("Music <color=#9EE59E>on</color>");
    musicText.setFontSize(24);
    musicText.setAlignment(TextAnchor::MiddleLeft);
    s.toggle = toggleObject.ref();

    // The track is only 16 high; the handle's 28 reaches 6 past it above and below, giving the
    // pointer more to grab.
    Object& sliderObject = uiBox(panel, "VolumeSlider",
                                 RectSpec{.anchorMin = {0.5f, 1.0f},
                                          .anchorMax = {0.5f, 1.0f},
                                          .anchoredPosition = {0.0f, -290.0f},
                                          .sizeDelta = {280.0f, 16.0f}},
                                 {0.08f, 0.15f, 0.10f, 1.0f}, rounded);
    Object& fill = uiBox(sliderObject, "Fill", RectSpec::stretch(), {0.35f, 0.8f, 0.4f, 1.0f}, rounded);
    fill.getComponent<Image>()->setRaycastTarget(false);
    Object& handle = uiBox(sliderObject, "Handle", RectSpec{.sizeDelta = {28.0f, 28.0f}},
                           {1.0f, 1.0f, 1.0f, 1.0f}, rounded);
    auto& slider = sliderObject.addComponent<Slider>();
    // Both parts are handed over before the value is set, so the slider already holds them when it
    // takes 0.65.
    slider.setFillRect(fill.getComponent<RectTransform>());
    slider.setHandleRect(handle.getComponent<RectTransform>());
    slider.setValue(0.65f);
    s.slider = sliderObject.ref();

    // Stretched along the panel's bottom with 16 free on each side: 360 - 32 = 328 wide, covering
    // 16 to 96 above the panel's lower edge. The text is longer than one such line, which is what
    // makes it wrap.
    Object& hint = createUiObject(panel, "Hint",
                                  RectSpec{.anchorMin = {0.0f, 0.0f},
                                           .anchorMax = {1.0f, 0.0f},
                                           .pivot = {0.5f, 0.0f},
                                           .anchoredPosition = {0.0f, 16.0f},
                                           .sizeDelta = {-32.0f, 80.0f}});
    auto& hintText = hint.addComponent<Text>();
    hintText.setText("A long line of text wraps inside its rectangle, with <color=red>red</color>, "
                     "<color=#66CCFF>blue</color> and plain words.");
    hintText.setFontSize(18);

    Object& view = uiBox(canvasObject, "ScrollView",
                         RectSpec{.anchorMin = {1.0f, 0.0f},
                                  .anchorMax = {1.0f, 0.0f},
                                  .pivot = {1.0f, 0.0f},
                                  .anchoredPosition = {-24.0f, 220.0f},
                                  .sizeDelta = {300.0f, 260.0f}},
                         {0.05f, 0.05f, 0.08f, 0.85f}, rounded);
    // Clips the list to the view's rectangle; without it the items scrolled out would be drawn
    // over the rest of the canvas.
    view.addComponent<RectMask>();
    // Hung from the view's top edge and as wide as the view. The height of 0 is only a start: the
    // layout group sets it from the items.
    Object& content = createUiObject(view, "Content",
                                     RectSpec{.anchorMin = {0.0f, 1.0f},
                                              .anchorMax = {1.0f, 1.0f},
                                              .pivot = {0.5f, 1.0f},
                                              .sizeDelta = {0.0f, 0.0f}});
    auto& column = content.addComponent<VerticalLayoutGroup>();
    column.setPadding({12.0f, 12.0f, 12.0f, 12.0f});
    column.setSpacing(10.0f);
    column.setControlChildWidth(true);
    // Eight items of 60, seven gaps of 10 and padding of 12 at both ends make 574, against a view
    // of 260, so there are 314 units to scroll.
    column.setFitHeight(true);
    for (int i = 0; i < 8; ++i) {
        // The width of 0 is a placeholder; the column sets it to 300 - 24 = 276.
        Object& item = uiBox(content, "Item " + std::to_string(i + 1), RectSpec{.sizeDelta = {0.0f, 60.0f}},
                             showcase::kScrollItem, rounded);
        label(item, "Level " + std::to_string(i + 1), 22);
    }
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.setContent(content.getComponent<RectTransform>());
    scroll.setHorizontal(false);
    s.scrollView = view.ref();
    return s;
}

} // namespace engine
