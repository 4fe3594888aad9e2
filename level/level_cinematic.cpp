/*
 * Switches the view over to a cut scene while the component is enabled. Enabling it turns off the
 * spawned camera rig and the gameplay panel and schedules the end after completeTime. Disabling it
 * turns on only the rig, so the panel has to be shown again elsewhere.
 */
#include "level/level_cinematic.h"

#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/world.h"

namespace {

// Null when any link is unset (HUD, spawner or camera); both callbacks then skip the rig.
engine::Object* SpawnerRig() {
    HudMenuManager* hud = HudMenuManager::instance.get();
    PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
    return spawner != nullptr ? spawner->currentCamera.get() : nullptr;
}

} // namespace

void LevelCinematic::onEnable() {
    if (engine::Object* rig = SpawnerRig())
        rig->setActive(false);
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        if (GameplayMenuManager* gameplay = hud->gameplayMenu.get())
            gameplay->object().setActive(false);
    invoke<&LevelCinematic::OnFinishCinematic>(completeTime);
}

void LevelCinematic::onDisable() {
    if (engine::Object* rig = SpawnerRig())
        rig->setActive(true);
}

void LevelCinematic::OnFinishCinematic() {
    if (LevelManager* level = levelManager.get())
        level->CutSceneCompleted();
    else
        world().log().error("LevelCinematic on \"" + object().path() +
                            "\" has no level to tell that it ended");
}
