/*
 * Changes the progress record held inside the controller and writes it out through the
 * controller's Save. The pointer from LiveRecord reaches into that controller, so it must not be
 * kept beyond the controller's life.
 */
#include "meta/reward_payments.h"

#include "meta/main_menu_navigation.h"
#include "platform/core/world.h"
#include "state/player_data_controller.h"

PlayerData* LiveRecord(engine::World& world, const std::string& who, bool quiet) {
    if (PlayerDataController* controller = PlayerDataController::instance.get())
        return &controller->playerData;
    if (!quiet)
        world.log().error(who + " found no progress record");
    return nullptr;
}

void SaveRecord(engine::World&) {
    if (PlayerDataController* controller = PlayerDataController::instance.get())
        controller->Save();
}

void PayCash(engine::World& world, float cash, MainMenuNavigation* navigation, const std::string& who) {
    PlayerData* record = LiveRecord(world, who);
    // Without a record nothing is paid, saved or refreshed.
    if (record == nullptr)
        return;
    record->playerCash += cash;
    SaveRecord(world);
    if (navigation != nullptr)
        navigation->RefreshTopBar();
}
