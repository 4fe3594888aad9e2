/*
 * Tests the decisions that spare drawing work: whether a box is in view, whether its shadow can
 * fall there, and whether a renderer shows its full mesh or its far one. The culling tests build
 * frustums from a fixed camera and pass boxes as minimum and maximum corners, with no world
 * needed. The far mesh tests use a renderer in a world and feed it the distance that lodDistance
 * works out from the eye and the box.
 */
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/visual/mesh.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/view_culling.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// A player's camera 2 m up, looking along -z, that gets shadows up to 60 m, under a sun 45
// degrees up on the view's left: shadows fall as long as the caster is tall towards +x (right),
// and a third of that towards +z (back to the camera).
struct ShadowedView {
    Vec3 eye{0.0f, 2.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, -1.0f};
    // The way the light travels, not the way to the sun, so y is negative.
    Vec3 sun = glm::normalize(Vec3(1.0f, -1.0f, 0.3f));
    ViewFrustum receivers() const {
        const Mat4 viewProjection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.2f, 900.0f) *
                                    glm::lookAt(eye, eye + forward, Vec3(0.0f, 1.0f, 0.0f));
        // The projection reaches 900 m; this moves the end in to 60 m along the view, as shadows
        // beyond that are not drawn.
        return ViewFrustum(viewProjection).endingAt(eye, forward, 60.0f);
    }
};

TEST(ViewCulling, ACasterIsKeptExactlyWhenItsShadowCanFallInTheShadowedView) {
    struct Case {
        const char* what;
        Vec3 at; // the middle of the box's foot, on the ground (y = 0)
        Vec3 size;
        bool kept;
    };
    // At 20 m ahead the view is about 20.5 m wide to each side. The box at x = -24 has its right
    // face at -23.5: a height of 2 m carries the shadow to -21.5, still outside, and 6 m carries
    // it to -17.5, inside. The tower at z = -75 throws its shadow up to 30 m back, well within the
    // 60 m reach.
    const Case cases[] = {
        {"in view", {0, 0, -20}, {1, 1, 1}, true},
        {"behind the camera, shadow falling farther behind", {0, 0, 10}, {2, 10, 2}, false},
        {"beyond where shadows are drawn", {0, 0, -90}, {2, 2, 2}, false},
        {"a tower beyond it, its shadow falling back into reach", {0, 0, -75}, {2, 100, 2}, true},
        {"left of the view, a short shadow", {-60, 0, -20}, {2, 4, 2}, false},
        {"left of the view, a long shadow across it", {-60, 0, -20}, {2, 120, 2}, true},
        {"right of the view, shadow falling away", {40, 0, -20}, {2, 40, 2}, false},
        {"just past the left edge, a shadow too short to cross it", {-24, 0, -20}, {1, 2, 1}, false},
        {"just past the left edge, a shadow long enough to cross it", {-24, 0, -20}, {1, 6, 1}, true},
    };
    const ShadowedView v;
    const ViewFrustum receivers = v.receivers();
    for (const Case& c : cases) {
        // The given point is the middle of the foot, so x and z spread half the size each way
        // while y rises by the full height.
        const Vec3 min = c.at - Vec3(c.size.x * 0.5f, 0.0f, c.size.z * 0.5f);
        const Vec3 max = c.at + Vec3(c.size.x * 0.5f, c.size.y, c.size.z * 0.5f);
        // Flat ground at 0 stops the shadows, and the cap of 500 m is longer than any shadow in
        // the table.
        EXPECT_EQ(shadowReachesView(receivers, min, max, v.sun, 0.0f, 500.0f), c.kept) << c.what;
    }
}

