/*
 * Builds small sceneries under one root, runs combineStaticMeshes on it and looks at what is still
 * drawn. Merging adds batch objects under the root and disables the renderers that went into them,
 * so the enabled renderers are the result to check. The first test covers which pieces are grouped
 * and where they end up, the second what becomes of their far meshes.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/static_batching.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

TEST(StaticBatching, MergesByMaterialLayerAndCellAndKeepsThePlaces) {
    World world(enginetest::quietSettings());
    Object& root = world.createObject("Scenery");
    // Moved off the origin so that a batch placed under the root without allowing for the root's
    // own position would land 100 m away.
    root.transform().setPosition({100, 0, 0});
    const auto wood = std::make_shared<Material>("wood", Color{0.5f, 0.3f, 0.1f, 1});
    const auto stone = std::make_shared<Material>("stone");
    auto add = [&](const char* name, Vec3 at, const std::shared_ptr<Material>& m,
                   int layer = 0) -> MeshRenderer& {
        Object& o = world.createObject(name, &root);
        o.transform().setPosition(at);
        o.setLayer(layer);
        auto& r = o.addComponent<MeshRenderer>(PrimitiveType::Cube);
        r.setSharedMaterial(m);
        return r;
    };
    for (int i = 0; i < 4; ++i)
        add("Fence", {100.0f + static_cast<float>(i) * 2.0f, 0, 0}, wood);
    add("Rock", {101, 0, 3}, stone);
    add("Rock", {103, 0, 3}, stone);
    add("Far fence", {400, 0, 0}, wood); // another cell, and alone in it
    add("Marker", {102, 0, 0}, wood, 5); // another layer, alone
    Object& hidden = world.createObject("Hidden", &root);
    hidden.addComponent<MeshRenderer>().setSharedMaterial(wood);
    hidden.setActive(false);

    const StaticBatching made = combineStaticMeshes(root);
    EXPECT_EQ(made.batches, 2u);
    // Four fences and two rocks; the pieces that are alone in their group are not counted.
    EXPECT_EQ(made.merged, 6u);
    std::vector<MeshRenderer*> drawn;
    // The search also returns the merged pieces, now disabled, hence the filter. The hidden
    // object's renderer is still enabled but is not among the four, as its object is inactive.
    for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>())
        if (r->enabled())
            drawn.push_back(r);
    ASSERT_EQ(drawn.size(), 4u) << "two batches, the far fence and the marker";
    const MeshRenderer* fence = nullptr;
    for (MeshRenderer* r : drawn)
        if (r->sharedMaterial() == wood && r->object().name().starts_with("Static Batch"))
            fence = r;
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->object().parentObject(), &root);
    EXPECT_EQ(fence->mesh()->triangleCount(), 4 * primitiveMesh(PrimitiveType::Cube)->triangleCount());
    Vec3 min, max;
    fence->worldBounds(min, max);
    // The fences stand at x = 100, 102, 104 and 106, and a unit cube reaches 0.5 to each side:
    // 99.5 to 106.5.
    EXPECT_NEAR(min.x, 99.5f, 1e-4f) << "the merged fence stands where its pieces stood";
    EXPECT_NEAR(max.x, 106.5f, 1e-4f);
    EXPECT_TRUE(hidden.getComponent<MeshRenderer>()->enabled()) << "inactive objects are left alone";
}

TEST(StaticBatching, ABatchOfMembersWithFarLooksHasOneMadeOfThem) {
    World world(enginetest::quietSettings());
    Object& root = world.createObject("Scenery");
    const auto leaves = std::make_shared<Material>("leaves");
    const std::shared_ptr<const Mesh> far = primitiveMesh(PrimitiveType::Cube);
    const std::shared_ptr<const Mesh> near = primitiveMesh(PrimitiveType::Sphere);
    // A distance of 0 means the tree is given no far mesh.
    auto add = [&](Vec3 at, float farDistance) {
        Object& o = world.createObject("Tree", &root);
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>(PrimitiveType::Sphere);
        r.setSharedMaterial(leaves);
        if (farDistance > 0.0f)
            r.setFarMesh(far, farDistance);
    };
    add({0, 0, 0}, 60.0f);
    add({3, 0, 0}, 80.0f);
    add({6, 0, 0}, 0.0f); // no far look of its own: its mesh stands in
    add({500, 0, 0}, 0.0f);
    add({503, 0, 0}, 0.0f); // a batch without any far look
    ASSERT_EQ(combineStaticMeshes(root).batches, 2u);
    int withFar = 0;
    for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
        if (!r->enabled())
            continue;
        Vec3 min, max;
        r->worldBounds(min, max);
        // Tells the two batches apart by place: the first group lies around x = 0 to 6, the second
        // around 500.
        if (min.x > 100.0f) {
            EXPECT_EQ(r->farMesh(), nullptr);
            continue;
        }
        ++withFar;
        ASSERT_NE(r->farMesh(), nullptr);
        EXPECT_EQ(r->farDistance(), 80.0f) << "kept in detail as long as its most detailed member";
        EXPECT_EQ(r->farMesh()->triangleCount(), 2 * far->triangleCount() + near->triangleCount());
        // 70 is past the first tree's own 60 but short of the batch's 80, so the detailed mesh is
        // still chosen.
        EXPECT_EQ(r->meshAt(70.0f), r->mesh());
    }
    // Proves that the loop did reach the batch with a far mesh, as its checks would otherwise pass
    // by not running.
    EXPECT_EQ(withFar, 1);
}

} // namespace
