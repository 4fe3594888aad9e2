// The path line: the navigation mesh's route drawn from its object to the destination.
#include <gtest/gtest.h>

#include "parts_world.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/resources.h"
#include "world/parts/navmesh_path_draw.h"

using engine::Object;
using engine::Vec3;

namespace {

// Call floor() first, place any walls, then call line(), which adds the navigation surface and
// runs the first frame. The scene is kept apart from the gtest fixture so that a test can also
// make further scenes, each with its own world, as local variables.
struct PathScene : partstest::PartsWorld {
    Object* target = nullptr;
    NavmeshPathDraw* draw = nullptr;

    PathScene() { registerPathMaterial(world); }

    /// A walkable 20 by 20 floor whose top is at height 0; its object sits `objectBelow` under
    /// the top (the collider is moved up to meet it).
    void floor(float objectBelow = 0.5f) {
        Object& ground = world.createObject("Ground");
        ground.transform().setPosition({0.0f, -objectBelow, 0.0f});
        auto& box = ground.addComponent<engine::BoxCollider>();
        box.setSize({20.0f, 1.0f, 20.0f});
        // The offset cancels the object's own depth. With objectBelow 10 the object is at y -10
        // and the centre 9.5 above it, at -0.5, so the box of height 1 spans -1 to 0. With 0.5 the
        // offset is 0 and the top is again at 0.
        box.setCenter({0.0f, objectBelow - 0.5f, 0.0f});
        box.setNavigationWalkable(true);
    }
    /// The line's object at `from` and its destination at `to`, then the first frame.
    void line(Vec3 from, Vec3 to, bool withMaterial = false) {
        {
            // The scope closes before the frame below runs, so the surface, the destination and
            // the line are all complete by then.
            engine::World::BuildScope scope(world);
            world.createObject("Navigation").addComponent<engine::NavMeshSurface>();
            target = &world.createObject("Destination");
            target->transform().setPosition(to);
            Object& o = world.createObject("Path");
            o.transform().setPosition(from);
            auto& renderer = o.addComponent<engine::LineRenderer>();
            // The material has to be on the renderer before NavmeshPathDraw is added, so that the
            // component meets a line that already has one.
            if (withMaterial)
                renderer.setSharedMaterial(std::make_shared<engine::Material>("own"));
            draw = &o.addComponent<NavmeshPathDraw>();
            draw->destination = engine::Ref<Object>(target);
        }
        run.frames(1);
    }
    // Valid only after line() has run, since `draw` is null until then.
    engine::LineRenderer& lr() { return *draw->getComponent<engine::LineRenderer>(); }
};

struct PathDraw : PathScene, ::testing::Test {};

} // namespace

TEST_F(PathDraw, TheLineFollowsTheRouteWithThePathMaterial) {
    floor();
    line({-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, 6.0f});
    // This has to be an ASSERT: front() and back() below are undefined on an empty list.
    ASSERT_GE(lr().positionCount(), 2);
    EXPECT_TRUE(lr().useWorldSpace());
    EXPECT_NEAR(glm::length(lr().positions().front() - Vec3{-6.0f, 0.0f, -6.0f}), 0.0f, 0.3f);
    EXPECT_NEAR(glm::length(lr().positions().back() - Vec3{6.0f, 0.0f, 6.0f}), 0.0f, 0.3f);
    EXPECT_EQ(lr().positions(), draw->Path());
    EXPECT_EQ(lr().sharedMaterial(),
              world.service<engine::Resources>().find<engine::Material>(NavmeshPathDraw::kPathMaterial));
    EXPECT_EQ(lr().sharedMaterial()->shader(), "Unlit/PathStrip");

    // A separate scene with its own world, since the fixture's scene already holds a line.
    PathScene own;
    own.floor();
    own.line({-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, 6.0f}, true);
    EXPECT_EQ(own.lr().sharedMaterial()->name(), "own") << "a line's own material stays";
}

