/*
 * Gives the field world one route to the HUD, starting at HudMenuManager::instance and going on to
 * the menus, controls and spawner it refers to. Nothing is cached: each call walks the route again
 * and yields null or does nothing where a link is missing.
 */
#include "world/world_hud.h"

#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "state/game_constants.h"
#include "world/parts/third_person_control.h"

namespace worldhud {

HudMenuManager* Hud() {
    return HudMenuManager::instance.get();
}

GameplayMenuManager* Gameplay() {
    HudMenuManager* hud = Hud();
    return hud != nullptr ? hud->gameplayMenu.get() : nullptr;
}

ThirdPersonControl* Controls() {
    HudMenuManager* hud = Hud();
    return hud != nullptr ? hud->thirdPersonControl.get() : nullptr;
}

PlayerSpanwer* Spawner() {
    HudMenuManager* hud = Hud();
    return hud != nullptr ? hud->playerSpanwer.get() : nullptr;
}

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.get())
        o->setActive(shown);
}

void SetInfoText(const std::string& text) {
    if (GameplayMenuManager* gameplay = Gameplay())
        if (engine::Text* info = gameplay->inforPopupText.get())
            info->setText(text);
}

// Without a gameplay menu nothing happens; without the popup object the text is still set.
void ShowInfo(const std::string& text) {
    if (GameplayMenuManager* gameplay = Gameplay()) {
        SetShown(gameplay->infoPopup, true);
        SetInfoText(text);
    }
}

void HideInfo() {
    if (GameplayMenuManager* gameplay = Gameplay())
        SetShown(gameplay->infoPopup, false);
}

void Win(float delay) {
    // Set at once and even without a HUD, ahead of the delayed level end.
    GameConstants::isPlayerWin = true;
    if (HudMenuManager* hud = Hud())
        hud->GameOver(delay);
}

engine::Object& BodyOf(engine::Collider& collider) {
    return PlayerBody::Of(collider);
}

// Judges the body and not the collider itself, so a collider on a vehicle's child object counts as
// that vehicle.
PlayerKind KindOf(engine::Collider& collider) {
    return PlayerBody::KindOf(PlayerBody::Of(collider));
}

} // namespace worldhud
