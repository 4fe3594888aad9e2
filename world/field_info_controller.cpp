/*
 * Reacts to bodies crossing the field's trigger according to the kind of player they are. A
 * farmer's entry writes this field's two strings into the HUD's info card and fires its show
 * trigger; the farmer's exit fires the hide trigger. A vehicle's entry has an effect only for the
 * harvester, which gets a lower top speed, a stopped engine and the cutter button.
 */
#include "world/field_info_controller.h"

#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "platform/visual/animator.h"
#include "world/world_hud.h"

void FieldInfoController::awake() {
    hudMenuManager = HudMenuManager::instance;
}

// Searches again while the cached reference is empty, so a HUD that appears after awake() is still
// found. The result can be null, and callers have to check it.
HudMenuManager* FieldInfoController::Hud() {
    if (!hudMenuManager)
        hudMenuManager = HudMenuManager::instance;
    return hudMenuManager.get();
}

void FieldInfoController::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = worldhud::BodyOf(other);
    const PlayerKind kind = PlayerBody::KindOf(body);
    if (kind == PlayerKind::Farmer) {
        HudMenuManager* hud = Hud();
        GameplayMenuManager* gameplay = hud != nullptr ? hud->gameplayMenu.get() : nullptr;
        if (gameplay == nullptr)
            return;
        if (engine::Animator* card = gameplay->fieldInfoAnim.get())
            card->setTrigger("ShowFieldInfo");
        if (engine::Text* owner = gameplay->fieldOwnerNameText.get())
            owner->setText(OwnerName);
        if (engine::Text* type = gameplay->fieldTypeNameText.get())
            type->setText(fieldTypeName);
    }
    if (kind == PlayerKind::Vehicle) {
        HudMenuManager* hud = Hud();
        // A vehicle without the harvester tag drives through the field unaffected.
        if (!engine::bodyHasTag(other, kHarvesterTag))
            return;
        if (auto* vehicle = body.getComponent<engine::CarController>()) {
            vehicle->maxSpeed = kFieldSpeed;
            vehicle->stopEngine();
        }
        // The HUD is needed only for the button: without one the harvester has still been slowed
        // and stopped above.
        if (engine::VehicleButtons* buttons = hud != nullptr ? hud->vehicleButtons.get() : nullptr)
            worldhud::SetShown(buttons->HarvesterControl, true);
    }
}

void FieldInfoController::onTriggerExit(engine::Collider& other) {
    if (worldhud::KindOf(other) != PlayerKind::Farmer)
        return;
    GameplayMenuManager* gameplay = worldhud::Gameplay();
    if (engine::Animator* card = gameplay != nullptr ? gameplay->fieldInfoAnim.get() : nullptr)
        card->setTrigger("HideFieldInfo");
}