TEST_F(PathDraw, EndsTakeTheHeightOfTheGroundObjectBelowThem) {
    struct Case {
        const char* what;
        float objectBelow; // how far the ground's own position lies under its top
        Vec3 to;
        bool routed;
    };
    // The floor reaches only 10 units from the middle in x and z, so the destination at x 40 has
    // nothing under it. In the third case the ends are taken to y -10 while the walkable top is at
    // 0.
    const Case cases[] = {
        {"on the floor", 0.5f, {6.0f, 0.0f, 6.0f}, true},
        {"high above the floor: brought down to the ground object's height", 0.5f, {6.0f, 30.0f, 6.0f}, true},
        {"ground whose own position lies far below its top: the ends go there, off the mesh",
         10.0f,
         {6.0f, 0.0f, 6.0f},
         false},
        {"nothing below: the destination keeps its height, out of reach", 0.5f, {40.0f, 30.0f, 6.0f}, false},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no floor or line is left over from the one before.
        PathScene s;
        s.floor(c.objectBelow);
        s.line({-6.0f, 0.0f, -6.0f}, c.to);
        EXPECT_EQ(s.lr().positionCount() > 0, c.routed) << c.what;
    }
}

TEST_F(PathDraw, RedrawsTenTimesASecondUntilStopped) {
    floor();
    line({-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, 6.0f});
    target->transform().setPosition({-6.0f, 0.0f, 6.0f});
    run.frames(3); // 0.05 s: not yet
    EXPECT_NEAR(lr().positions().back().x, 6.0f, 0.3f);
    // Seven frames since the move make about 0.117 s: past one redraw interval of 0.1 s, but short
    // of a second one.
    run.frames(4); // past 0.1 s
    EXPECT_NEAR(lr().positions().back().x, -6.0f, 0.3f);

    draw->Stop();
    EXPECT_TRUE(draw->Stopped());
    EXPECT_EQ(lr().positionCount(), 0);
    target->transform().setPosition({6.0f, 0.0f, -6.0f});
    // Half a second, or five redraw intervals, so a timer still running would have filled the line
    // again.
    run.frames(30);
    EXPECT_EQ(lr().positionCount(), 0) << "stopped lines are not redrawn";
    // Draw() also undoes Stop(). No frame runs before the checks, so the line must be filled
    // within the call itself.
    draw->Draw();
    EXPECT_FALSE(draw->Stopped());
    EXPECT_NEAR(lr().positions().back().z, -6.0f, 0.3f);

    // Without a destination the line stays as it was.
    const std::vector<Vec3> before = lr().positions();
    draw->destination.reset();
    // Both ways of redrawing are tried without a destination: the direct call, and the timer over
    // ten frames, about 0.17 s.
    draw->Draw();
    run.frames(10);
    EXPECT_EQ(lr().positions(), before);
}

TEST_F(PathDraw, AnUnreachableDestinationEmptiesTheLine) {
    floor();
    Object& wall = world.createObject("Wall");
    wall.transform().setPosition({0.0f, 1.0f, 0.0f});
    // The wall is 20 long, the floor's full depth, and stands from y 0 to 2. Both ends of the line
    // are on the floor, at x -6 and x 3, so only the wall keeps them apart.
    wall.addComponent<engine::BoxCollider>().setSize({0.5f, 2.0f, 20.0f});
    line({-6.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(lr().positionCount(), 0) << "the wall splits the floor in two";
}

TEST_F(PathDraw, EveryCornerLiesJustAboveTheGroundNotAtTheMeshsHeight) {
    floor();
    // A wall across most of the floor: the route turns round its end, so it has inner corners.
    Object& wall = world.createObject("Wall");
    wall.transform().setPosition({0.0f, 1.0f, -3.0f});
    // Centred at z -3 with length 14, the wall covers z -10 to 4. That leaves a gap from z 4 to
    // 10, while both ends of the line are at z -6.
    wall.addComponent<engine::BoxCollider>().setSize({0.5f, 2.0f, 14.0f});
    line({-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -6.0f});
    // Three points are the least a detour can have: the start, one corner and the end.
    ASSERT_GE(lr().positionCount(), 3) << "the route goes round the wall";
    // The floor's top is at y 0, so a point's height equals its clearance. The two ends are held
    // to the same rule as the corners.
    for (const Vec3& corner : lr().positions())
        EXPECT_NEAR(corner.y, draw->groundClearance, 0.01f)
            << "corner at x " << corner.x << ", z " << corner.z;
    EXPECT_EQ(lr().positions(), draw->Path());
}
