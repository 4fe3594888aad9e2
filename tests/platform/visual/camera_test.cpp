/*
 * Checks how cameras are found and how they map between world, viewport and screen. Each test
 * builds its own quiet World, adds cameras to objects, changes a transform, the display or a
 * camera setting, and reads the answer straight back, with a step only after a destroy. Screen y
 * grows upwards and z carries the depth along the forward axis. The round-trip test ties the
 * point, ray and matrix paths together, so a change in one must be matched in the others.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/display.h"
#include "platform/core/world.h"
#include "platform/visual/camera.h"
#include "platform/visual/mesh.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Compares each axis with an absolute tolerance. The checks are non-fatal, so one failure reports
// every axis that is off.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    World w(enginetest::quietSettings());
    EXPECT_EQ(Camera::main(w), nullptr);
    w.createObject("Minimap").addComponent<Camera>();
    EXPECT_EQ(Camera::main(w), nullptr) << "an untagged camera is not the main one";

    // Off and Hidden are tagged near misses, one with its camera disabled, one on an inactive
    // object. They are created before Tagged, so a lookup that skipped either condition would
    // return the wrong camera rather than pass by luck.
    Object& off = w.createObject("Off");
    off.setTag("MainCamera");
    off.addComponent<Camera>().setEnabled(false);
    Object& hidden = w.createObject("Hidden");
    hidden.setTag("MainCamera");
    hidden.addComponent<Camera>();
    hidden.setActive(false);
    Object& tagged = w.createObject("Tagged");
    tagged.setTag("MainCamera");
    EXPECT_EQ(Camera::main(w), nullptr) << "a tagged object without a camera does not count";
    auto& cam = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(w), &cam);

    hidden.setActive(true);
    EXPECT_EQ(Camera::main(w)->object().name(), "Hidden") << "the first in scene order wins";
    w.destroy(hidden);
    // The lookup is repeated only after a step, so the test makes no promise about main between
    // the destroy call and that step.
    w.step(0.02f);
    EXPECT_EQ(Camera::main(w), &cam);
}

TEST(Camera, AllCamerasComeByDepth) {
    World w(enginetest::quietSettings());
    auto& a = w.createObject("A").addComponent<Camera>();
    auto& b = w.createObject("B").addComponent<Camera>();
    auto& c = w.createObject("C").addComponent<Camera>();
    a.setDepth(1.0f);
    b.setDepth(-1.0f);
    c.setDepth(1.0f);
    EXPECT_EQ(Camera::allCameras(w), (std::vector<Camera*>{&b, &a, &c}));
}

TEST(Camera, AspectFollowsTheDisplayUnlessSetOrDrawingElsewhere) {
    World w(enginetest::quietSettings());
    auto& cam = w.createObject("Camera").addComponent<Camera>();
    EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720.0f);
    EXPECT_EQ(cam.fieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(cam.nearClipPlane(), 0.3f);
    EXPECT_EQ(cam.farClipPlane(), 1000.0f);

    w.service<Display>().setSize(800, 600);
    EXPECT_FLOAT_EQ(cam.aspect(), 800.0f / 600.0f);
    // The rect is given in fractions of the target: half of 800 is 400 pixels wide, at the full
    // 600 high.
    cam.setRect({0.0f, 0.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(cam.aspect(), 400.0f / 600.0f) << "a camera on half the screen";
    EXPECT_EQ(cam.pixelWidth(), 400.0f);

    // The target texture takes the place of the display while the rect still applies: 128 by 256
    // gives 0.5.
    cam.setTargetTexture(std::make_shared<RenderTexture>(RenderTexture{"minimap", 256, 256}));
    EXPECT_FLOAT_EQ(cam.aspect(), 0.5f) << "half of a square target";
    cam.setTargetTexture(nullptr);
    // An empty initialiser brings back the full view, which the last check relies on: 1000 / 1000
    // is 1 only if both fractions are equal.
    cam.setRect({});
    cam.setAspect(2.0f);
    EXPECT_EQ(cam.aspect(), 2.0f);
    w.service<Display>().setSize(1000, 1000);
    EXPECT_EQ(cam.aspect(), 2.0f) << "a set aspect stays";
    cam.resetAspect();
    EXPECT_EQ(cam.aspect(), 1.0f);
}

TEST(Camera, ScreenPointsOfAPlainCamera) {
    World w(enginetest::quietSettings());
    auto& cam = w.createObject("Camera").addComponent<Camera>();
    // Straight ahead lands in the middle, at its depth.
    expectNear(cam.worldToScreenPoint({0.0f, 0.0f, 10.0f}), {640.0f, 360.0f, 10.0f}, 1e-3f);
    // At the top edge of a 60 degree view: tan(30) x depth above the axis.
    const float top = 10.0f * std::tan(30.0f * kDeg2Rad);
    // 10 x tan(30) is about 5.77 and lands on y 720, not 0, because screen y runs from the bottom
    // up.
    expectNear(cam.worldToScreenPoint({0.0f, top, 10.0f}), {640.0f, 720.0f, 10.0f}, 1e-2f);
    expectNear(cam.worldToScreenPoint({top * 16.0f / 9.0f, 0.0f, 10.0f}), {1280.0f, 360.0f, 10.0f}, 1e-2f);
    EXPECT_LT(cam.worldToScreenPoint({0.0f, 0.0f, -5.0f}).z, 0.0f) << "behind the camera: negative depth";
    expectNear(cam.worldToViewportPoint({0.0f, 0.0f, 3.0f}), {0.5f, 0.5f, 3.0f}, 1e-6f);
}

// Cameras placed in many ways: screen points go back to the world points they came from, and
// the ray through a point's screen position passes through the point.
TEST(Camera, ScreenPointsAndRaysRoundTrip) {
    World w(enginetest::quietSettings());
    Object& o = w.createObject("Camera");
    auto& cam = o.addComponent<Camera>();
    struct Pose {
        Vec3 position;
        Vec3 euler;
        bool orthographic;
    };
    const std::vector<Pose> poses{{{0, 0, 0}, {0, 0, 0}, false},
                                  {{5, 10, -20}, {30, 45, 0}, false},
                                  {{-3, 2, 7}, {-10, 200, 15}, false},
                                  {{0, 50, 0}, {90, 0, 0}, true},
                                  {{1, 2, 3}, {20, -60, 5}, true}};
    // Every local z exceeds the near distance of 0.3, which the later check that a point lies
    // ahead of its ray's origin needs.
    const std::vector<Vec3> points{{0, 0, 5}, {3, -2, 40}, {-10, 4, 12}, {0.5f, 0.5f, 0.5f}};
    for (const Pose& pose : poses) {
        o.transform().setPosition(pose.position);
        o.transform().setEulerAngles(pose.euler);
        cam.setOrthographic(pose.orthographic);
        for (const Vec3& local : points) {
            SCOPED_TRACE(testing::Message()
                         << "pose at " << pose.position.x << "," << pose.position.y << "," << pose.position.z
                         << " point " << local.x << "," << local.y << "," << local.z);
            // The object keeps its unit scale, so local z is also the world distance along forward
            // and can be compared with s.z.
            const Vec3 p = o.transform().transformPoint(local); // in front of the camera
            const Vec3 s = cam.worldToScreenPoint(p);
            EXPECT_NEAR(s.z, local.z, 1e-3f) << "depth along the forward axis";
            expectNear(cam.screenToWorldPoint(s), p, 2e-3f);

            const Ray ray = cam.screenPointToRay({s.x, s.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_GT(glm::dot(ray.direction, o.transform().forward()), 0.0f);
            // With a unit direction this dot product is the distance along the ray to the point of
            // it nearest p. That point equals p only when the ray passes through p.
            const float along = glm::dot(p - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            expectNear(ray.point(along), p, 2e-3f);
            EXPECT_NEAR(glm::dot(ray.origin - pose.position, o.transform().forward()), cam.nearClipPlane(),
                        1e-4f)
                << "rays start on the near plane";

            // The matrices give the same picture position.
            const Vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * Vec4(p, 1.0f);
            // Dividing by w gives -1 to 1 across the view, and 0.5 + 0.5 x that gives the
            // viewport's 0 to 1, so the centre 0 becomes 0.5.
            const Vec3 viewport = cam.worldToViewportPoint(p);
            EXPECT_NEAR(0.5f + 0.5f * clip.x / clip.w, viewport.x, 1e-4f);
            EXPECT_NEAR(0.5f + 0.5f * clip.y / clip.w, viewport.y, 1e-4f);
            EXPECT_GT(clip.w, 0.0f);
        }
    }
}

TEST(Camera, FrontFacesComeOutClockwiseOnScreen) {
    World w(enginetest::quietSettings());
    auto& cam = w.createObject("Camera").addComponent<Camera>();
    // A quad 5 ahead faces the camera.
    const auto quad = primitiveMesh(PrimitiveType::Quad);
    const Mat4 m = cam.projectionMatrix() * cam.viewMatrix();
    for (std::size_t i = 0; i < quad->indices.size(); i += 3) {
        Vec2 s[3];
        for (int k = 0; k < 3; ++k) {
            const Vec4 c = m * Vec4(quad->vertices[quad->indices[i + k]] + Vec3(0, 0, 5), 1.0f);
            s[k] = Vec2(c.x / c.w, c.y / c.w);
        }
        // Twice the signed area of the projected triangle, with y up. Points (0,0), (0,1), (1,0)
        // run clockwise and give 0 - 1 = -1, hence the negative result expected.
        const float signedArea =
            (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        EXPECT_LT(signedArea, 0.0f) << "triangle " << i / 3;
    }
    // Depth: near maps to -1, far to +1.
    const Vec4 nearPoint = m * Vec4(0, 0, cam.nearClipPlane(), 1);
    const Vec4 farPoint = m * Vec4(0, 0, cam.farClipPlane(), 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-3f);
}

TEST(Camera, LayersAndClearSettings) {
    World w(enginetest::quietSettings());
    auto& cam = w.createObject("Minimap").addComponent<Camera>();
    EXPECT_TRUE(cam.rendersLayer(0));
    EXPECT_TRUE(cam.rendersLayer(30));
    EXPECT_FALSE(cam.rendersLayer(Camera::kOffstageLayer));
    cam.setCullingMask(1u << 8);
    EXPECT_TRUE(cam.rendersLayer(8));
    EXPECT_FALSE(cam.rendersLayer(0));
    // Each layer is one bit of the mask. Shifting a 32-bit value by 32 is undefined in C++, so an
    // index past the last bit has to read as not drawn.
    EXPECT_FALSE(cam.rendersLayer(32));
    cam.setClearFlags(CameraClearFlags::SolidColor);
    cam.setBackgroundColor(Color::black());
    EXPECT_EQ(cam.clearFlags(), CameraClearFlags::SolidColor);
    cam.setClearFlags(static_cast<CameraClearFlags>(9));
    EXPECT_EQ(cam.clearFlags(), CameraClearFlags::SolidColor);
    EXPECT_TRUE(w.log().contains("clear flags"));
}

} // namespace
