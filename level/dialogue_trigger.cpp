/*
 * Starts a conversation when a player's body enters the collider and moves it along on a timer.
 * onTriggerEnter swaps the controls, shows the cut scene and hands the lines to the dialogue
 * panel; AutoNextDiaogue then advances the panel and re-arms itself until the panel reports the
 * end. Triggers share one panel, and its currentDialogue says whose conversation is running. At
 * the end the panel calls back into StopAutoNext and InvokeCompleteEvent.
 */
#include "level/dialogue_trigger.h"

#include "level/dialogue_system.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/world.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/physics/collider.h"
#include "state/game_constants.h"

void DialogueTrigger::start() {
    CheckForDialogueSystem();
}

void DialogueTrigger::CheckForDialogueSystem() {
    if (!hudMenu)
        hudMenu = HudMenuManager::instance;
    // This runs at start and again on entry, so a panel that was not there at first can still be
    // found. Once found, it is kept and its owner is left alone here.
    if (!dialogueSystem) {
        HudMenuManager* hud = hudMenu.get();
        GameplayMenuManager* gameplay = hud != nullptr ? hud->gameplayMenu.get() : nullptr;
        if (DialogueSystem* panel = gameplay != nullptr ? gameplay->dialogueSystem.get() : nullptr) {
            dialogueSystem = engine::Ref<DialogueSystem>(panel);
            panel->currentDialogue = engine::Ref<DialogueTrigger>(this);
        }
    }
}

void DialogueTrigger::StartChain() {
    // One chain per trigger: entering again restarts it instead of adding another.
    cancelInvoke<&DialogueTrigger::AutoNextDiaogue>();
    // The first advance comes only after this delay, which gives the opening line its time on
    // screen.
    invoke<&DialogueTrigger::AutoNextDiaogue>(kAutoAdvanceSeconds);
}

void DialogueTrigger::StopAutoNext() {
    cancelInvoke<&DialogueTrigger::AutoNextDiaogue>();
}

void DialogueTrigger::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = PlayerBody::Of(other);
    const PlayerKind kind = PlayerBody::KindOf(body);
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (kind == PlayerKind::Farmer) {
        StartChain();
        if (hud != nullptr)
            hud->ShowThirdPersonControl(false);
        // Stored before ResetPlayerForCinematics(), which looks for the look-at target below this
        // object.
        player = engine::Ref<engine::Object>(&body);
        CheckForDialogueSystem();
        ResetPlayerForCinematics();
        if (engine::Object* scene = cenamatics.get())
            scene->setActive(true);
        // It fires once for the farmer.
        if (engine::Collider* own = getComponent<engine::Collider>())
            own->setEnabled(false);
        if (DialogueSystem* panel = dialogueSystem.get())
            panel->SetEnablePlayerInput(true);
        entrant = kind;
        ResetDialogueSystem();
        customEvent.raise();
    }
    if (kind == PlayerKind::Vehicle) {
        // The collider stays on in this branch, so a vehicle that enters again restarts the
        // conversation from its first line.
        StartChain();
        if (hud != nullptr)
            hud->ShowVehicleControl(false);
        CheckForDialogueSystem();
        if (engine::Object* scene = cenamatics.get())
            scene->setActive(true);
        entrant = kind;
        ResetDialogueSystem();
        customEvent.raise();
    }
    if (kind == PlayerKind::Drone) {
        StartChain();
        if (hud != nullptr)
            hud->ShowThirdPersonControl(false);
        CheckForDialogueSystem();
        PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
        if (engine::Object* rig = spawner != nullptr ? spawner->currentCamera.get() : nullptr) {
            rig->setActive(false);
            // Set only when a rig was really hidden; the panel's end steps read it to decide
            // whether to show the rig again, then clear it.
            hidRig = true;
        }
        if (engine::Object* scene = cenamatics.get())
            scene->setActive(true);
        entrant = kind;
        ResetDialogueSystem();
        customEvent.raise();
    }
}

void DialogueTrigger::ResetPlayerForCinematics() {
    if (!isLookAtRequired)
        return;
    engine::Object* farmer = player.get();
    engine::LookAtTarget* look =
        farmer != nullptr ? farmer->getComponentInChildren<engine::LookAtTarget>(true) : nullptr;
    if (look == nullptr) {
        world().log().error("DialogueTrigger on \"" + object().path() +
                            "\": the farmer has no look-at target to turn");
        return;
    }
    // The target goes in before the component is enabled, so it does not start out turning towards
    // an old one.
    look->setTarget(lookAtTarget);
    look->setEnabled(true);
}

void DialogueTrigger::ResetDialogueSystem() {
    CheckForDialogueSystem();
    DialogueSystem* panel = dialogueSystem.get();
    if (panel == nullptr) {
        world().log().error("DialogueTrigger on \"" + object().path() + "\" found no dialogue panel");
        return;
    }
    // The trigger entered last is the one whose end settings apply, not the first to look.
    panel->currentDialogue = engine::Ref<DialogueTrigger>(this);
    // Index and lines must be in place before the panel is activated, because its onEnable shows
    // the first line. The explicit InitializeDialogues() covers a panel that was already active,
    // where onEnable does not run again.
    panel->currentDialogueIndex = 0;
    panel->dialogueList = dialogues;
    panel->object().setActive(true);
    panel->InitializeDialogues();
}

void DialogueTrigger::AutoNextDiaogue() {
    if (dialogues.empty())
        return;
    DialogueSystem* panel = dialogueSystem.get();
    // Another trigger's conversation took the panel over: this chain has nothing left to do.
    if (panel == nullptr || panel->currentDialogue.get() != this)
        return;
    panel->NextDialogue();
    // Checked after the call, since NextDialogue() may itself reach the end. With three lines the
    // first two calls show lines two and three, and the third ends the conversation.
    if (!panel->Ended())
        invoke<&DialogueTrigger::AutoNextDiaogue>(kAutoAdvanceSeconds);
}

void DialogueTrigger::CancelAutoNextInvoke() {
    // Only a pending advance is restarted. A tap that ends the conversation has already stopped
    // the chain, and this check keeps it from being revived.
    if (!isInvoking<&DialogueTrigger::AutoNextDiaogue>())
        return;
    cancelInvoke<&DialogueTrigger::AutoNextDiaogue>();
    invoke<&DialogueTrigger::AutoNextDiaogue>(kAutoAdvanceSeconds);
}

void DialogueTrigger::InvokeEvent() {
    customEvent.raise();
}

void DialogueTrigger::InvokeCompleteEvent() {
    // Raised for conversations that do not win the level too. For a cut scene the panel checks
    // GameOverPending() right after this returns, so the level's end has to be requested by then,
    // by a listener or below.
    OnCompleteEvent.raise();
    if (!needLevelComplete)
        return;
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (hud != nullptr)
        hud->ShowThirdPersonControl(false);
    // The win is recorded before GameOver() is called, so it is already set when the ending
    // begins.
    GameConstants::isPlayerWin = true;
    if (hud != nullptr)
        hud->GameOver(2.0f);
}
