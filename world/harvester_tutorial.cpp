/*
 * Stops the engine of the spawner's vehicle, disables the driving buttons and plays the hint's own
 * tween whenever the hint becomes active. The three steps are independent: a missing object skips
 * only its own step.
 */
#include "world/harvester_tutorial.h"

#include "level/player_spanwer.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/tween/tween_animation.h"
#include "world/world_hud.h"

void HarvesterTutorial::onEnable() {
    if (PlayerSpanwer* spawner = worldhud::Spawner())
        if (engine::CarController* vehicle = spawner->vehicleController.get())
            vehicle->stopEngine();
    if (engine::VehicleButtons* buttons = vehicleButtons.get())
        buttons->disableAll();
    if (auto* tween = getComponent<engine::TweenAnimation>())
        tween->play();
}
