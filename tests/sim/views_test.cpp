/*
 * Drives camera, line-drawing and simulation-view components through a world without a window and
 * checks the state they leave behind. Tests queue key events on the world's input and then step
 * it, because components react to input during a step. Objects whose settings matter at start are
 * built inside a BuildScope. Expected positions and angles are worked out by hand from step length
 * times speed, so changing a step length or a frame count also changes the numbers asserted after
 * it.
 */
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "content/sim/sim_content.h"
#include "content/sim/sim_view.h"
#include "platform/visual/camera.h"
#include "platform/visual/line_renderer.h"
#include "sim/camera_behaviour.h"
#include "sim/drone_movement_controller.h"
#include "sim/line_drawer.h"
#include "sim/look_at.h"
#include "sim_test_support.h"

using engine::Key;
using engine::Vec3;

namespace {

struct Views : ::testing::Test {
    engine::World world{simtest::quietSettings()};
    // Keys go down before the first step, so all the frames see them held. The closing step of
    // zero seconds delivers the key-up without adding motion, so the held time is exactly frames
    // times seconds: hold({cam.RI}, 2) is 0.2 s.
    void hold(std::initializer_list<Key> keys, int frames, float seconds = 0.1f) {
        for (Key k : keys)
            world.input().queueKeyDown(k);
        for (int i = 0; i < frames; ++i)
            world.step(seconds);
        for (Key k : keys)
            world.input().queueKeyUp(k);
        world.step(0.0f);
    }
};

TEST_F(Views, ADrawerHandsOutTicketsAndMovesTheirVertices) {
    engine::Object* o = nullptr;
    {
        // The inner block ends the build scope before the drawer is used.
        engine::World::BuildScope scope(world);
        o = &world.createObject("Lines");
        o->addComponent<engine::LineRenderer>();
        o->addComponent<lineDrawer>();
    }
    lineDrawer& drawer = *o->getComponent<lineDrawer>();
    const engine::LineRenderer& lr = *o->getComponent<engine::LineRenderer>();
    EXPECT_EQ(lr.positionCount(), 20);
    EXPECT_FALSE(lr.useWorldSpace());
    const int a = drawer.getTicket();
    // A ticket is a vertex index and the counter moves by two, so the first two tickets are 0 and
    // 2.
    const int b = drawer.getTicket();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    drawer.drawPosition(a, Vec3(1, 2, 3));
    drawer.drawPosition(b, Vec3(-4, 0, 4));
    EXPECT_EQ(lr.position(0), Vec3(1, 2, 3));
    // Vertex 1 belongs to neither ticket's draw call and keeps its zero value.
    EXPECT_EQ(lr.position(1), Vec3(0.0f));
    EXPECT_EQ(lr.position(2), Vec3(-4, 0, 4));
    drawer.drawPosition(57, Vec3(1)); // beyond the strip: ignored
    EXPECT_EQ(lr.positionCount(), 20);
}

TEST_F(Views, ADrawerStartsItsTicketsAtItsInitialPosition) {
    engine::Object* o = nullptr;
    {
        engine::World::BuildScope scope(world);
        o = &world.createObject("Lines");
        auto& lr = o->addComponent<engine::LineRenderer>();
        // The renderer starts with three vertices, and the drawer's own length of 10 replaces that
        // count.
        lr.setPositionCount(3);
        lr.setPosition(0, Vec3(9));
        auto& drawer = o->addComponent<lineDrawer>();
        // These fields are set after addComponent but before the scope closes, and the drawer
        // still works with them: tickets begin at 4 and go on to 6.
        drawer.initialPosition = 4;
        drawer.lengthOfLineRenderer = 10;
    }
    lineDrawer& drawer = *o->getComponent<lineDrawer>();
    EXPECT_EQ(drawer.getTicket(), 4);
    EXPECT_EQ(drawer.getTicket(), 6);
    EXPECT_EQ(o->getComponent<engine::LineRenderer>()->positionCount(), 10);
}

TEST_F(Views, ADrawerWithoutARendererDrawsNothingAndDoesNotFail) {
    lineDrawer& drawer = world.createObject("Bare").addComponent<lineDrawer>();
    const int t = drawer.getTicket();
    drawer.drawPosition(t, Vec3(1, 1, 1));
    world.step(0.02f);
    // The first ticket was taken above, so 2 here shows that the counter advances even with no
    // renderer to draw into.
    EXPECT_EQ(drawer.getTicket(), 2);
}

TEST_F(Views, TheOrbitCameraCirclesAndZoomsWithTheKeypadKeys) {
    engine::Object& followed = world.createObject("Drone");
    followed.transform().setPosition(Vec3(10, 2, -5));
    cameraBehaviour& cam = world.createObject("Camera").addComponent<cameraBehaviour>();
    cam.followThis = engine::Ref<engine::Object>(followed);
    world.step(0.1f);
    // At angle 0 and radius 10 the camera stands at the followed position plus (10, 5, 0): cosine
    // times radius on x, half the radius in height, sine times radius on z.
    EXPECT_NEAR(glm::length(cam.transform().position() - Vec3(20, 7, -5)), 0.0f, 1e-4f);
    // The dot product of two unit vectors is 1 when they point the same way, so this checks that
    // the camera faces the drone.
    EXPECT_NEAR(glm::dot(cam.transform().forward(), glm::normalize(Vec3(-10, -5, 0))), 1.0f, 1e-4f);

    hold({cam.LE, cam.RI}, 5); // both turn keys: no turn
    EXPECT_EQ(cam.angle, 0.0f);
    hold({cam.RI}, 2);
    EXPECT_NEAR(cam.angle, 1.0f, 1e-5f); // 5 radians per second
    hold({cam.UP}, 3);
    // Zoom runs at 5 units per second: three frames of 0.1 s take 1.5 off the starting radius of
    // 10. The single DW frame below gives 0.5 back.
    EXPECT_NEAR(cam.radius, 8.5f, 1e-5f);
    hold({cam.DW}, 1);
    EXPECT_NEAR(cam.radius, 9.0f, 1e-5f);
    EXPECT_EQ(cam.UP, engine::Key::Keypad8);
    // The row of digits does the same for a keyboard without a keypad.
    hold({engine::Key::Alpha4}, 2);
    EXPECT_NEAR(cam.angle, 0.0f, 1e-5f);
    // The two Alpha4 frames turned the angle back from 1 to 0, and these two bring it to 1 again.
    // With the radius still 9, the expected position is about (14.86, 6.5, 2.57).
    hold({engine::Key::Alpha6}, 2);
    const Vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, 10 + std::cos(1.0f) * 9.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2 + 4.5f, 1e-4f);
    EXPECT_NEAR(p.z, -5 + std::sin(1.0f) * 9.0f, 1e-4f);
}

