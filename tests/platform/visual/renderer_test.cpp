/*
 * Exercises the drawable components through their public setters and getters: who shares a
 * material, where line points end up, which light counts as the sun, and which numbers are
 * refused. Each test builds its own World, adds components to objects in it and reads the results
 * back, so no state passes from one test to the next. Refusals show up in the world's log, and
 * tests clear it before a check that must see new lines alone.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_system.h"
#include "platform/visual/resources.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the axis that is off. The tolerance absorbs the
// rounding that rotations leave behind.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RendererMaterials, SharedChangesReachEveryUserUntilOneTakesItsOwnCopy) {
    World w(enginetest::quietSettings());
    auto neon = w.service<Resources>().addMaterial("material/neon", Material("NeonPipes"));
    auto& a = w.createObject("A").addComponent<MeshRenderer>();
    auto& b = w.createObject("B").addComponent<MeshRenderer>();
    // Both lookups by name must yield the very object neon points to; the colour set through neon
    // below reaches a and b for that reason.
    a.setSharedMaterial(loadMaterial(w, "material/neon"));
    b.setSharedMaterial(loadMaterial(w, "material/neon"));

    neon->setColor("_EmissionColor", Color::green());
    EXPECT_EQ(a.sharedMaterial()->getColor("_EmissionColor"), Color::green());
    EXPECT_EQ(b.sharedMaterial()->getColor("_EmissionColor"), Color::green());

    // Asking for material() is not a plain read: the first call makes the copy and puts it in the
    // renderer's slot. Use sharedMaterial() to look without detaching the renderer.
    const auto own = a.material();
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_NE(own, neon);
    EXPECT_EQ(own->name(), "NeonPipes (Instance)");
    EXPECT_EQ(own->getColor("_EmissionColor"), Color::green()) << "the copy starts with the shared values";
    EXPECT_EQ(a.material(), own) << "made once, then kept";
    EXPECT_EQ(a.sharedMaterial(), own) << "the copy takes the shared slot";

    own->setColor(Color::red());
    EXPECT_EQ(neon->color(), Color::white()) << "changing the copy leaves the shared material";
    EXPECT_EQ(b.sharedMaterial()->color(), Color::white());
    neon->setColor(Color::blue());
    EXPECT_EQ(a.material()->color(), Color::red()) << "the shared material no longer reaches the copy";
    EXPECT_EQ(b.sharedMaterial()->color(), Color::blue());

    // Puts the renderer back on the shared object, so the red set on its copy is gone from it and
    // neon's blue shows again.
    a.setSharedMaterial(neon);
    EXPECT_FALSE(a.hasOwnMaterial());
    EXPECT_EQ(a.sharedMaterial()->color(), Color::blue()) << "assigning a shared material ends the copy";
    EXPECT_FALSE(b.hasOwnMaterial());
}

TEST(RendererMaterials, EmptySlotsAndSeveralSlots) {
    World w(enginetest::quietSettings());
    auto& line = w.createObject("Path").addComponent<LineRenderer>();
    // Checked before material() is called, because that call makes a material for the line.
    EXPECT_EQ(line.sharedMaterial(), nullptr) << "a new line has no material";
    ASSERT_NE(line.material(), nullptr) << "but its own material is never null";
    EXPECT_EQ(line.material()->color(), Color::white());

    auto& r = w.createObject("Gate").addComponent<MeshRenderer>();
    auto first = std::make_shared<Material>("first");
    auto second = std::make_shared<Material>("second");
    r.setSharedMaterials({first, second});
    EXPECT_EQ(r.materialCount(), 2);
    EXPECT_EQ(r.sharedMaterial(), first) << "the first slot is the main material";
    // One call to materials() covers the slots together: slot 1 has its own copy afterwards
    // without having been asked for by index.
    const auto& own = r.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1]->name(), "second (Instance)");
    EXPECT_TRUE(r.hasOwnMaterial(1));
    // Index 2 is one past the last slot and simply answers false.
    EXPECT_FALSE(r.hasOwnMaterial(2));
    // An empty list does not leave zero slots: one stays, holding null, so the main material can
    // still be asked for.
    r.setSharedMaterials({});
    EXPECT_EQ(r.materialCount(), 1);
    EXPECT_EQ(r.sharedMaterial(), nullptr);
}

TEST(LineRenderer, LocalPointsFollowAMovedParentAndWorldPointsDoNot) {
    World w(enginetest::quietSettings());
    Object& parent = w.createObject("Parent");
    Object& child = w.createObject("Line", &parent);
    auto& line = child.addComponent<LineRenderer>();
    line.setPositions({Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 2.0f)});

    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    parent.transform().setRotation(quatFromEuler(0.0f, 90.0f, 0.0f));
    parent.transform().setLocalScale(Vec3(2.0f));
    // The parent's scale doubles this offset as well, so the line's own origin stands at (10, 2,
    // 0) in the world.
    child.transform().setLocalPosition({0.0f, 1.0f, 0.0f});

    EXPECT_TRUE(line.useWorldSpace()) << "world points by default";
    auto pts = line.worldPositions();
    ASSERT_EQ(pts.size(), 3u);
    // Neither the parent's move nor its turn and scale touch the point while the line is in world
    // space.
    expectNear(pts[1], {1.0f, 0.0f, 0.0f});

    line.setUseWorldSpace(false);
    // Asked again because pts is a copy taken under the old mode.
    pts = line.worldPositions();
    ASSERT_EQ(pts.size(), 3u);
    // Turned a quarter right about y: local +x points to world -z, +z to world +x; scale 2.
    expectNear(pts[0], {10.0f, 2.0f, 0.0f});
    expectNear(pts[1], {10.0f, 2.0f, -2.0f});
    // Two units along local z become 4 after scaling and point along world x, hence 10 + 4 = 14.
    expectNear(pts[2], {14.0f, 2.0f, 0.0f});
    EXPECT_EQ(line.position(2), Vec3(0.0f, 0.0f, 2.0f)) << "the points themselves stay as given";
}

TEST(LineRenderer, CountIndicesWidthsAndColours) {
    World w(enginetest::quietSettings());
    auto& line = w.createObject("Spokes").addComponent<LineRenderer>();
    line.setPositionCount(20);
    line.setPosition(4, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(line.positionCount(), 20);
    EXPECT_EQ(line.position(4), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(line.position(5), Vec3(0.0f)) << "new points start at the origin";

    // With 20 points the last valid index is 19, so this is the nearest index that must be
    // refused.
    line.setPosition(20, {9.0f, 9.0f, 9.0f});
    EXPECT_TRUE(w.log().contains("position 20 is outside the 20 points"));
    EXPECT_EQ(line.positionCount(), 20) << "an index past the end does not grow the line";
    w.log().clearLines();
    // Reading outside the line gives the origin and logs, just as writing there logs and does
    // nothing.
    EXPECT_EQ(line.position(-1), Vec3(0.0f));
    EXPECT_TRUE(w.log().contains("position -1"));

    line.setPositionCount(3);
    EXPECT_EQ(line.positions().size(), 3u);

    line.setStartWidth(0.35f);
    line.setEndWidth(0.0f);
    // Halfway from 0.35 to 0 is 0.35 * 0.5 = 0.175.
    EXPECT_FLOAT_EQ(line.widthAt(0.5f), 0.175f);
    // Positions past the end count as the end; carried on in a straight line, the width at 2 would
    // be -0.35.
    EXPECT_FLOAT_EQ(line.widthAt(2.0f), 0.0f);
    line.setStartColor(Color::red());
    line.setEndColor(Color::blue());
    // Each channel is blended by itself: red falls from 1 to 0.5, blue rises from 0 to 0.5, and
    // alpha stays 1.
    EXPECT_EQ(line.colorAt(0.5f), (Color{0.5f, 0.0f, 0.5f, 1.0f}));
}

TEST(Light, TheSunIsTheBrightestActiveEnabledDirectionalLight) {
    World w(enginetest::quietSettings());
    EXPECT_EQ(Light::findDirectional(w), nullptr);
    // The point, disabled and hidden lights are all stronger than the dim one at 0.5, so each
    // would win if its kind, its enabled flag or its object's active state were ignored.
    w.createObject("Lamp").addComponent<Light>(LightType::Point).setIntensity(5.0f);
    auto& dim = w.createObject("Dim").addComponent<Light>(LightType::Directional);
    dim.setIntensity(0.5f);
    auto& off = w.createObject("Off").addComponent<Light>(LightType::Directional);
    off.setIntensity(3.0f);
    off.setEnabled(false);
    Object& hidden = w.createObject("Hidden");
    hidden.addComponent<Light>(LightType::Directional).setIntensity(4.0f);
    // The light component itself stays enabled here; the inactive object alone rules it out.
    hidden.setActive(false);
    EXPECT_EQ(Light::findDirectional(w), &dim);

    Object& sun = w.createObject("Sun");
    // A pitch of 90 degrees turns the forward axis straight down, which is the direction expected
    // below.
    sun.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto& bright = sun.addComponent<Light>(LightType::Directional);
    bright.setIntensity(1.2f);
    EXPECT_EQ(Light::findDirectional(w), &bright);
    expectNear(bright.direction(), {0.0f, -1.0f, 0.0f}); // along its forward axis
}

// Every setter that takes a number refuses values out of its range with an error and keeps
// what it had.
TEST(VisualSetters, OutOfRangeValuesAreRefusedAndChangeNothing) {
    // Comparisons with NaN are false, so a range check written as "refuse when v < 0" would let it
    // through; that is why NaN is tried apart from the negative values.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    World w(enginetest::quietSettings());
    Object& o = w.createObject("Thing");
    auto& line = o.addComponent<LineRenderer>();
    auto& light = o.addComponent<Light>();
    auto& camera = o.addComponent<Camera>();
    auto& particles = o.addComponent<ParticleSystem>();
    auto& mesh = o.addComponent<MeshRenderer>(PrimitiveType::Sphere);
    // Gives the line a point at index 1, which the position case writes and reads; without it that
    // case would be refused for its index instead of its value.
    line.setPositionCount(2);

    // Counts, enums and struct fields are passed through float here, so that one loop can drive
    // setters of different types.
    struct Case {
        const char* what;
        std::function<void(float)> set;
        std::function<float()> get;
        std::vector<float> bad;
    };
    // The lambdas hold references to the components above, which stay alive until the test ends.
    // Cases that cast to int or an enum list finite values alone, since converting NaN or infinity
    // to int is undefined. As a refused value changes nothing, the cases can share one set of
    // components.
    const std::vector<Case> cases{
        {"line start width",
         [&](float v) { line.setStartWidth(v); },
         [&] { return line.startWidth(); },
         {-0.1f, nan, inf}},
        {"line end width",
         [&](float v) { line.setEndWidth(v); },
         [&] { return line.endWidth(); },
         {-1.0f, nan}},
        {"line position count",
         [&](float v) { line.setPositionCount(static_cast<int>(v)); },
         [&] { return static_cast<float>(line.positionCount()); },
         {-1.0f}},
        {"line position",
         [&](float v) {
             // One bad coordinate is enough to refuse the whole point.
             line.setPosition(1, {v, 0.0f, 0.0f});
         },
         [&] { return line.position(1).x; },
         {nan, inf}},
        {"light intensity",
         [&](float v) { light.setIntensity(v); },
         [&] { return light.intensity(); },
         {-1.0f, nan, inf}},
        {"light range",
         [&](float v) { light.setRange(v); },
         [&] { return light.range(); },
         {-0.5f, nan, inf}},
        {"light spot angle",
         [&](float v) { light.setSpotAngle(v); },
         [&] { return light.spotAngle(); },
         {0.0f, 180.0f, nan}},
        {"light type",
         [&](float v) { light.setType(static_cast<LightType>(static_cast<int>(v))); },
         [&] { return static_cast<float>(light.type()); },
         {7.0f}},
        {"camera field of view",
         [&](float v) { camera.setFieldOfView(v); },
         [&] { return camera.fieldOfView(); },
         {0.0f, 180.0f, -10.0f, nan}},
        {"camera near plane",
         [&](float v) { camera.setNearClipPlane(v); },
         [&] { return camera.nearClipPlane(); },
         {0.0f, -1.0f, 1000.0f, 5000.0f, nan}},
        {"camera far plane",
         [&](float v) { camera.setFarClipPlane(v); },
         [&] { return camera.farClipPlane(); },
         {0.3f, 0.1f, inf, nan}},
        {"camera aspect",
         [&](float v) { camera.setAspect(v); },
         [&] { return camera.aspect(); },
         {0.0f, -2.0f, nan}},
        {"camera orthographic size",
         [&](float v) { camera.setOrthographicSize(v); },
         [&] { return camera.orthographicSize(); },
         {0.0f, nan}},
        {"camera rect width",
         [&](float v) {
             // The other three parts are valid, so a refusal can come from the width alone.
             camera.setRect({0.0f, 0.0f, v, 1.0f});
         },
         [&] { return camera.rect().width; },
         {0.0f, -1.0f, nan}},
        {"particle emission rate",
         [&](float v) { particles.setEmissionRate(v); },
         [&] { return particles.emissionRate(); },
         {-1.0f, nan, inf}},
        {"particle duration",
         [&](float v) { particles.setDuration(v); },
         [&] { return particles.duration(); },
         {0.0f, -1.0f, nan}},
        {"mesh primitive",
         [&](float v) { mesh.setPrimitive(static_cast<PrimitiveType>(static_cast<int>(v))); },
         [&] { return static_cast<float>(mesh.primitive()); },
         {-1.0f, 6.0f}},
    };
    for (const Case& c : cases)
        for (float bad : c.bad) {
            SCOPED_TRACE(std::string(c.what) + " = " + std::to_string(bad));
            // Read anew for each value. Should a NaN get stored, the comparison below fails too,
            // because NaN equals nothing.
            const float before = c.get();
            // Cleared per value, or a line left by the previous refusal would satisfy the log
            // check.
            w.log().clearLines();
            c.set(bad);
            EXPECT_EQ(c.get(), before);
            EXPECT_FALSE(w.log().lines().empty()) << "the refusal is logged";
        }
    // The refused primitives must leave the mesh itself in place too, not just the value the
    // getter reports.
    EXPECT_EQ(mesh.mesh()->name, "Sphere");
}

} // namespace
