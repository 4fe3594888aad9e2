// The 3D view as the quality level sets it: shadows and their filtered edges, fog into the
// horizon, vertex colours, multisampled edges, a lower resolution, and cameras that draw into
// textures shown by the interface.
#include <set>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/visual/camera.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_builder.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/quality_settings.h"
#include "tests/platform/window/window_fixture.h"

using namespace windowtest;

namespace {

// Each test builds a small scene, lets frames run and then compares pixels of a captured picture.
// The helpers place a camera, shapes and a sun, and screenOf gives the pixel where a point of the
// world should appear, so a test can ask for the colour of a thing by its position. The quality
// level or component is changed first, frames run next, and the statistics and the shot are read
// last, because both describe what has already been drawn.
class WindowLighting : public WindowTest {
protected:
    // The eye and the target must be different points, since their difference is the viewing
    // direction. The black background matters when clear is SolidColor: the tests that count edge
    // pixels or look beside a picture rely on the empty screen being dark.
    Camera& addCamera(Vec3 eye, Vec3 target, CameraClearFlags clear = CameraClearFlags::Skybox) {
        Object& o = world.createObject("Camera");
        o.setTag(std::string(Camera::kMainCameraTag));
        o.transform().setPosition(eye);
        o.transform().setRotation(quatLookRotation(target - eye));
        Camera& c = o.addComponent<Camera>();
        c.setClearFlags(clear);
        c.setBackgroundColor(Color::black());
        return c;
    }
    // A cube scaled by 2 reaches one unit to either side of its position, which is what the shadow
    // positions in the tests are worked out from. The material is made here for this one shape, so
    // colours are not shared between shapes.
    Object& addShape(const char* name, PrimitiveType type, Vec3 at, Vec3 scale, Color colour) {
        Object& o = world.createObject(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        o.addComponent<MeshRenderer>(type).setSharedMaterial(std::make_shared<Material>(name, colour));
        return o;
    }
    // The vector is the way the light travels, so a sun overhead has a negative y. No position is
    // set, because a directional light shines the same way everywhere.
    void addSun(Vec3 direction) {
        Object& o = world.createObject("Sun");
        o.transform().setRotation(quatLookRotation(direction));
        o.addComponent<Light>(LightType::Directional);
    }
    // Drops the projected point's depth and keeps x and y, the pixel position that colorAt takes.
    Vec2 screenOf(const Camera& c, Vec3 p) {
        const Vec3 s = c.worldToScreenPoint(p);
        return {s.x, s.y};
    }
    // The sum of the three channels, from 0 for black to 765 for white, with alpha left out. The
    // limits in the tests are on this scale, so a difference of 6 is about 2 in a channel.
    static int brightness(Color32 c) { return c.r + c.g + c.b; }
};

TEST_F(WindowLighting, TheQualityLevelChoosesShadowsSamplesAndResolution) {
    const Camera& camera = addCamera({0, 8, -6}, {0, 0, 0});
    addShape("Ground", PrimitiveType::Plane, {0, 0, 0}, {3, 1, 3}, {0.6f, 0.6f, 0.6f, 1});
    addShape("Block", PrimitiveType::Cube, {0, 2, 0}, {2, 0.5f, 2}, {0.8f, 0.2f, 0.2f, 1});
    addSun({0.0f, -1.0f, 0.05f});
    // The camera must see the ground under the block. On the line from the eye to the origin, z is
    // about -1.7 at the block's top (y 2.25) and -1.3 at its bottom (y 1.75), while the block
    // begins at z -1, so the view passes in front of it. The sun is almost overhead and keeps the
    // shadow on this point; x 4 is well outside it.
    const Vec2 beneath = screenOf(camera, {0, 0, 0});
    const Vec2 open = screenOf(camera, {4, 0, 0});
    QualitySettings& quality = world.service<QualitySettings>();

    quality.setLevel(0);
    frames(2);
    // A copy of the numbers of the last frame, taken before any other level is set.
    const FrameStats low = game->renderer().stats();
    EXPECT_EQ(low.shadowCasters, 0);
    EXPECT_EQ(low.multisamples, 1);
    EXPECT_NEAR(low.renderScale, 0.7f, 0.01f);
    ScreenImage image = shot();
    // The 3D view is drawn at 0.7 of the screen, about 896 columns for 1280, and stretched. The
    // picture keeps its full size, so positions from screenOf hold at every level.
    EXPECT_EQ(image.width, 1280) << "the frame keeps the screen's size";
    EXPECT_NEAR(brightness(colorAt(image, beneath)), brightness(colorAt(image, open)), 6)
        << "no shadow: " << describe(colorAt(image, beneath)) << " against "
        << describe(colorAt(image, open));

    for (int level : {2, 3, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        quality.setLevel(level);
        frames(2);
        const FrameStats s = game->renderer().stats();
        EXPECT_EQ(s.shadowCasters, 2) << "the ground and the block";
        EXPECT_EQ(s.renderScale, 1.0f);
        // The preset is a wish that the context may not be able to meet, so the smaller of the two
        // numbers is expected. With a limit of 4, a preset of 8 would have to give 4.
        EXPECT_EQ(s.multisamples, std::min(QualitySettings::presetAt(level).multisamples,
                                           game->renderer().maxMultisamples()));
        image = shot();
        keepShot(image, "lighting_level_" + std::to_string(level));
        // The shadow has to take away more than a quarter of the light: if the open ground sums to
        // 400, the shaded ground must stay below 300.
        EXPECT_LT(brightness(colorAt(image, beneath)), brightness(colorAt(image, open)) * 3 / 4)
            << describe(colorAt(image, beneath)) << " in the block's shadow, "
            << describe(colorAt(image, open)) << " in the sun";
    }
}

TEST_F(WindowLighting, ShadowEdgesAreFilteredAtTheHigherLevels) {
    // The small step back in z keeps the view from being exactly vertical. Looking straight down
    // would be parallel to the up axis, which leaves the camera's sideways direction undefined.
    const Camera& camera = addCamera({0, 6, -0.01f}, {0, 0, 0});
    addShape("Ground", PrimitiveType::Plane, {0, 0, 0}, {3, 1, 3}, {0.7f, 0.7f, 0.7f, 1});
    addShape("Block", PrimitiveType::Cube, {0, 1, 0}, {2, 0.2f, 2}, {0.2f, 0.2f, 0.8f, 1});
    // The light moves 0.3 to the right for each unit it falls, so the block's top right edge at x
    // 1, y 1.1 throws its shadow to about x 1.33, inside the stretch that is scanned.
    addSun({0.3f, -1.0f, 0.0f});
    // Across the shadow's edge, which lies to the right of the block (x from 1 to 2).
    auto shades = [&] {
        const ScreenImage image = shot();
        // A set keeps a repeated shade once, so its size is the number of different steps along
        // the row and not the number of pixels.
        std::set<int> seen;
        const Vec2 from = screenOf(camera, {1.1f, 0, 0});
        const Vec2 to = screenOf(camera, {2.2f, 0, 0});
        // Both ends lie at the same height on the screen, so one row is walked pixel by pixel,
        // from the smaller x to the larger. Dividing by 4 joins shades that hardly differ: sums of
        // 300 and 303 both count as 75, while 304 counts as 76.
        for (float x = std::min(from.x, to.x); x <= std::max(from.x, to.x); x += 1.0f)
            seen.insert(brightness(colorAt(image, {x, from.y})) / 4);
        return seen.size();
    };
    world.service<QualitySettings>().setLevel(2);
    frames(2);
    // The lambda takes a new shot at each call, so it has to run after the frames of its own level
    // and before the next level is set.
    const std::size_t hard = shades();
    world.service<QualitySettings>().setLevel(5);
    frames(2);
    const std::size_t soft = shades();
    EXPECT_GE(hard, 2u) << "a shadow edge and the sun beside it";
    EXPECT_GT(soft, hard) << "more steps of shade across a filtered edge";
}

// A full-screen dimmer over a stretched 3D view and boxes, see-through and opaque, is mixed into what it
// covers instead of drawn over it: the picture is the one drawn with the dimmer as a box of its own, which it
// still is where it leaves a pixel of the screen uncovered.
TEST_F(WindowLighting, AFullScreenDimmerLooksTheSameFoldedIntoWhatItCovers) {
    // The lowest level draws the 3D view below the screen's resolution, which gives the stretched
    // view this test needs.
    world.service<QualitySettings>().setLevel(0);
    addCamera({0, 2, -6}, {0, 0, 0});
    addShape("Ground", PrimitiveType::Plane, {0, 0, 0}, {3, 1, 3}, {0.6f, 0.6f, 0.6f, 1});
    addShape("Block", PrimitiveType::Cube, {0, 1, 0}, {2, 1, 2}, {0.8f, 0.2f, 0.2f, 1});
    addSun({0.3f, -1.0f, 0.2f});
    Object& canvas = createCanvas(world, "Menu");
    Object& panel = createUiObject(canvas, "Panel", RectSpec{.sizeDelta = {500, 300}});
    // The see-through panel and the opaque box cover both ways a colour can be mixed with the
    // dimmer: one still lets the 3D view through, the other hides it.
    panel.addComponent<Image>().setColor({0.2f, 0.5f, 0.9f, 0.7f});
    Object& opaque =
        createUiObject(canvas, "Opaque", RectSpec{.anchoredPosition = {-300, 0}, .sizeDelta = {200, 200}});
    opaque.addComponent<Image>().setColor({1.0f, 0.9f, 0.1f, 1.0f});
    struct Case {
        const char* name;
        Color dimmer;
    };
    // Black, a slight tint and white make sure that the dimmer's colour is mixed in as well as its
    // alpha. Black alone would not show a colour that was dropped.
    const Case cases[] = {
        {"dark", {0.0f, 0.0f, 0.0f, 0.6f}},
        {"tinted", {0.02f, 0.05f, 0.02f, 0.62f}},
        {"light", {1.0f, 1.0f, 1.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& popup = createCanvas(world, "Popup");
        // The high sort order puts the dimmer over the boxes of the menu canvas, so they are among
        // the things it covers.
        popup.getComponent<Canvas>()->setSortOrder(10);
        Object& dimmer = createUiObject(popup, "Dimmer", RectSpec::stretch());
        dimmer.addComponent<Image>().setColor(c.dimmer);
        frames(2);
        // Stops here if the view is at full resolution, since the comparison below would then not
        // be about a stretched view.
        ASSERT_LT(game->renderer().stats().renderScale, 1.0f) << "the 3D view is stretched";
        const ScreenImage folded = shot();
        EXPECT_TRUE(game->renderer().stats().dimmerFolded);
        // Short of the screen's width by a pixel: drawn as a box.
        dimmer.getComponent<RectTransform>()->setSizeDelta({-1.0f, 0.0f});
        frames(2);
        const ScreenImage drawn = shot();
        EXPECT_FALSE(game->renderer().stats().dimmerFolded);
        // The pixels are compared by the same x and y in both pictures, which needs equal widths.
        ASSERT_EQ(folded.width, drawn.width);
        int worst = 0;
        // The first and last columns are left out, because the dimmer is now narrower than the
        // screen and may not fully cover them: in a width of 1280, x runs from 1 to 1278. Its
        // height is unchanged, so all rows count.
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 1; x + 1 < drawn.width; ++x) {
                const std::uint32_t a = folded.pixel(x, y);
                const std::uint32_t b = drawn.pixel(x, y);
                // Each shift picks one 8-bit channel of the packed pixel. The values become signed
                // before they are subtracted, as an unsigned difference below zero would wrap to a
                // huge number.
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 255u) -
                                                     static_cast<int>((b >> shift) & 255u)));
            }
        EXPECT_LE(worst, 2) << "the most a channel differs";
        // The popup goes before the next case, or its dimmer would still darken the screen under
        // the next one. The references popup and dimmer must not be used after this.
        world.destroy(popup);
    }
}

TEST_F(WindowLighting, FarThingsFadeIntoTheHorizonAndVertexColoursShow) {
    auto& env = world.createObject("Environment").addComponent<Environment>();
    // Things nearer than 10 keep their colour and things beyond 60 take the horizon's. The near
    // cube stands about 5 from the camera and the far one more than 100, so neither falls in the
    // blend between.
    env.fogStart = 10.0f;
    env.fogEnd = 60.0f;
    const Camera& camera = addCamera({0, 1, 0}, {0, 1, 10});
    addSun({0.3f, -1.0f, 0.5f});
    addShape("Near", PrimitiveType::Cube, {-1, 1, 5}, Vec3(1.0f), {0.1f, 0.1f, 0.1f, 1});
    // The cube is almost black, so a match with the horizon's colour has to come from the fog. It
    // stands far to the side, where the two close boxes do not hide it.
    addShape("Far", PrimitiveType::Cube, {60, 1, 100}, Vec3(20.0f), {0.1f, 0.1f, 0.1f, 1});
    MeshBuilder built("painted");
    built.box({1, 1, 1}, {0.1f, 0.3f, 0.9f, 1.0f});
    Object& painted = world.createObject("Painted");
    painted.transform().setPosition({1.2f, 1, 5});
    // The renderer gets a mesh but no material, which leaves the colours stored in the vertices as
    // the source of the blue.
    painted.addComponent<MeshRenderer>().setMesh(built.build());
    frames(2);
    const ScreenImage image = shot();
    keepShot(image, "fog");
    const Color32 nearColour = colorAt(image, screenOf(camera, {-1, 1, 5}));
    const Color32 farColour = colorAt(image, screenOf(camera, {60, 1, 100}));
    EXPECT_LT(brightness(nearColour), 150) << describe(nearColour);
    EXPECT_TRUE(near(farColour, env.skyHorizon, 6)) << "past the fog's end: " << describe(farColour);
    // Aims at the front face: the box is one unit deep and centred at z 5, so the face is at z
    // 4.5.
    const Color32 blue = colorAt(image, screenOf(camera, {1.2f, 1, 4.5f}));
    EXPECT_GT(blue.b, blue.r * 2) << "the mesh's own colours, without a material: " << describe(blue);
}

TEST_F(WindowLighting, MultisamplingSmoothsEdges) {
    // With a single sample at both levels the two counts below would have no reason to differ.
    if (game->renderer().maxMultisamples() < 2)
        GTEST_SKIP() << "the context offers no multisampling";
    const Camera& camera = addCamera({0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
    Object& block = addShape("Block", PrimitiveType::Cube, {0, 0, 0}, Vec3(2.0f), Color::white());
    // A tilted edge crosses the pixel grid at many places, and those crossings are the partly
    // covered pixels to count. An upright edge could line up with the grid and leave few or none.
    block.transform().setRotation(quatFromEuler(0, 0, 17));
    const Vec2 centre = screenOf(camera, {0, 0, 0});
    auto partial = [&] {
        const ScreenImage image = shot();
        int between = 0;
        // Looks at 400 by 200 pixels around the block's centre.
        for (float y = centre.y - 100; y < centre.y + 100; y += 1.0f)
            for (float x = centre.x - 200; x < centre.x + 200; x += 1.0f) {
                const int b = brightness(colorAt(image, {x, y}));
                // Counts sums from 31 to 599, which are neither the black background nor nearly
                // white. The conditional binds more loosely than the two comparisons, so it
                // applies to both together.
                between += b > 30 && b < 600 ? 1 : 0;
            }
        return between;
    };
    world.service<QualitySettings>().setLevel(2);
    frames(2);
    const int jagged = partial();
    world.service<QualitySettings>().setLevel(5);
    frames(2);
    // The margin of 50 pixels keeps a few stray differences between the shots from passing as
    // smoothing.
    EXPECT_GT(partial(), jagged + 50) << "edge pixels between the block and the background";
}

TEST_F(WindowLighting, CamerasDrawIntoTexturesThatTheInterfaceShows) {
    addCamera({0, 0, -10}, {0, 0, 0}, CameraClearFlags::SolidColor);
    // The texture's camera sees a red block in the upper half of its picture.
    Object& eye = world.createObject("MapCamera");
    // The map's scene lies 100 units to the side, out of the screen camera's sight. The camera is
    // not turned and looks along positive z, at the block in front of it.
    eye.transform().setPosition({100, 0, -5});
    Camera& mapCamera = eye.addComponent<Camera>();
    mapCamera.setClearFlags(CameraClearFlags::SolidColor);
    // Blue tells this camera's background from the black one of the screen's camera.
    mapCamera.setBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    auto texture = std::make_shared<RenderTexture>(RenderTexture{"map", 64, 64});
    mapCamera.setTargetTexture(texture);
    // The cube reaches from y 0.45 to 1.95 while the camera is at y 0, so it lies entirely above
    // the middle of the picture.
    addShape("Red", PrimitiveType::Cube, {100, 1.2f, 0}, Vec3(1.5f), Color::red())
        .getComponent<MeshRenderer>();
    addSun({0, 0, 1});

    Object& canvas = createCanvas(world);
    Object& picture =
        createUiObject(canvas, "Picture", RectSpec{.anchoredPosition = {0, 0}, .sizeDelta = {200, 200}});
    picture.addComponent<Image>().setSprite(world.service<Sprites>().addRenderTexture("map", texture));
    frames(2);
    const ScreenImage image = shot();
    keepShot(image, "render_texture");
    const UiRect r = picture.getComponent<RectTransform>()->screenRect();
    // Screen y grows upwards, so three quarters of the height is in the upper half. A picture
    // shown upside down would give blue here and red below.
    const Color32 top = colorAt(image, {r.center().x, r.y + r.height * 0.75f});
    const Color32 bottom = colorAt(image, {r.center().x, r.y + r.height * 0.2f});
    EXPECT_GT(top.r, 120) << "the block, upright in the picture: " << describe(top);
    EXPECT_LT(top.b, 60) << describe(top);
    EXPECT_GT(bottom.b, 200) << "the texture camera's background below it: " << describe(bottom);
    const Color32 outside = colorAt(image, {r.x - 20, r.center().y});
    EXPECT_LT(brightness(outside), 10) << "the texture camera does not draw on the screen";

    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;
    // The size has to be right before the bytes are indexed below, so a failure ends the test
    // here.
    ASSERT_TRUE(game->renderer().readRenderTexture(*texture, w, h, rgba));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    // Four bytes a pixel, so row 16, column 32 begins at byte 4224. That is a quarter down and
    // half across, the same place as the upper point read from the screen. Red is at this byte and
    // blue two further on.
    const std::size_t upper = (16u * 64u + 32u) * 4u; // row 16 from the top
    EXPECT_GT(rgba[upper], 120);
    EXPECT_LT(rgba[upper + 2], 60);
    EXPECT_FALSE(game->renderer().readRenderTexture(RenderTexture{"never drawn", 8, 8}, w, h, rgba));

    // Redrawn on every other frame, the picture stays in between; a camera with a new texture
    // draws it on its first frame whatever its turn.
    mapCamera.setRedrawInterval(2);
    std::vector<int> cameras;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        cameras.push_back(game->renderer().stats().cameras);
        // Read after each frame, including those on which the map camera rests, to show that the
        // old picture is still there.
        ASSERT_TRUE(game->renderer().readRenderTexture(*texture, w, h, rgba));
        EXPECT_GT(rgba[upper], 120) << "frame " << i;
    }
    // The sum leaves open which frame is the map's turn: the counts may run 2, 1, 2, 1 or 1, 2, 1,
    // 2. The next two checks make sure that the pattern repeats.
    EXPECT_EQ(cameras[0] + cameras[1], 3) << "the screen's camera on both frames, the map's on one";
    EXPECT_EQ(cameras[0], cameras[2]);
    EXPECT_EQ(cameras[1], cameras[3]);
    // Two frames in a row must include one that is not the camera's turn, so two cameras on both
    // of them shows that a new texture does not wait. The widths are 32 and 33.
    for (int i = 0; i < 2; ++i) {
        mapCamera.setTargetTexture(std::make_shared<RenderTexture>(RenderTexture{"map", 32 + i, 32}));
        frames(1);
        EXPECT_EQ(game->renderer().stats().cameras, 2) << "a new picture, on frame " << i;
        EXPECT_TRUE(game->renderer().readRenderTexture(*mapCamera.targetTexture(), w, h, rgba));
    }
}

} // namespace

// A route drawn flat lies on the ground; turned to the camera, the same strip stands up off it
// (over whatever stands on the route).
TEST_F(WindowLighting, AFlatLineLiesOnTheGround) {
    // This level draws no shadows, so none can darken the strip's colour.
    world.service<QualitySettings>().setLevel(0);
    const Camera& camera = addCamera({0, 2.5f, -7}, {0, 0.5f, 0});
    addShape("Ground", PrimitiveType::Plane, {0, 0, 0}, {3, 1, 3}, {0.3f, 0.5f, 0.3f, 1});
    addSun({0.3f, -1.0f, 0.4f});
    Object& route = world.createObject("Route");
    LineRenderer& line = route.addComponent<LineRenderer>();
    line.setPositions({{-5, 0, 0}, {5, 0, 0}});
    // Lying flat, the strip covers z from -1.5 to 1.5 around the route, so the ground point at z
    // -1 is on it.
    line.setStartWidth(3.0f);
    line.setEndWidth(3.0f);
    line.setStartColor({1.0f, 0.9f, 0.0f, 1});
    line.setEndColor({1.0f, 0.9f, 0.0f, 1});
    // On the ground, a metre towards the camera from the route's middle; and a point 0.8 m up
    // in the plane a strip turned to the camera would stand in.
    const Vec2 onGround = screenOf(camera, {2, 0, -1.0f});
    const Vec3 toEye = glm::normalize(Vec3(0, 2.5f, -7));
    // The cross product is at right angles to both the route and the line to the eye, and gives
    // about (0, 0.80, 0.29), within the strip's half width of 1.5. Seen past this point, the
    // ground is met near z 3.7, behind the flat strip, so the same pixel is not yellow until the
    // strip is turned.
    const Vec2 upright = screenOf(camera, glm::normalize(glm::cross(Vec3(1, 0, 0), toEye)) * 0.85f);
    // The line's colour is about 255, 230, 0. The ground's red of 0.3 is far below the limit, so
    // grass cannot pass for the strip.
    const auto yellow = [](Color32 c) { return c.r > 200 && c.g > 180 && c.b < 80; };

    line.setAlignment(LineAlignment::Flat);
    frames(2);
    ScreenImage flat = shot();
    EXPECT_TRUE(yellow(colorAt(flat, onGround))) << describe(colorAt(flat, onGround)) << ": on the ground";
    EXPECT_FALSE(yellow(colorAt(flat, upright))) << "nothing stands up";

    // Nothing else changes between the two shots, so the difference comes from the alignment.
    line.setAlignment(LineAlignment::View);
    frames(2);
    ScreenImage view = shot();
    EXPECT_TRUE(yellow(colorAt(view, upright)))
        << describe(colorAt(view, upright)) << ": turned to the camera, the strip stands up";
}
