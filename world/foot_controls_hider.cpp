/*
 * Turns the third-person controls off when a farmer enters; other kinds are ignored, and nothing
 * here turns them on again.
 */
#include "world/foot_controls_hider.h"

#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "world/world_hud.h"

void FootControlsHider::onTriggerEnter(engine::Collider& other) {
    if (worldhud::KindOf(other) != PlayerKind::Farmer)
        return;
    if (HudMenuManager* hud = worldhud::Hud())
        hud->ShowThirdPersonControl(false);
}