TEST_F(Views, ThePresetCameraCyclesItsPositionsOnC) {
    engine::Object& t = world.createObject("Target");
    lookAt& cam = world.createObject("Camera").addComponent<lookAt>();
    cam.target = engine::Ref<engine::Object>(t);
    cam.positions = {Vec3(0, 5, -10), Vec3(10, 5, 0), Vec3(0, 5, 10)};
    world.step(0.02f);
    EXPECT_EQ(cam.transform().position(), cam.positions[0]);
    // Three positions, starting at index 0: the third press wraps from 2 back to 0.
    const int expected[] = {1, 2, 0, 1};
    for (int e : expected) {
        world.input().queueKeyTap(Key::C);
        world.step(0.02f);
        world.step(0.02f); // held keys count once per press
        EXPECT_EQ(cam.indx, e);
        EXPECT_EQ(cam.transform().position(), cam.positions[static_cast<std::size_t>(e)]);
        // The target is left at the origin, so the direction from a preset position p to it is
        // simply -p.
        EXPECT_NEAR(
            glm::dot(cam.transform().forward(), glm::normalize(-cam.positions[static_cast<std::size_t>(e)])),
            1.0f, 1e-4f);
    }
}

TEST_F(Views, ThePresetCameraWithoutPositionsStaysWhereItStands) {
    engine::Object& o = world.createObject("Camera");
    o.transform().setPosition(Vec3(3, 4, 5));
    lookAt& cam = o.addComponent<lookAt>();
    world.step(0.02f);
    world.input().queueKeyTap(Key::C);
    world.step(0.02f);
    // The empty list has gained one entry by now, so pressing C wraps from 0 to 0 and the camera
    // does not move.
    ASSERT_EQ(cam.positions.size(), 1u);
    EXPECT_EQ(cam.indx, 0);
    EXPECT_EQ(o.transform().position(), Vec3(3, 4, 5));
}

} // namespace

