/*
 * Switches the player's camera rig off on enable and on again on disable, doing nothing if the
 * HUD, spawner or rig is absent.
 */
#include "level/dialogue_cinematic.h"

#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"

namespace {

engine::Object* RigOf(const HudMenuManager* hud) {
    const PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
    return spawner != nullptr ? spawner->currentCamera.get() : nullptr;
}

} // namespace

void DialogueCinematic::onEnable() {
    // Keeping the reference lets onDisable reach the same HUD.
    if (!hudMenu)
        hudMenu = HudMenuManager::instance;
    if (engine::Object* rig = RigOf(hudMenu.get()))
        rig->setActive(false);
}

void DialogueCinematic::onDisable() {
    if (engine::Object* rig = RigOf(hudMenu.get()))
        rig->setActive(true);
}
