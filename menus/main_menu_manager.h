#pragma once
#include <memory>
#include <string>
#include <vector>

#include "meta/main_menu_navigation.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "state/enums.h"

namespace engine {
class Object;
class Slider;
class Text;
} // namespace engine

struct PlayerData;
class TopBarMenuManager;
class StartMenuManager;
class FarmerSelectionMenuManager;
class LevelSelectionMenuManager;
class FarmersStore;

// The navigator of the main-menu scene: one screen at a time from a stack of the screens the
// player walked through, at most one popup over it, the back action, and the scene's set-up
// each time it opens. Screens and popups are addressed by their MenuNames / PopupNames value,
// which is their position in menusList / popupList.
// The popups (meta/) reach it through MainMenuNavigation, which also holds the live record
// (`playerData`, taken from the progress-record controller on creation) and the popups' own
// components.
class MainMenuManager : public MainMenuNavigation {
public:
    engine::Ref<TopBarMenuManager> topBarMenu;
    engine::Ref<StartMenuManager> startMenu;
    engine::Ref<FarmerSelectionMenuManager> ownVehicleMenu;
    engine::Ref<LevelSelectionMenuManager> levelSelectionMenuManager;
    engine::Ref<FarmersStore> garageVehicles;
    engine::Ref<engine::Object> mobileDrag;

    /// The exit confirmation panel (outside popupList).
    engine::Ref<engine::Object> exitPopup;

    // Wired in the scene: one object per enumeration value at the value's position
    // (popupList has no popup at 6, which no PopupNames member uses).
    std::vector<engine::Ref<engine::Object>> menusList;
    std::vector<engine::Ref<engine::Object>> popupList;

    PopupNames currentPopup = PopupNames::SETTINGS;
    PopupNames previousPopup = PopupNames::SETTINGS;

    engine::Ref<engine::Object> loadingMenu;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> loadingProgressText;

    /// The app's page in the platform's app store (configuration).
    std::string appStorePageUrl;

    void awake() override;
    void onEnable() override;
    void update() override;

    void ShowMenu(MenuNames menuName);
    void ShowPopup(PopupNames popupName) override;
    void ClosePopup() override;
    void CloseAndOpenPopup(PopupNames popup);
    void CloseAndOpenPreviousPopup() override;
    void OnClick_HandleBackMenu() override;
    void RefreshTopBar() override;
    void DelayInDailyReward();
    /// Starts LoadScene(value) on this navigator.
    void LoadLevel(std::string value);
    /// The loading routine for scene `a` with this scene's loading panel.
    engine::Routine LoadScene(std::string a);
    void RateUsLike();
    /// Initialises the calendar kit, loads the daily-reward popup's calendar with the kit's
    /// days and lets it check whether a reward is there.
    void PrepareDailyCalendar();

    MenuNames GetCurrentMenuName() const { return currentMenuName; }
    MenuNames GetPreviousMenuName() const { return previousMenuName; }
    const std::vector<MenuNames>& GetMenusStack() const { return menusStack; }
    bool IsPopupVisible() const { return isPopupVisible; }
    const std::shared_ptr<engine::SceneLoad>& PendingLoad() const { return ao; }

private:
    engine::Object* MenuObject(MenuNames menuName) const;
    engine::Object* PopupObject(PopupNames popupName) const;
    void FocusCurrentMenu(bool value) const;

    MenuNames currentMenuName = MenuNames::MAIN_MENU;
    MenuNames previousMenuName = MenuNames::MAIN_MENU;
    std::vector<MenuNames> menusStack;
    bool isPopupVisible = false;
    std::shared_ptr<engine::SceneLoad> ao;
};
