/*
 * Runs the main menu as a stack of screens with a popup flag beside it. Enabling refreshes the top
 * bar and calendar, copies the record's selections into GameConstants and rebuilds the stack;
 * after that ShowMenu pushes screens and the back action pops them. ShowPopup and ClosePopup
 * switch objects in popupList and tell the current screen whether it has focus. Scene loading is
 * handed to a shared routine that is given this scene's loading panel.
 */
#include "menus/main_menu_manager.h"

#include <algorithm>

#include "menus/i_focus.h"
#include "menus/menu_audio.h"
#include "menus/scene_loading.h"
#include "menus/top_bar_menu_manager.h"
#include "meta/daily_reward_popup.h"
#include "meta/turn_phone_panel.h"
#include "platform/core/world.h"
#include "platform/kits/cross_promotion.h"
#include "platform/kits/daily_calendar.h"
#include "platform/kits/toast.h"
#include "platform/os/url_opener.h"
#include "state/game_constants.h"
#include "state/player_data_controller.h"

void MainMenuManager::awake() {
    // The pointer refers to the controller's own record, not a copy, so a menu's edits land in the
    // record the controller holds. It stays unset when there is no controller, which is why its
    // users test it for null.
    if (PlayerDataController* controller = PlayerDataController::instance.get())
        playerData = &controller->playerData;
    else
        world().log().error("MainMenuManager on \"" + object().path() +
                            "\" found no progress-record controller; the menus have no record to show");
}

void MainMenuManager::onEnable() {
    if (TopBarMenuManager* bar = topBarMenu.get())
        bar->Initilize();
    PrepareDailyCalendar();
    // This must come before ShowMenu: the screens it activates read these globals when they are
    // enabled, for example the level buttons looking up the selected map.
    if (playerData != nullptr) {
        GameConstants::currentlySelectedFarmer = playerData->currentlySelectedFarmer;
        GameConstants::currentlySelectedMap = playerData->currentlySelectedMap;
    }
    menusStack.clear();
    ShowMenu(MenuNames::MAIN_MENU);
    // The main menu is pushed first, so the stack is MAIN_MENU, LEVEL_SELECTION and the back
    // action from the levels leads to the main menu.
    if (GameConstants::openLevels)
        ShowMenu(MenuNames::LEVEL_SELECTION);
}

void MainMenuManager::PrepareDailyCalendar() {
    engine::DailyCalendar& calendar = world().service<engine::DailyCalendar>();
    calendar.initialize();
    DailyRewardPopup* popup = dailyRewardPopup.get();
    // A missing popup and a popup without a calendar view are treated alike: the kit is
    // initialised, but nothing is loaded or checked.
    engine::Object* view = popup != nullptr ? popup->calendarPopup.get() : nullptr;
    if (view == nullptr)
        return;
    calendar.loadCalendarPopup(*view, calendar.settings().days);
    calendar.isRewardAvailable();
}

void MainMenuManager::RefreshTopBar() {
    if (TopBarMenuManager* bar = topBarMenu.get())
        bar->Initilize();
}

void MainMenuManager::update() {
    if (!world().input().getBackKeyDown() || TurnPhonePanel::Showing(world()))
        return;
    // The More Games list lies over everything: the back key closes it first.
    engine::CrossPromotion& promotion = world().service<engine::CrossPromotion>();
    if (promotion.isShowing()) {
        // Returning here uses up the key press, so one press does not also close a popup or leave
        // a screen.
        promotion.close();
        return;
    }
    OnClick_HandleBackMenu();
}

engine::Object* MainMenuManager::MenuObject(MenuNames menuName) const {
    const auto index = static_cast<std::size_t>(menuName);
    // The bounds test comes first, so a list wired too short gives null and a logged error instead
    // of a read past its end.
    engine::Object* screen = index < menusList.size() ? menusList[index].get() : nullptr;
    if (screen == nullptr)
        world().log().error("MainMenuManager on \"" + object().path() + "\" has no screen at position " +
                            std::to_string(index) + " of its screen list");
    return screen;
}

engine::Object* MainMenuManager::PopupObject(PopupNames popupName) const {
    const auto index = static_cast<std::size_t>(popupName);
    engine::Object* popup = index < popupList.size() ? popupList[index].get() : nullptr;
    if (popup == nullptr)
        world().log().error("MainMenuManager on \"" + object().path() + "\" has no popup at position " +
                            std::to_string(index) + " of its popup list");
    return popup;
}

