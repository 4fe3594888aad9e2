/*
 * Drives the browsing and choosing of a farmer. Each browse click lets the showroom change its
 * index and then runs InitializeFarmer again, which resets the buttons and redraws the farmer.
 * While browsing, the choice lives only in the showroom's currentIndex; OnClick_SelectFarmer
 * copies it to GameConstants and the player record, saves and moves on to map selection.
 */
#include "menus/farmer_selection_menu_manager.h"

#include "menus/farmers_store.h"
#include "menus/main_menu_manager.h"
#include "menus/menu_audio.h"
#include "platform/core/world.h"
#include "state/game_constants.h"
#include "state/player_data.h"
#include "state/player_data_controller.h"

namespace {

// Null when either the menu or its showroom is gone, so callers need a single check.
FarmersStore* ShowroomOf(const engine::Ref<MainMenuManager>& menu) {
    const MainMenuManager* m = menu.get();
    return m != nullptr ? m->garageVehicles.get() : nullptr;
}

} // namespace

void FarmerSelectionMenuManager::onEnable() {
    if (FarmersStore* showroom = ShowroomOf(mainMenuManager))
        showroom->ChangeCameraFocusPoint(CameraFocus::FarmerSelection);
    InitializeFarmer();
}

void FarmerSelectionMenuManager::InitializeFarmer() {
    MainMenuManager* menu = mainMenuManager.get();
    if (menu != nullptr && menu->playerData != nullptr && menu->playerData->farmers) {
        for (PlayerFarmer& farmer : *menu->playerData->farmers)
            farmer.isLocked = false;
        if (PlayerDataController* controller = PlayerDataController::instance.get())
            controller->Save();
    }
    if (engine::Object* unlock = unlockButton.get())
        unlock->setActive(false);
    if (engine::Object* select = selectButton.get())
        select->setActive(true);
    // After a browse click this repeats the ShowFarmer the showroom has just done; it ends with
    // the same model visible.
    if (FarmersStore* showroom = ShowroomOf(mainMenuManager))
        showroom->ShowFarmer();
}

void FarmerSelectionMenuManager::AfterBrowse() {
    if (engine::Object* decline = declineText.get())
        decline->setActive(false);
    InitializeFarmer();
}

void FarmerSelectionMenuManager::OnClick_NextFarmer() {
    PlayClickSound();
    if (FarmersStore* showroom = ShowroomOf(mainMenuManager))
        showroom->NextFarmer();
    AfterBrowse();
}

void FarmerSelectionMenuManager::OnClick_PreviousFarmer() {
    PlayClickSound();
    if (FarmersStore* showroom = ShowroomOf(mainMenuManager))
        showroom->PreviousFarmer();
    AfterBrowse();
}

void FarmerSelectionMenuManager::OnClick_NextFarmer(int index) {
    PlayClickSound();
    if (FarmersStore* showroom = ShowroomOf(mainMenuManager))
        showroom->ShowFarmer(index);
    AfterBrowse();
}

void FarmerSelectionMenuManager::OnClick_SelectFarmer() {
    PlayClickSound();
    MainMenuManager* menu = mainMenuManager.get();
    const FarmersStore* showroom = ShowroomOf(mainMenuManager);
    if (menu == nullptr || showroom == nullptr)
        return;
    // Both copies are needed: FarmersStore::onEnable overwrites the constant from the record, so
    // setting only the constant would bring back the old farmer when the showroom is next enabled.
    GameConstants::currentlySelectedFarmer = showroom->currentIndex;
    if (menu->playerData != nullptr)
        menu->playerData->currentlySelectedFarmer = showroom->currentIndex;
    if (PlayerDataController* controller = PlayerDataController::instance.get())
        controller->Save();
    menu->ShowMenu(MenuNames::MAP_SELECTION);
}
