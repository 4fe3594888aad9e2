// The minimap kit: the camera over its player, item icons and highlighted items at the edge, and
// the route over the navigation mesh.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/navigation/navigation_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/visual/camera.h"
#include "platform/visual/line_renderer.h"
#include "tests/platform/kits/vehicle_scene.h"
#include "tests/platform/spy.h"

using namespace engine;
using namespace kitstest;

namespace {

class MinimapScene : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 1.0f / 60.0f};
    Object& player = world.createObject("Player");
    MinimapCamera& camera = world.createObject("MinimapCamera", &player).addComponent<MinimapCamera>();

    Object& marker(const std::string& name, Vec3 at) {
        Object& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<MinimapItem>();
        return o;
    }
};

TEST_F(MinimapScene, TheCameraLooksStraightDownOnItsPlayerIntoItsTexture) {
    player.transform().setPositionAndRotation({10, 0, 5}, quatAngleAxis(90.0f, axis::up));
    run.frames(1);
    const Transform& t = camera.transform();
    EXPECT_LT(glm::length(t.position() - Vec3{10, camera.height, 5}), 1e-4f);
    EXPECT_NEAR(glm::dot(t.forward(), -axis::up), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(t.up(), Vec3{1, 0, 0}), 1.0f, 1e-5f) << "the player's heading is up the map";
    const Camera* cam = camera.camera();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic());
    EXPECT_EQ(cam->orthographicSize(), camera.viewRadius);
    ASSERT_TRUE(cam->targetTexture());
    EXPECT_EQ(cam->targetTexture()->name, "Minimap");
    // North up, whatever the heading.
    camera.rotateWithTarget = false;
    run.frames(1);
    EXPECT_NEAR(glm::dot(t.up(), axis::forward), 1.0f, 1e-5f);
}

TEST_F(MinimapScene, ItemsShowWhereTheyAreAndHighlightedOnesStayAtTheEdge) {
    Object& canvas = createCanvas(world);
    Object& map = createUiObject(canvas, "Minimap", RectSpec{.sizeDelta = {200, 200}});
    auto& renderer = map.addComponent<MinimapRenderer>();
    renderer.setCamera(&camera);
    EXPECT_EQ(map.getComponent<Image>()->sprite()->name, "Minimap") << "the image shows the camera's picture";
    camera.rotateWithTarget = false;
    Object& here = marker("Here", {0, 0, 0});
    Object& ahead = marker("Ahead", {0, 0, 20}); // half the view radius up
    Object& far = marker("Far", {100, 0, 0});    // well off to the right
    Object& farther = marker("Farther", {0, 0, -300});
    renderer.addHighlightedItem(*far.getComponent<MinimapItem>());
    renderer.addHighlightedItem(*far.getComponent<MinimapItem>());
    EXPECT_EQ(renderer.highlightedItems().size(), 1u);
    run.frames(1);
    Vec2 at;
    ASSERT_TRUE(renderer.iconPosition(*here.getComponent<MinimapItem>(), at));
    EXPECT_NEAR(glm::length(at), 0.0f, 1e-3f);
    ASSERT_TRUE(renderer.iconPosition(*ahead.getComponent<MinimapItem>(), at));
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, 50.0f, 1e-2f);
    ASSERT_TRUE(renderer.iconPosition(*far.getComponent<MinimapItem>(), at));
    EXPECT_NEAR(at.x, 100.0f - 8.0f, 1e-2f) << "at the right edge, whole";
    EXPECT_NEAR(at.y, 0.0f, 1e-2f);
    EXPECT_FALSE(renderer.iconPosition(*farther.getComponent<MinimapItem>(), at)) << "not highlighted";
    // The icons are children of the minimap image, shown for the items drawn.
    run.frames(1);
    EXPECT_TRUE(map.findChild("Icon Ahead")->activeSelf());
    EXPECT_FALSE(map.findChild("Icon Farther")->activeSelf());
    EXPECT_EQ(map.findChild("Icon Ahead")->getComponent<RectTransform>()->anchoredPosition(), Vec2(0, 50));
    // Items that go drop out of the minimap and of the highlighted ones.
    world.destroy(far);
    run.frames(2);
    EXPECT_TRUE(renderer.highlightedItems().empty());
    EXPECT_EQ(map.findChild("Icon Far"), nullptr);
}