TEST(ViewCulling, ASunAtTheHorizonSweepsAsFarAsTheCapAndAFloorBelowLengthensTheShadow) {
    const ShadowedView v;
    const ViewFrustum receivers = v.receivers();
    const Vec3 min(-61.0f, 0.0f, -21.0f), max(-59.0f, 1.0f, -19.0f); // 40 m left of the view's edge
    // Level light never comes down to the floor, so the cap alone ends the sweep. From the box's
    // right face at -59, 200 m runs across the view, while 10 m stops at -49, short of its edge
    // near -20.
    const Vec3 level(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(shadowReachesView(receivers, min, max, level, 0.0f, 200.0f));
    EXPECT_FALSE(shadowReachesView(receivers, min, max, level, 0.0f, 10.0f));
    // A 1 m box under a steep sun reaches 0.5 m sideways over flat ground, 50 m over a pit.
    const Vec3 steep = glm::normalize(Vec3(1.0f, -2.0f, 0.0f));
    EXPECT_FALSE(shadowReachesView(receivers, min, max, steep, 0.0f, 500.0f));
    // From the top at y = 1 down to -99 is a drop of 100 m, so the shadow moves 50 m sideways,
    // from -59 to -9, past the view's edge.
    EXPECT_TRUE(shadowReachesView(receivers, min, max, steep, -99.0f, 500.0f));
}

TEST(ViewCulling, AFrustumEndingNearerDropsWhatLiesBeyond) {
    const ShadowedView v;
    const ViewFrustum whole(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.2f, 900.0f) *
                            glm::lookAt(v.eye, v.eye + v.forward, Vec3(0.0f, 1.0f, 0.0f)));
    const ViewFrustum near = whole.endingAt(v.eye, v.forward, 60.0f);
    const Vec3 far(0.0f, 0.0f, -100.0f);
    // The box spans 99 to 101 m ahead: inside the 900 m projection but past the 60 m end.
    EXPECT_TRUE(whole.sees(far - Vec3(1.0f), far + Vec3(1.0f)));
    EXPECT_FALSE(near.sees(far - Vec3(1.0f), far + Vec3(1.0f)));
    // Lies 58.5 to 59.5 m ahead, just short of the new end, so the cut must not come too early.
    EXPECT_TRUE(near.sees(Vec3(-1.0f, 0.0f, -59.5f), Vec3(1.0f, 1.0f, -58.5f)));
    EXPECT_FALSE(whole.sees(Vec3(-1.0f, 0.0f, 5.0f), Vec3(1.0f, 1.0f, 6.0f))) << "behind the eye";
}

} // namespace

namespace {

TEST(ViewCulling, TheFarLookIsChosenFromItsDistanceToTheNearestPointOfTheBox) {
    World world(enginetest::quietSettings());
    auto& r = world.createObject("Tree").addComponent<MeshRenderer>(PrimitiveType::Sphere);
    const std::shared_ptr<const Mesh> far = primitiveMesh(PrimitiveType::Cube);
    EXPECT_EQ(r.meshAt(1000.0f), r.mesh()) << "no far look: the mesh at any distance";
    ASSERT_TRUE(r.setFarMesh(far, 70.0f));
    const Vec3 min(-1.0f, 0.0f, -1.0f), max(1.0f, 6.0f, 1.0f);
    struct Case {
        const char* what;
        Vec3 eye;
        bool orthographic;
        float orthographicSize;
        bool far;
    };
    // Distances run from the nearest face or edge, not the middle: from x = 71 to the face at 1 is
    // 70, and 70 itself already gives the far mesh. Across the corner, 48.79 m on both axes makes
    // about 69 m. In the orthographic cases the size decides and the eye's height does not: 45
    // selects the far mesh from 10 m up, 30 keeps the full one from 500 m up.
    const Case cases[] = {
        {"inside the box", {0, 1, 0}, false, 0, false},
        {"69 m beside it", {70, 3, 0}, false, 0, false},
        {"70 m beside it", {71, 3, 0}, false, 0, true},
        {"69 m away across a corner, each axis less", {49.79f, 3, 49.79f}, false, 0, false},
        {"71 m away across a corner", {51.2f, 3, 51.2f}, false, 0, true},
        {"right above, high up, looking down", {0, 80, 0}, false, 0, true},
        {"a map of 45 m half height above it, whatever its height", {0, 10, 0}, true, 45, true},
        {"a map of 30 m", {0, 500, 0}, true, 30, false},
    };
    for (const Case& c : cases) {
        const float d = lodDistance(c.eye, c.orthographic, c.orthographicSize, min, max);
        EXPECT_EQ(r.meshAt(d) == far, c.far) << c.what << ": " << d;
    }
}

TEST(ViewCulling, ABadFarLookIsRefusedAndTheOneThereStays) {
    World world(enginetest::quietSettings());
    auto& r = world.createObject("Tree").addComponent<MeshRenderer>(PrimitiveType::Sphere);
    const std::shared_ptr<const Mesh> far = primitiveMesh(PrimitiveType::Cube);
    ASSERT_TRUE(r.setFarMesh(far, 50.0f));
    auto broken = std::make_shared<Mesh>(*primitiveMesh(PrimitiveType::Cube));
    // Points at a vertex the cube does not have. It is added to a copy, so the cube held in far
    // stays whole.
    broken->indices.push_back(9999);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each entry has a single fault: a broken mesh with a good distance, or a good mesh with a bad
    // distance.
    const std::pair<std::shared_ptr<const Mesh>, float> bad[] = {
        {broken, 50.0f}, {far, 0.0f}, {far, -5.0f}, {far, nan}, {far, inf}};
    for (const auto& [mesh, distance] : bad) {
        EXPECT_FALSE(r.setFarMesh(mesh, distance)) << distance;
        EXPECT_EQ(r.farMesh(), far);
        EXPECT_EQ(r.farDistance(), 50.0f);
    }
    // A distance of 0 is refused with a mesh but accepted with null, which is how a far mesh is
    // taken away.
    EXPECT_TRUE(r.setFarMesh(nullptr, 0.0f));
    EXPECT_EQ(r.meshAt(1e6f), r.mesh());
}

} // namespace
