/*
 * Fills in the cash display and passes on the presses of the bar's buttons. The cash text is
 * written when the bar is enabled and at each call of Initilize, so code that changes playerCash
 * while the bar is showing must call it again.
 */
#include "menus/top_bar_menu_manager.h"

#include "menus/main_menu_manager.h"
#include "menus/menu_audio.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/kits/toast.h"
#include "platform/os/url_opener.h"
#include "platform/ui/text.h"
#include "state/player_data.h"

void TopBarMenuManager::onEnable() {
    Initilize();
}

void TopBarMenuManager::Initilize() {
    const MainMenuManager* menu = mainMenuMenu.get();
    engine::Text* text = cashText.get();
    // Without a manager, player data or label the previous text stays.
    if (menu == nullptr || menu->playerData == nullptr || text == nullptr)
        return;
    text->setText(engine::formatFloat(menu->playerData->playerCash));
}

void TopBarMenuManager::OnClick_OpenSettings() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowPopup(PopupNames::SETTINGS);
}

void TopBarMenuManager::OnClick_MoreGames() {
    PlayClickSound();
    if (!engine::openUrl(world(), moreGamesUrl))
        engine::showToast(world(), "Could not open the link");
}

void TopBarMenuManager::OnClick_Back() {
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->OnClick_HandleBackMenu();
}
