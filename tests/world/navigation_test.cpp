// Navigation aids: the checkpoint chain and its roles for the farmer, a vehicle and the drone;
// destination markers; the path line's camera feed and its follower.
#include <vector>

#include <gtest/gtest.h>

#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/visual/camera.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/material.h"
#include "world/line_renderer_shader.h"
#include "world/minimap_destination.h"
#include "world/minimap_item_controller.h"
#include "world/player_follower.h"
#include "world_fixture.h"

using namespace worldtest;
using Role = MInimapItemController::Waypoint;

namespace {

// Lays out two linked checkpoints, with the role under test on the first. The second stays hidden
// until the first is reached.
class Checkpoints : public WorldTest {
protected:
    void chain(LevelType type, VehicleType vehicle, Role role) {
        playWith(type, vehicle, [role](Object& root) {
            // The next checkpoint is made first so that the other can refer to it. It starts
            // inactive, so finding it active later shows that the first one fired.
            Object& next = volume(root, "Next", Vec3(0.0f, 0.0f, 30.0f), Vec3(6.0f));
            next.addComponent<MInimapItemController>();
            next.setActive(false);
            // The volume is 8 m tall, which takes in the drone at a height of 2 m as well as a
            // vehicle at 0.5 m.
            auto& first = volume(root, "First", Vec3(0.0f), Vec3(6.0f, 8.0f, 6.0f))
                              .addComponent<MInimapItemController>();
            first.waypoint = role;
            first.nextWaypoint = engine::Ref<Object>(next);
        });
    }
    unsigned constraints() { return player().getComponent<engine::Rigidbody>()->constraints(); }
};

} // namespace

// LastWaypoint wins for everyone, but it stops only vehicles and drones. LastPointNoGameOver stops
// those two without a win. LastPointMinimapRoute matters only on foot, where it hides the route.
TEST_F(Checkpoints, EachRoleDoesItsPartForEachKindOfPlayer) {
    struct Case {
        LevelType type;
        VehicleType vehicle;
        Role role;
        bool win;
        bool routeHidden;
        bool stopped; // controls hidden, body frozen (and a vehicle's engine off)
    };
    const LevelType foot = LevelType::ThirdPerson;
    const LevelType drive = LevelType::Vehicle;
    // The vehicle in the on-foot rows has no bearing on what is expected, since the ground and
    // drone flags below both require a Vehicle level.
    const Case cases[] = {
        {foot, VehicleType::Tractor, Role::None, false, false, false},
        {foot, VehicleType::Tractor, Role::LastWaypoint, true, false, false},
        {foot, VehicleType::Tractor, Role::LastPointMinimapRoute, false, true, false},
        {foot, VehicleType::Tractor, Role::LastPointNoGameOver, false, false, false},
        {drive, VehicleType::PickupTruck, Role::None, false, false, false},
        {drive, VehicleType::PickupTruck, Role::LastWaypoint, true, false, true},
        {drive, VehicleType::PickupTruck, Role::LastPointMinimapRoute, false, false, false},
        {drive, VehicleType::PickupTruck, Role::LastPointNoGameOver, false, false, true},
        {drive, VehicleType::Drone, Role::None, false, false, false},
        {drive, VehicleType::Drone, Role::LastWaypoint, true, false, true},
        {drive, VehicleType::Drone, Role::LastPointMinimapRoute, false, false, false},
        {drive, VehicleType::Drone, Role::LastPointNoGameOver, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.vehicle)) + (c.type == foot ? " on foot" : "") +
                     ", role " + std::to_string(static_cast<int>(c.role)));
        chain(c.type, c.vehicle, c.role);
        const bool drone = c.type == drive && c.vehicle == VehicleType::Drone;
        const bool ground = c.type == drive && !drone;
        // The drone shares the on-foot control set, and only ground vehicles use VehicleControls.
        // Looking at the wrong set would miss the hiding.
        Object& controlSet = ground ? *hud().VehicleControls : *hud().TPSControls;
        // The controls must be visible beforehand, or finding them hidden later would prove
        // nothing.
        ASSERT_TRUE(controlSet.activeSelf());
        moveTo(Vec3(0.0f, drone ? 2.0f : 0.5f, 0.0f));
        EXPECT_FALSE(at("Level (1)/First").activeSelf()) << "a checkpoint fires once";
        EXPECT_TRUE(at("Level (1)/Next").activeSelf()) << "and shows the next";
        EXPECT_EQ(GameConstants::isPlayerWin, c.win);
        EXPECT_EQ(gameplay().minimapRoute->object().activeSelf(), !c.routeHidden);
        EXPECT_EQ(controlSet.activeSelf(), !c.stopped);
        EXPECT_EQ(constraints(),
                  c.stopped ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None);
        if (ground) {
            EXPECT_EQ(player().getComponent<engine::CarController>()->engineRunning(), !c.stopped);
        }
        // The drone rows come last in the table, so this holds whether or not the log is emptied
        // between plays. A ground or on-foot row placed after them would depend on that.
        EXPECT_EQ(logged("DRONE"), drone);
        seconds(3.1);
        EXPECT_EQ(hud().gameOverMenu->object().activeSelf(), c.win)
            << "the last one ends the level 3 s later";
        // The win flag does not belong to the scene, so it is cleared here to keep one row's win
        // out of the next.
        GameConstants::isPlayerWin = false;
    }
}

