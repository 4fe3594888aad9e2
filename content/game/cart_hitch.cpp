/*
 * Waits, update by update, for the player's vehicle, which it reaches through the HUD's spawner,
 * then settles once whether this cart is towed or switched off.
 */
#include "content/game/cart_hitch.h"

#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/trailer.h"

void CartHitch::update() {
    if (hitched)
        return;
    HudMenuManager* hud = HudMenuManager::instance.get();
    PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
    engine::CarController* car = spawner != nullptr ? spawner->vehicleController.get() : nullptr;
    auto* cart = getComponent<engine::Trailer>();
    if (car == nullptr || cart == nullptr)
        return;
    // Set before the outcome is known, so that either one ends the waiting; Hitched() is therefore
    // also true for a cart that was switched off.
    hitched = true;
    if (car->trailer() != nullptr) {
        // The vehicle brings its own trailer: the cart is not needed.
        object().setActive(false);
        return;
    }
    cart->hitch(*car);
}
