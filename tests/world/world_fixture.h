#pragma once
// The field world in a level run: the level tests' small level scene (HUD, spawner with a
// farmer, the vehicles and the drone, a walkable ground) with the objects of a test placed in
// its level template, and helpers to put the player somewhere and let time pass.
#include <functional>
#include <string>

#include "../level/level_fixture.h"
#include "level/gameplay_menu_manager.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/slider.h"
#include "world/parts/third_person_control.h"
#include "world/world_operations.h"

namespace worldtest {

using engine::Object;
using engine::Vec3;
using leveltest::LevelSpec;

class WorldTest : public leveltest::LevelTest {
protected:
    WorldTest() { registerWorldOperations(); }

    /// Plays a level of `kind` whose template holds what `build` makes below its root; the
    /// player stands at `spawn`.
    void playWith(LevelType type, VehicleType vehicle, std::function<void(Object& root)> build,
                  Vec3 spawn = Vec3(0.0f, 0.0f, -20.0f)) {
        levels = {
            LevelSpec{.levelType = type, .vehicleType = vehicle, .spawn = spawn, .extra = std::move(build)}};
        play();
        // The objective panel's play: the gameplay panel and the player's controls.
        hud().StartLevel();
        run().frames(1);
    }
    void playOnFoot(std::function<void(Object& root)> build) {
        playWith(LevelType::ThirdPerson, VehicleType::Tractor, std::move(build));
    }

    Object& player() { return *spawner().currentPlayer; }
    /// Puts the player at `at` (the kits take a moved transform as a teleport) and runs frames.
    void moveTo(Vec3 at, int frames = 3) {
        player().transform().setPosition(at);
        run().frames(frames);
    }
    void seconds(double s) { ASSERT_TRUE(run().gameSeconds(s)); }

    /// A box trigger volume of `size` at `at` below `parent`.
    static Object& volume(Object& parent, const std::string& name, Vec3 at, Vec3 size = Vec3(4.0f)) {
        Object& o = parent.world().createObject(name, &parent);
        o.transform().setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setIsTrigger(true);
        box.setSize(size);
        box.setCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
        return o;
    }

    GameplayMenuManager& gameplay() { return *hud().gameplayMenu; }
    ThirdPersonControl& controls() { return *hud().thirdPersonControl; }
    bool infoShown() { return gameplay().infoPopup->activeInHierarchy(); }
    std::string info() { return text("Hud/Gameplay/InfoPopup/Text"); }
    float bar() { return gameplay().progressBar->value(); }
    std::size_t logCount(const std::string& part) {
        std::size_t n = 0;
        for (const engine::LogLine& line : world().log().lines())
            n += line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    void pressE() {
        world().input().queueKeyTap(engine::Key::E);
        run().frames(2);
    }
};

} // namespace worldtest
