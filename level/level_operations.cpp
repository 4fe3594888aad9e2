/*
 * Fills the global operation registry with the level scene's methods, each under a class name and
 * a method name, so that wired data can call them by text. The strings are a contract with that
 * data: they repeat the methods' own spellings, such as ShowCinametics or AllowNextDilogue.
 * Renaming a C++ method therefore must not change its string unless the wired data changes too.
 */
#include "level/level_operations.h"

#include "level/dialogue_system.h"
#include "level/dialogue_trigger.h"
#include "level/game_over_menu_manager.h"
#include "level/game_pause_menu_manager.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_cinematic.h"
#include "level/level_loader_manager.h"
#include "level/level_manager.h"
#include "level/level_objective_menu_manager.h"
#include "platform/core/operations.h"
#include "world/parts/world_parts_operations.h"

void registerLevelOperations() {
    // Brings in the operations of the field world's parts, so one call covers both sets.
    registerWorldPartsOperations();
    engine::OperationRegistry& r = engine::OperationRegistry::global();

    using H = HudMenuManager;
    r.add<H>("HudMenuManager", "StartLevel", &H::StartLevel);
    r.add<H>("HudMenuManager", "CinameticsCompleted", &H::CinameticsCompleted);
    r.add<H>("HudMenuManager", "GameplayInitialize", &H::GameplayInitialize);
    r.add<H>("HudMenuManager", "ShowThirdPersonControl", &H::ShowThirdPersonControl);
    r.add<H>("HudMenuManager", "ShowVehicleControl", &H::ShowVehicleControl);
    // GameOver is overloaded, and its bare address would be ambiguous here; each cast selects one
    // version. Both are registered under the same name, one taking a delay and the other nothing.
    r.add<H>("HudMenuManager", "GameOver", static_cast<void (H::*)(float)>(&H::GameOver));
    r.add<H>("HudMenuManager", "GameOver", static_cast<void (H::*)()>(&H::GameOver));
    r.add<H>("HudMenuManager", "PauseGame", &H::PauseGame);
    r.add<H>("HudMenuManager", "RetryLevel", &H::RetryLevel);
    r.add<H>("HudMenuManager", "LoadMainMenu", &H::LoadMainMenu);

    using G = GameplayMenuManager;
    r.add<G>("GameplayMenuManager", "OnClick_Pause", &G::OnClick_Pause);
    r.add<G>("GameplayMenuManager", "On_ClickHarvester", &G::On_ClickHarvester);
    r.add<G>("GameplayMenuManager", "GameOverComplete", &G::GameOverComplete);

    using L = LevelManager;
    // A method without a line in this block cannot be wired by name from here. SetActiveFields is
    // left out because it takes an enumeration.
    r.add<L>("LevelManager", "GetFields", &L::GetFields);
    r.add<L>("LevelManager", "ShowCinametics", &L::ShowCinametics);
    r.add<L>("LevelManager", "HideCinametics", &L::HideCinametics);
    r.add<L>("LevelManager", "CutSceneCompleted", &L::CutSceneCompleted);
    // GameOverMenuManager registers a LevelComplete as well; the class name in front keeps the two
    // apart.
    r.add<L>("LevelManager", "LevelComplete", &L::LevelComplete);
    r.add<L>("LevelManager", "SetEnablePlayerInput", &L::SetEnablePlayerInput);

    // Takes the level number as text, since that text is sent as level_index and also joined to
    // the event name.
    r.add<LevelLoaderManager>("LevelLoaderManager", "Analytics", &LevelLoaderManager::Analytics);
    // Called by name, this tells the level at once that the cut scene has ended. The method itself
    // does not cancel the timed call made in onEnable.
    r.add<LevelCinematic>("LevelCinematic", "OnFinishCinematic", &LevelCinematic::OnFinishCinematic);
    r.add<LevelObjectiveMenuManager>("LevelObjectiveMenuManager", "OnClick_Play",
                                     &LevelObjectiveMenuManager::OnClick_Play);

    using O = GameOverMenuManager;
    r.add<O>("GameOverMenuManager", "LevelComplete", &O::LevelComplete);
    r.add<O>("GameOverMenuManager", "LevelFailed", &O::LevelFailed);
    r.add<O>("GameOverMenuManager", "OnClick_Retry", &O::OnClick_Retry);
    r.add<O>("GameOverMenuManager", "OnClick_Next", &O::OnClick_Next);
    r.add<O>("GameOverMenuManager", "OnClick_MainMenu", &O::OnClick_MainMenu);
    // The capitals and underscores differ from the other click methods, so wired data has to copy
    // this name exactly.
    r.add<O>("GameOverMenuManager", "OnclickCollect_Reward", &O::OnclickCollect_Reward);

    using P = GamePauseMenuManager;
    r.add<P>("GamePauseMenuManager", "Initialization", &P::Initialization);
    r.add<P>("GamePauseMenuManager", "OnClick_Resume", &P::OnClick_Resume);
    r.add<P>("GamePauseMenuManager", "OnClick_Retry", &P::OnClick_Retry);
    r.add<P>("GamePauseMenuManager", "OnClick_MainMenu", &P::OnClick_MainMenu);
    r.add<P>("GamePauseMenuManager", "SetSound", &P::SetSound);

    using D = DialogueSystem;
    r.add<D>("DialogueSystem", "InitializeDialogues", &D::InitializeDialogues);
    r.add<D>("DialogueSystem", "NextDialogue", &D::NextDialogue);
    r.add<D>("DialogueSystem", "AllowNextDilogue", &D::AllowNextDilogue);
    // This is the dialogue system's own method, separate from LevelManager's SetEnablePlayerInput
    // above.
    r.add<D>("DialogueSystem", "SetEnablePlayerInput", &D::SetEnablePlayerInput);
    r.add<D>("DialogueSystem", "CancelAutoNextInvoke", &D::CancelAutoNextInvoke);
    r.add<D>("DialogueSystem", "Tap", &D::Tap);

    using T = DialogueTrigger;
    r.add<T>("DialogueTrigger", "CheckForDialogueSystem", &T::CheckForDialogueSystem);
    r.add<T>("DialogueTrigger", "ResetPlayerForCinematics", &T::ResetPlayerForCinematics);
    r.add<T>("DialogueTrigger", "ResetDialogueSystem", &T::ResetDialogueSystem);
    r.add<T>("DialogueTrigger", "AutoNextDiaogue", &T::AutoNextDiaogue);
    // Same method name as in DialogueSystem, so wired data must name the class it means.
    r.add<T>("DialogueTrigger", "CancelAutoNextInvoke", &T::CancelAutoNextInvoke);
    r.add<T>("DialogueTrigger", "InvokeEvent", &T::InvokeEvent);
    r.add<T>("DialogueTrigger", "InvokeCompleteEvent", &T::InvokeCompleteEvent);
}
