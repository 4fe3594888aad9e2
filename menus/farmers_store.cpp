/*
 * Keeps one farmer model visible at a time and carries the selection from the player record into
 * the showroom. onEnable copies the record's choice to GameConstants and start takes its index
 * from there, so enabling must come first. The browse methods only change currentIndex and leave
 * the range check to ShowFarmer.
 */
#include "menus/farmers_store.h"

#include "menus/farmer_selection_menu_manager.h"
#include "menus/main_menu_manager.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "state/game_constants.h"
#include "state/player_data.h"

void FarmersStore::onEnable() {
    if (const MainMenuManager* menu = mainMenuManager.get(); menu != nullptr && menu->playerData != nullptr)
        GameConstants::currentlySelectedFarmer = menu->playerData->currentlySelectedFarmer;
    ChangeCameraFocusPoint(CameraFocus::StartMenu);
}

void FarmersStore::start() {
    currentIndex = GameConstants::currentlySelectedFarmer;
    ShowFarmer();
}

void FarmersStore::ChangeCameraFocusPoint(CameraFocus focusOn) {
    // Asking for the current focus leaves the drag area untouched, as when onEnable runs while the
    // field still has its initial StartMenu.
    if (focusOn == currentFocusPoint)
        return;
    currentFocusPoint = focusOn;
    const MainMenuManager* menu = mainMenuManager.get();
    if (menu == nullptr)
        return;
    if (engine::Object* drag = menu->mobileDrag.get())
        drag->setActive(focusOn == CameraFocus::FarmerSelection);
}

void FarmersStore::ShowFarmer() {
    const int count = static_cast<int>(farmerModels.size());
    if (currentIndex < 0 || currentIndex >= count) {
        // A record edited by hand (or default data with more farmers than models) lands here.
        world().log().error("FarmersStore on \"" + object().path() + "\" has no farmer model " +
                            std::to_string(currentIndex) + " (it has " + std::to_string(count) +
                            "); showing farmer 0");
        if (count == 0)
            return;
        currentIndex = 0;
    }
    // The old model is hidden before the reference is replaced, since currentFarmer is what
    // remembers it. If old and new are the same model, it ends visible.
    if (engine::Object* shown = currentFarmer.get())
        shown->setActive(false);
    currentFarmer = farmerModels[static_cast<std::size_t>(currentIndex)];
    if (engine::Object* model = currentFarmer.get())
        model->setActive(true);

    const MainMenuManager* menu = mainMenuManager.get();
    if (menu == nullptr || menu->playerData == nullptr || !menu->playerData->farmers)
        return;
    const std::vector<PlayerFarmer>& farmers = *menu->playerData->farmers;
    const FarmerSelectionMenuManager* screen = menu->ownVehicleMenu.get();
    engine::Text* name = screen != nullptr ? screen->currentFarmerName.get() : nullptr;
    if (name == nullptr)
        return;
    // Names come from the record and models from the scene, so the lists can differ in length. The
    // index is not negative here, which makes the cast sound.
    if (static_cast<std::size_t>(currentIndex) < farmers.size())
        name->setText(farmers[static_cast<std::size_t>(currentIndex)].farmerName.value_or(""));
    else
        world().log().error("FarmersStore: the progress record has no farmer " +
                            std::to_string(currentIndex));
}

void FarmersStore::ShowFarmer(int index) {
    currentIndex = index;
    ShowFarmer();
}

void FarmersStore::NextFarmer() {
    const int count = static_cast<int>(farmerModels.size());
    currentIndex = currentIndex + 1 >= count ? 0 : currentIndex + 1;
    ShowFarmer();
}

void FarmersStore::PreviousFarmer() {
    const int count = static_cast<int>(farmerModels.size());
    // With 3 models, 0 wraps to 2. With none the result is -1, which ShowFarmer logs before
    // returning.
    currentIndex = currentIndex - 1 < 0 ? count - 1 : currentIndex - 1;
    ShowFarmer();
}
