/*
 * Ends a level as won or lost on a key press, but only in a world marked for it. The mark is an
 * empty service: enabling creates it, and the component looks it up on each update before it reads
 * a key.
 */
#include "level/testing_game_over_state.h"

#include "level/hud_menu_manager.h"
#include "platform/core/service.h"
#include "platform/core/world.h"
#include "state/game_constants.h"

namespace {

// Present only in runs that asked for the test keys.
class TestKeys : public engine::Service {
public:
    using Service::Service;
};

} // namespace

void EnableTestKeys(engine::World& world) {
    world.service<TestKeys>();
}

bool TestKeysEnabled(engine::World& world) {
    return world.findService<TestKeys>() != nullptr;
}

void TestingGameOverState::update() {
    if (!TestKeysEnabled(world()))
        return;
    const engine::Input& input = world().input();
    const bool win = input.getKeyDown(engine::Key::P);
    const bool lose = input.getKeyDown(engine::Key::F);
    if (!win && !lose)
        return;
    // Without a manager the result flag is still set, but no level end is started.
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (win) {
        GameConstants::isPlayerWin = true;
        if (hud != nullptr)
            hud->GameOver(1.0f);
    }
    if (lose) {
        GameConstants::isPlayerWin = false;
        if (hud != nullptr)
            hud->GameOver(1.0f);
    }
}