namespace {

// The view's keys and panel, without a window: + and - change the time scale within its
// bounds, Tab follows the next drone, V switches cameras, and the panel tells the followed
// drone's figures.
TEST(SimView, KeysChangeTheTimeScaleTheCameraAndTheDroneAndThePanelTellsTheFigures) {
    engine::World world(simtest::quietSettings());
    SimulationSceneSetup setup;
    setup.drones = 2;
    const SimulationScene scene = buildSimulationScene(world, setup);
    ASSERT_EQ(scene.drones.size(), 2u);
    SimViewSetup viewSetup;
    viewSetup.drones = scene.drones;
    viewSetup.fixedViews = {Vec3(0, 30, -30), Vec3(30, 20, 0)};
    viewSetup.help = "keys";
    const SimView view = addSimView(world, viewSetup);
    simViewControls& controls = *view.controls;
    // Taps a key and runs two steps, the second without new input, so that one call stands for one
    // press.
    auto tap = [&](engine::Key key) {
        world.input().queueKeyTap(key);
        world.step(0.02f);
        world.step(0.02f);
    };
    // Two seconds of stepped time pass before the panel's figures are compared.
    for (int k = 0; k < 100; ++k)
        world.step(0.02f);

    tap(engine::Key::Plus);
    tap(engine::Key::Plus);
    EXPECT_EQ(world.time().timeScale(), 4.0f);
    // More presses than needed to reach the bound, here and in the loop below. Exact equality
    // shows that the scale stops at the limit and does not run past it.
    for (int k = 0; k < 8; ++k)
        tap(engine::Key::Minus);
    EXPECT_EQ(world.time().timeScale(), simViewControls::kSlowest);
    for (int k = 0; k < 12; ++k)
        tap(engine::Key::Plus);
    EXPECT_EQ(world.time().timeScale(), simViewControls::kFastest);

    auto enabled = [](const engine::Ref<engine::Object>& o) {
        return o->getComponent<engine::Camera>()->enabled();
    };
    // One of the two cameras is enabled at a time, beginning with the orbit camera. After V the
    // fixed camera stands at the first entry of fixedViews.
    EXPECT_TRUE(enabled(view.orbitCamera));
    EXPECT_FALSE(enabled(view.fixedCamera));
    tap(engine::Key::V);
    EXPECT_FALSE(enabled(view.orbitCamera));
    EXPECT_TRUE(enabled(view.fixedCamera));
    EXPECT_EQ(view.fixedCamera->transform().position(), Vec3(0, 30, -30));
    tap(engine::Key::V);
    EXPECT_TRUE(enabled(view.orbitCamera));

    EXPECT_EQ(controls.followed(), scene.drones[0].get());
    tap(engine::Key::Tab);
    EXPECT_EQ(controls.followed(), scene.drones[1].get());
    EXPECT_EQ(view.orbitCamera->getComponent<cameraBehaviour>()->followThis.get(), scene.drones[1].get());
    // With two drones the second Tab wraps round to the first.
    tap(engine::Key::Tab);
    EXPECT_EQ(controls.followed(), scene.drones[0].get());

    // The first drone is followed again, so the panel's one-based label reads "Drone 1 of 2". No
    // step runs between taking this text and reading the live values below, which is why figures
    // rounded to two decimals can be matched as strings.
    const std::string text = view.panel->describe();
    const Vec3 p = scene.drone->transform().position();
    const auto& dmc = *scene.controller;
    EXPECT_NE(text.find("Drone 1 of 2"), std::string::npos) << text;
    EXPECT_NE(text.find(fmt::format("height {:.2f}", p.y)), std::string::npos) << text;
    EXPECT_NE(text.find(fmt::format("route error {:.2f}", glm::length(p - dmc.getRoutePos()))),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(fmt::format("V1 {:.2f}", dmc.helixV1->getPower())), std::string::npos) << text;
    EXPECT_NE(text.find("keys"), std::string::npos) << text;
}

} // namespace
