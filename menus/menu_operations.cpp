/*
 * Fills the global operation registry with the menu methods that scene events can call by name.
 * Each entry joins a class name, an operation name and a member pointer, and registering runs none
 * of the methods. The two strings are the key that wired events refer to: renaming a method in C++
 * can leave its string alone, but changing a string cuts off the events that use it. The function
 * has to run before anything looks these operations up.
 */
#include "menus/menu_operations.h"

#include "menus/farmer_selection_menu_manager.h"
#include "menus/farmers_store.h"
#include "menus/level_selection_menu_manager.h"
#include "menus/level_ui_button.h"
#include "menus/main_menu_manager.h"
#include "menus/map_selection_menu_manager.h"
#include "menus/start_menu_manager.h"
#include "menus/top_bar_menu_manager.h"
#include "platform/core/operations.h"

void registerMenusOperations() {
    engine::OperationRegistry& r = engine::OperationRegistry::global();
    // Operations taking an enumeration (ShowMenu, ShowPopup, ...) are called by the screens
    // themselves, not wired by name.

    using MM = MainMenuManager;
    r.add<MM>("MainMenuManager", "ClosePopup", &MM::ClosePopup);
    r.add<MM>("MainMenuManager", "CloseAndOpenPreviousPopup", &MM::CloseAndOpenPreviousPopup);
    r.add<MM>("MainMenuManager", "OnClick_HandleBackMenu", &MM::OnClick_HandleBackMenu);
    // ShowPopup itself is not registered because it takes an enumeration; this method without
    // parameters gives events a way to open the daily-reward popup.
    r.add<MM>("MainMenuManager", "DelayInDailyReward", &MM::DelayInDailyReward);
    // The scene name is the operation's argument, so whoever wires the event supplies it.
    r.add<MM>("MainMenuManager", "LoadLevel", &MM::LoadLevel);
    r.add<MM>("MainMenuManager", "RateUsLike", &MM::RateUsLike);

    using TB = TopBarMenuManager;
    // The key repeats the method's spelling exactly, and wired events must use the same spelling.
    r.add<TB>("TopBarMenuManager", "Initilize", &TB::Initilize);
    r.add<TB>("TopBarMenuManager", "OnClick_OpenSettings", &TB::OnClick_OpenSettings);
    r.add<TB>("TopBarMenuManager", "OnClick_MoreGames", &TB::OnClick_MoreGames);
    r.add<TB>("TopBarMenuManager", "OnClick_Back", &TB::OnClick_Back);

    using SM = StartMenuManager;
    r.add<SM>("StartMenuManager", "OnClick_FarmerSelection", &SM::OnClick_FarmerSelection);
    r.add<SM>("StartMenuManager", "OnClick_MapSelection", &SM::OnClick_MapSelection);
    r.add<SM>("StartMenuManager", "OnClick_DailyReward", &SM::OnClick_DailyReward);
    r.add<SM>("StartMenuManager", "OnClick_Gift", &SM::OnClick_Gift);
    r.add<SM>("StartMenuManager", "OnClick_Share", &SM::OnClick_Share);
    r.add<SM>("StartMenuManager", "OnClick_LuckySpin", &SM::OnClick_LuckySpin);
    r.add<SM>("StartMenuManager", "OnClick_FreeCash_Social", &SM::OnClick_FreeCash_Social);
    r.add<SM>("StartMenuManager", "OnClick_RateUS", &SM::OnClick_RateUS);
    r.add<SM>("StartMenuManager", "OnClick_CrossPromotion", &SM::OnClick_CrossPromotion);

    using MS = MapSelectionMenuManager;
    // Redraws the map at the current browsing position without moving it.
    r.add<MS>("MapSelectionMenuManager", "InitializeMap", &MS::InitializeMap);
    r.add<MS>("MapSelectionMenuManager", "OnClick_NextMap", &MS::OnClick_NextMap);
    r.add<MS>("MapSelectionMenuManager", "OnClick_PreviousMap", &MS::OnClick_PreviousMap);
    r.add<MS>("MapSelectionMenuManager", "OnClick_SelectMap", &MS::OnClick_SelectMap);
    r.add<MS>("MapSelectionMenuManager", "OnClick_UnlockMapWithCash", &MS::OnClick_UnlockMapWithCash);

    using LS = LevelSelectionMenuManager;
    r.add<LS>("LevelSelectionMenuManager", "Initialize", &LS::Initialize);
    // Takes the level position as an int. SelectLevel and SnapTo, which take object references,
    // are left out of the list.
    r.add<LS>("LevelSelectionMenuManager", "LevelSnapping", &LS::LevelSnapping);
    r.add<LS>("LevelSelectionMenuManager", "OnClick_Play", &LS::OnClick_Play);
    r.add<LS>("LevelSelectionMenuManager", "DelayAudio", &LS::DelayAudio);

    using LB = LevelUIButton;
    r.add<LB>("LevelUIButton", "Initialize", &LB::Initialize);
    // The cast picks one overload, as the bare name would be ambiguous. The version without
    // parameters is chosen, so a button wired to it selects itself.
    r.add<LB>("LevelUIButton", "OnClick_Level", static_cast<void (LB::*)()>(&LB::OnClick_Level));

    using FS = FarmersStore;
    // Both overloads share one name and differ only in their parameter, so each needs its own
    // cast.
    r.add<FS>("FarmersStore", "ShowFarmer", static_cast<void (FS::*)()>(&FS::ShowFarmer));
    r.add<FS>("FarmersStore", "ShowFarmer", static_cast<void (FS::*)(int)>(&FS::ShowFarmer));
    r.add<FS>("FarmersStore", "NextFarmer", &FS::NextFarmer);
    r.add<FS>("FarmersStore", "PreviousFarmer", &FS::PreviousFarmer);

    using FM = FarmerSelectionMenuManager;
    r.add<FM>("FarmerSelectionMenuManager", "InitializeFarmer", &FM::InitializeFarmer);
    r.add<FM>("FarmerSelectionMenuManager", "OnClick_NextFarmer",
              static_cast<void (FM::*)()>(&FM::OnClick_NextFarmer));
    // This is the int overload under the same name as the entry above; OnClick_PreviousFarmer
    // below needs no cast, so adding an overload to it would stop that line compiling.
    r.add<FM>("FarmerSelectionMenuManager", "OnClick_NextFarmer",
              static_cast<void (FM::*)(int)>(&FM::OnClick_NextFarmer));
    r.add<FM>("FarmerSelectionMenuManager", "OnClick_PreviousFarmer", &FM::OnClick_PreviousFarmer);
    r.add<FM>("FarmerSelectionMenuManager", "OnClick_SelectFarmer", &FM::OnClick_SelectFarmer);
}