namespace {

class Markers : public WorldTest {
protected:
    engine::MinimapRoute& route() { return *gameplay().minimapRoute; }
    // Compares object addresses, not names, so only the very marker passed in counts.
    bool highlighted(Object& o) {
        for (engine::MinimapItem* item : gameplay().minimap->highlightedItems())
            if (&item->object() == &o)
                return true;
        return false;
    }
};

// A marker asked for hidden is switched off before a frame runs, so it first starts when a test
// shows it. The route tests depend on that late start.
Object& marker(Object& root, const char* name, Vec3 at, bool shown) {
    Object& o = root.world().createObject(name, &root);
    o.transform().setPosition(at);
    o.addComponent<engine::MinimapItem>();
    o.addComponent<MinimapDestination>();
    o.setActive(shown);
    return o;
}

} // namespace

// A marker takes the route when it first starts, even from another marker. When it is merely shown
// again, it takes the route only if that has no destination. The highlight follows about half a
// second later, hence the waits of 0.6 s.
TEST_F(Markers, AMarkerLeadsTheRouteAndIsHighlighted) {
    playOnFoot([](Object& root) {
        marker(root, "Barn", Vec3(10.0f, 0.0f, 0.0f), true);
        marker(root, "Silo", Vec3(-10.0f, 0.0f, 0.0f), false);
    });
    EXPECT_EQ(route().destination(), &at("Level (1)/Barn"))
        << "a marker becomes the destination as it starts";
    seconds(0.6);
    EXPECT_TRUE(highlighted(at("Level (1)/Barn")));

    // A marker starting later takes the route as it starts.
    at("Level (1)/Silo").setActive(true);
    run().frames(1);
    EXPECT_EQ(route().destination(), &at("Level (1)/Silo"));
    seconds(0.6);
    EXPECT_TRUE(highlighted(at("Level (1)/Silo")));

    // Shown again while the route has a destination, a marker only adds itself to the highlights.
    gameplay().minimap->removeHighlightedItem(*at("Level (1)/Barn").getComponent<engine::MinimapItem>());
    at("Level (1)/Barn").setActive(false);
    at("Level (1)/Barn").setActive(true);
    seconds(0.6);
    EXPECT_EQ(route().destination(), &at("Level (1)/Silo"));
    EXPECT_TRUE(highlighted(at("Level (1)/Barn")));

    // With the route emptied and hidden, the next marker shown takes it over and shows it.
    route().setDestination(nullptr);
    route().object().setActive(false);
    at("Level (1)/Barn").setActive(false);
    at("Level (1)/Barn").setActive(true);
    // The waits of 0.4 s and then 0.2 s bracket the half second: no destination yet at 0.4 s, and
    // the marker in place at 0.6 s.
    seconds(0.4);
    EXPECT_EQ(route().destination(), nullptr) << "half a second after it shows";
    seconds(0.2);
    EXPECT_EQ(route().destination(), &at("Level (1)/Barn"));
    EXPECT_TRUE(route().object().activeSelf());
    EXPECT_TRUE(route().showing());
}

// Despite its name, _PlayerPosition carries the camera's position, with w at 0. The line object
// itself follows the player.
TEST_F(Markers, ThePathLineFollowsThePlayerAndTellsItsShaderWhereTheCameraIs) {
    playOnFoot([](Object& root) {
        Object& line = root.world().createObject("PathLine", &root);
        line.addComponent<PlayerFollower>();
        // The test reads the value back through this shared material, so the shader component must
        // write to the shared one and not to a copy.
        line.addComponent<engine::LineRenderer>().setSharedMaterial(
            std::make_shared<engine::Material>("path", engine::Color::white()));
        line.addComponent<LineRendererShader>();
    });
    moveTo(Vec3(3.0f, 0.0f, 4.0f));
    EXPECT_NEAR(
        glm::distance(at("Level (1)/PathLine").transform().position(), player().transform().position()), 0.0f,
        1e-4f);
    const auto& material = at("Level (1)/PathLine").getComponent<engine::LineRenderer>()->sharedMaterial();
    Object& camera = *spawner().currentCamera;
    EXPECT_EQ(glm::vec3(material->getVector("_PlayerPosition")), camera.transform().position());
    EXPECT_EQ(material->getVector("_PlayerPosition").w, 0.0f);

    // The camera goes and another comes: it is sought again.
    world().destroy(camera);
    // The replacement has no camera component, only the main camera tag, so the tag is enough for
    // it to be found.
    Object& other = world().createObject("OtherCamera");
    other.setTag(std::string(engine::Camera::kMainCameraTag));
    other.transform().setPosition(Vec3(7.0f, 8.0f, 9.0f));
    run().frames(2);
    EXPECT_EQ(glm::vec3(material->getVector("_PlayerPosition")), Vec3(7.0f, 8.0f, 9.0f));
}
