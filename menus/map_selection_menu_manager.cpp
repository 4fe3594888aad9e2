/*
 * Lets the player browse maps, choose one or buy a locked one. mapIndex is just the browsing
 * position: the next and previous clicks move it and redraw through InitializeMap, while the
 * selected map changes only in OnClick_SelectMap. Browsing wraps at the number of pictures, but
 * the data comes from the record's maps, so the two lists need the same length and order. Choosing
 * and buying both edit the live record and then save it.
 */
#include "menus/map_selection_menu_manager.h"

#include "menus/main_menu_manager.h"
#include "menus/menu_audio.h"
#include "menus/top_bar_menu_manager.h"
#include "platform/core/world.h"
#include "platform/kits/toast.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/game_constants.h"
#include "state/player_data.h"
#include "state/player_data_controller.h"

namespace {

// A phone may kill the game at any moment: a purchase or a choice is written at once.
void SaveRecord() {
    // With no controller the change stays in memory and nothing is written.
    if (PlayerDataController* controller = PlayerDataController::instance.get())
        controller->Save();
}

void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* o = object.get())
        o->setActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get())
        t->setText(std::move(value));
}

} // namespace

void MapSelectionMenuManager::onEnable() {
    // Each opening starts again at the selected map, dropping any earlier browsing position.
    mapIndex = GameConstants::currentlySelectedMap;
    InitializeMap();
}

void MapSelectionMenuManager::InitializeMap() {
    const MainMenuManager* menu = mainMenuManager.get();
    if (menu == nullptr || menu->playerData == nullptr)
        return;
    // The map list is optional in the record; an absent list is handled like an index out of
    // range.
    std::vector<Map>* maps = menu->playerData->maps ? &*menu->playerData->maps : nullptr;
    if (maps == nullptr || mapIndex < 0 || static_cast<std::size_t>(mapIndex) >= maps->size()) {
        world().log().error("MapSelectionMenuManager on \"" + object().path() +
                            "\": the progress record has no map " + std::to_string(mapIndex));
        // The previously drawn map stays on screen, although mapIndex has already moved.
        return;
    }
    const auto index = static_cast<std::size_t>(mapIndex);
    const Map& map = (*maps)[index];
    SetText(mapNameText, map.mapName.value_or(""));
    SetText(mapDescriptionText, map.mapDescription.value_or(""));

    // Every dot is reset first, because the code does not remember which one was highlighted
    // before.
    for (const engine::Ref<engine::Image>& dot : dots)
        if (engine::Image* image = dot.get())
            image->setColor(engine::Color::white());
    if (index < dots.size())
        if (engine::Image* image = dots[index].get())
            image->setColor(newDotColor);
    // With fewer pictures than maps, the image keeps its last picture.
    if (engine::Image* image = mapImage.get(); image != nullptr && index < mapSprite.size())
        image->setSprite(mapSprite[index]);

    // Both branches set all three objects, since the widgets are reused from map to map and would
    // otherwise keep the last map's state.
    if (map.isLocked) {
        SetText(mapPriceText, std::to_string(map.unlockPrice));
        SetActive(lockedIcon, true);
        SetActive(unlockWithCashButton, true);
        SetActive(selectMapButton, false);
    } else {
        SetActive(lockedIcon, false);
        SetActive(unlockWithCashButton, false);
        SetActive(selectMapButton, true);
    }
}

void MapSelectionMenuManager::OnClick_NextMap() {
    PlayClickSound();
    const int count = static_cast<int>(mapSprite.size());
    // With three pictures the positions run 0, 1, 2 and then 0 again.
    mapIndex = mapIndex + 1 >= count ? 0 : mapIndex + 1;
    InitializeMap();
}

void MapSelectionMenuManager::OnClick_PreviousMap() {
    PlayClickSound();
    const int count = static_cast<int>(mapSprite.size());
    // Going back from 0 lands on count - 1, which is 2 with three pictures.
    mapIndex = mapIndex - 1 < 0 ? count - 1 : mapIndex - 1;
    InitializeMap();
}

void MapSelectionMenuManager::OnClick_SelectMap() {
    PlayClickSound();
    MainMenuManager* menu = mainMenuManager.get();
    if (menu == nullptr)
        return;
    if (menu->playerData != nullptr)
        menu->playerData->currentlySelectedMap = mapIndex;
    // The global is set before ShowMenu because the level buttons read it as they are enabled. It
    // is set even without a record, so the choice still holds for this run.
    GameConstants::currentlySelectedMap = mapIndex;
    SaveRecord();
    menu->ShowMenu(MenuNames::LEVEL_SELECTION);
}

void MapSelectionMenuManager::OnClick_UnlockMapWithCash() {
    MainMenuManager* menu = mainMenuManager.get();
    if (menu == nullptr || menu->playerData == nullptr || !menu->playerData->maps)
        return;
    std::vector<Map>& maps = *menu->playerData->maps;
    if (mapIndex < 0 || static_cast<std::size_t>(mapIndex) >= maps.size())
        return;
    Map& map = maps[static_cast<std::size_t>(mapIndex)];
    PlayerData& record = *menu->playerData;
    // The button only shows for a locked map; an open one must never be paid for again.
    if (!map.isLocked)
        return;
    // Cash equal to the price is enough: 500 against a price of 500 passes and leaves 0, while 499
    // shows the toast and changes nothing.
    if (record.playerCash < static_cast<float>(map.unlockPrice)) {
        engine::showToast(world(), "Not enough cash: this map costs " + std::to_string(map.unlockPrice));
        return;
    }
    record.playerCash -= static_cast<float>(map.unlockPrice);
    map.isLocked = false;
    // Saving after both edits keeps the payment and the unlocked map together in the written
    // record.
    SaveRecord();
    if (TopBarMenuManager* bar = menu->topBarMenu.get())
        bar->Initilize();
    // The redraw swaps the unlock button for the select button, now that the map is open.
    InitializeMap();
}