void MainMenuManager::FocusCurrentMenu(bool value) const {
    const auto index = static_cast<std::size_t>(currentMenuName);
    // The lookup is repeated here rather than going through MenuObject, so a missing screen is
    // skipped without another error in the log.
    engine::Object* screen = index < menusList.size() ? menusList[index].get() : nullptr;
    if (screen == nullptr)
        return;
    if (IFocus* focus = screen->getComponent<IFocus>())
        focus->OnFocusMenu(value);
}

void MainMenuManager::ShowMenu(MenuNames menuName) {
    previousMenuName = currentMenuName;
    // The old screen goes off before the new one comes on. When both are the same, as on the first
    // call from onEnable, this order leaves the screen active.
    if (engine::Object* current = MenuObject(currentMenuName))
        current->setActive(false);
    if (engine::Object* next = MenuObject(menuName))
        next->setActive(true);
    menusStack.push_back(menuName);
    currentMenuName = menuName;
    FocusCurrentMenu(true);
}

void MainMenuManager::ShowPopup(PopupNames popupName) {
    previousPopup = currentPopup;
    // Hiding the whole list, not just currentPopup, keeps at most one of its popups active. Empty
    // positions are skipped silently, and the exit panel is unaffected because it is outside the
    // list.
    for (const engine::Ref<engine::Object>& popup : popupList)
        if (engine::Object* o = popup.get())
            o->setActive(false);
    isPopupVisible = true;
    currentPopup = popupName;
    if (engine::Object* popup = PopupObject(popupName))
        popup->setActive(true);
    FocusCurrentMenu(false);
}

void MainMenuManager::ClosePopup() {
    isPopupVisible = false;
    // currentPopup keeps its value after closing, so the next ShowPopup can still record it as the
    // previous one.
    if (engine::Object* popup = PopupObject(currentPopup))
        popup->setActive(false);
    FocusCurrentMenu(true);
}

void MainMenuManager::CloseAndOpenPopup(PopupNames popup) {
    if (!isPopupVisible)
        return;
    // The screen gets focus from ClosePopup and loses it again in ShowPopup, so it ends unfocused
    // under the new popup.
    ClosePopup();
    ShowPopup(popup);
}

void MainMenuManager::CloseAndOpenPreviousPopup() {
    if (!isPopupVisible)
        return;
    ClosePopup();
    // ShowPopup makes the popup just closed the previous one, so repeated calls alternate: from A
    // with previous B to B with previous A, then back.
    ShowPopup(previousPopup);
}

void MainMenuManager::OnClick_HandleBackMenu() {
    PlayClickSound();
    // An open popup takes the back action for itself and the stack stays as it is.
    if (isPopupVisible) {
        ClosePopup();
        return;
    }
    // The bottom screen is not popped. From MAIN_MENU, LEVEL_SELECTION one step back leaves
    // MAIN_MENU alone, and the next one brings up the exit panel instead.
    if (menusStack.size() >= 2) {
        const MenuNames top = menusStack.back();
        const MenuNames below = menusStack[menusStack.size() - 2];
        menusStack.erase(std::find(menusStack.begin(), menusStack.end(), top));
        currentMenuName = below;
        previousMenuName = below;
        if (engine::Object* screen = MenuObject(top))
            screen->setActive(false);
        if (engine::Object* screen = MenuObject(below))
            screen->setActive(true);
        return;
    }
    if (engine::Object* exit = exitPopup.get())
        exit->setActive(true);
    else
        world().log().error("MainMenuManager on \"" + object().path() + "\" has no exit popup to show");
}

void MainMenuManager::DelayInDailyReward() {
    ShowPopup(PopupNames::DAILY_REWARD);
}

void MainMenuManager::LoadLevel(std::string value) {
    startRoutine(LoadScene(std::move(value)));
}

engine::Routine MainMenuManager::LoadScene(std::string a) {
    // This is an ordinary function that returns the routine it is given; LoadLevel is what passes
    // it to startRoutine.
    return RunLoadingRoutine(world(), std::move(a), false, 0.0f,
                             {loadingMenu, loadingSlider, loadingProgressText},
                             LoadingCompletion::ExactlyNineTenths, ao);
}

void MainMenuManager::RateUsLike() {
    if (!engine::openUrl(world(), appStorePageUrl))
        engine::showToast(world(), "Could not open the link");
}
