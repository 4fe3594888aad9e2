/*
 * Sorts what touches the volume by player kind and raises the matching events. On entry the
 * farmer, a vehicle and the drone share one event, while on exit the farmer and a vehicle have
 * separate ones and the drone has none. The other methods are called from outside, to end the task
 * as won or to have a path drawn to this trigger.
 */
#include "world/trigger_action.h"

#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/world.h"
#include "world/world_hud.h"

void TriggerAction::onTriggerEnter(engine::Collider& other) {
    const PlayerKind kind = worldhud::KindOf(other);
    if (kind == PlayerKind::Farmer) {
        if (HudMenuManager* hud = worldhud::Hud())
            hud->ShowThirdPersonControl(false);
        OnTriggerEnterAction.raise();
        object().setActive(false);
    }
    if (kind == PlayerKind::Vehicle) {
        OnTriggerEnterAction.raise();
        object().setActive(false);
    }
    if (kind == PlayerKind::Drone) {
        world().log().info("Drone trigger");
        OnTriggerEnterAction.raise();
        world().log().info("Drone trigger2");
        object().setActive(false);
    }
}

void TriggerAction::onTriggerExit(engine::Collider& other) {
    const PlayerKind kind = worldhud::KindOf(other);
    if (kind == PlayerKind::Farmer)
        DroneOnTriggerExitAction.raise();
    if (kind == PlayerKind::Vehicle) {
        OnTriggerExitAction.raise();
        object().setActive(false);
    }
}

void TriggerAction::GameOverTaskActionTrigger() {
    worldhud::ShowInfo("Task Complete");
    // The popup goes 2 s before the level end requested below.
    invoke<&TriggerAction::DisableInfo>(2.0f);
    worldhud::Win(4.0f);
}

void TriggerAction::DisableInfo() {
    worldhud::HideInfo();
}

void TriggerAction::NavmeshPathDraw() {
    if (PlayerSpanwer* spawner = worldhud::Spawner())
        spawner->NavmeshPathDraw(transform(), true);
}