class MinimapRouteScene : public MinimapScene {
protected:
    MinimapRoute& route = world.createObject("Route").addComponent<MinimapRoute>();

    MinimapRouteScene() {
        flatGround(world, 40.0f);
        // A wall across the way from (0, 0) to (0, 20), open at either end.
        staticBox(world, "Wall", {0, 1, 10}, {20, 2, 1});
        world.service<NavigationWorld>().build({});
    }
    const std::vector<Vec3>& corners() { return route.corners(); }
};

TEST_F(MinimapRouteScene, TheRouteGoesRoundObstaclesAndFollowsTheStart) {
    Object& goal = world.createObject("Goal");
    goal.transform().setPosition({0, 0, 20});
    route.setStart(&player);
    route.setDestination(&goal);
    run.frames(1);
    EXPECT_TRUE(corners().empty()) << "nothing until asked to show";
    route.calculateAndShow();
    ASSERT_GE(corners().size(), 3u);
    EXPECT_NEAR(corners().front().z, 0.0f, 0.5f);
    EXPECT_NEAR(corners().back().z, 20.0f, 0.5f);
    // Round one end of the wall (it spans x -10 to 10).
    bool round = false;
    for (const Vec3& c : corners())
        round = round || (std::fabs(c.x) > 10.0f && c.z > 9.0f && c.z < 11.0f);
    EXPECT_TRUE(round);
    const LineRenderer* line = route.getComponent<LineRenderer>();
    ASSERT_EQ(line->positionCount(), static_cast<int>(corners().size()));
    EXPECT_NEAR(line->position(0).y, corners()[0].y + route.lineHeight, 1e-4f);
    // Small moves of the start keep the route; a longer one redraws it from the new place.
    const int before = route.calculations();
    player.transform().setPosition({0.3f, 0, 0});
    run.frames(2);
    EXPECT_EQ(route.calculations(), before);
    player.transform().setPosition({-5, 0, -3});
    run.frames(1);
    EXPECT_EQ(route.calculations(), before + 1);
    EXPECT_NEAR(corners().front().x, -5.0f, 0.5f);
    EXPECT_NEAR(corners().front().z, -3.0f, 0.5f);
    // A player high in the air (the drone) is routed from the ground below it.
    player.transform().setPosition({5, 15, -5});
    run.frames(1);
    ASSERT_FALSE(corners().empty());
    EXPECT_NEAR(corners().front().x, 5.0f, 0.5f);
    EXPECT_NEAR(corners().front().y, 0.0f, 0.5f);
}

TEST_F(MinimapRouteScene, WithoutAStartOrADestinationItShowsNothing) {
    Object& goal = world.createObject("Goal");
    goal.transform().setPosition({0, 0, 20});
    route.setDestination(&goal);
    route.calculateAndShow();
    run.frames(1);
    EXPECT_TRUE(corners().empty()) << "no start";
    route.setStart(&player);
    run.frames(1);
    EXPECT_FALSE(corners().empty());
    // The destination's object goes: the destination empties and the line with it.
    world.destroy(goal);
    run.frames(2);
    EXPECT_EQ(route.destination(), nullptr);
    EXPECT_TRUE(corners().empty());
    EXPECT_EQ(route.getComponent<LineRenderer>()->positionCount(), 0);
    // A destination no path reaches shows nothing either.
    Object& walledIn = world.createObject("Island");
    walledIn.transform().setPosition({0, 0, 400});
    route.setDestination(&walledIn);
    run.frames(1);
    EXPECT_TRUE(corners().empty());
}

} // namespace
