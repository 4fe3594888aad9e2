/*
 * Passes the start screen's button presses on and keeps the lucky-spin badge in step with the
 * spins left. The click handlers play their sound first, so a press is heard even when no main
 * menu manager is wired, and then ask that manager for a screen or a popup. Cross promotion goes
 * to its kit instead and reports back through a callback.
 */
#include "menus/start_menu_manager.h"

#include "menus/farmers_store.h"
#include "menus/main_menu_manager.h"
#include "menus/menu_audio.h"
#include "platform/core/world.h"
#include "platform/kits/cross_promotion.h"
#include "state/player_data.h"

void StartMenuManager::onEnable() {
    // Either link may be missing; the camera then stays where it is and the badge is still
    // updated.
    if (MainMenuManager* menu = mainMenuMenu.get())
        if (FarmersStore* showroom = menu->garageVehicles.get())
            showroom->ChangeCameraFocusPoint(CameraFocus::StartMenu);
    UpdateBadge();
}

// Called only from onEnable, so a change in the number of spins shows at the next opening of this
// screen.
void StartMenuManager::UpdateBadge() {
    const MainMenuManager* menu = mainMenuMenu.get();
    engine::Object* badge = luckySpinAvaiableAnimation.get();
    if (menu == nullptr || menu->playerData == nullptr || badge == nullptr)
        return;
    // The tween is paused and not discarded, so that a later opening with spins left can resume
    // it.
    if (menu->playerData->luckySpinCounter <= 0) {
        badgeSpin.pause();
        return;
    }
    // Every opening of the start menu comes here: an earlier spin goes on rather than a
    // second one being stacked on the badge (which would double its speed).
    if (badgeSpin.isActive()) {
        badgeSpin.play();
        return;
    }
    // Turns 200 degrees about z per loop at constant speed, without end. Incremental loops carry
    // on from where the last one stopped: after three the badge has turned 600 degrees, with no
    // jump back to its starting angle.
    badgeSpin = engine::tweenLocalRotate(badge->transform(), engine::Vec3(0.0f, 0.0f, 200.0f), 1.0f,
                                         engine::RotateMode::LocalAxisAdd)
                    .setEase(engine::Ease::Linear)
                    .setLoops(-1, engine::LoopType::Incremental);
}

void StartMenuManager::OnClick_FarmerSelection() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowMenu(MenuNames::FARMER_SELECTION_MENU);
}

void StartMenuManager::OnClick_MapSelection() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowMenu(MenuNames::MAP_SELECTION);
}

void StartMenuManager::OnClick_DailyReward() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowPopup(PopupNames::DAILY_REWARD);
}

void StartMenuManager::OnClick_Gift() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowPopup(PopupNames::GIFT);
}

void StartMenuManager::OnClick_Share() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowPopup(PopupNames::SHARE_REWARD);
}

void StartMenuManager::OnClick_LuckySpin() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowPopup(PopupNames::LUCKY_SPIN_WHEEL);
}

void StartMenuManager::OnClick_FreeCash_Social() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowPopup(PopupNames::FREECASH_SOCIAL);
}

void StartMenuManager::OnClick_RateUS() {
    PlayClickSound();
    if (MainMenuManager* menu = mainMenuMenu.get())
        menu->ShowPopup(PopupNames::RATE_US);
}

void StartMenuManager::OnClick_CrossPromotion() {
    PlayClickSound();
    // The kit may answer after this screen is gone (a scene change removes its popup).
    engine::Ref<StartMenuManager> self(this);
    engine::showCrossPromotion(world(), [self](bool clicked, std::string error) {
        if (StartMenuManager* menu = self.get())
            menu->CrossPromotionCallBack(clicked, std::move(error));
    });
}

// The error text is used only when the promotion was not clicked.
void StartMenuManager::CrossPromotionCallBack(bool clicked, std::string error) {
    if (clicked)
        world().log().info("Custom Ads Clicked");
    else
        world().log().info("Not Clicked " + error);
}
