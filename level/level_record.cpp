/*
 * Hands out and saves the progress record through the controller singleton; the pointer from
 * LiveRecord aims into that controller and must not be kept beyond its life.
 */
#include "level/level_record.h"

#include "state/player_data_controller.h"

PlayerData* LiveRecord() {
    PlayerDataController* controller = PlayerDataController::instance.get();
    return controller != nullptr ? &controller->playerData : nullptr;
}

bool SaveRecord() {
    PlayerDataController* controller = PlayerDataController::instance.get();
    if (controller == nullptr)
        return false;
    controller->Save();
    return true;
}
