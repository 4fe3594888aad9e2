#include "level/dialogue_system.h"

#include "level/dialogue_trigger.h"
#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

void DialogueSystem::awake() {
    tapButton = engine::Ref<engine::Button>(getComponentInChildren<engine::Button>(true));
}

engine::Button* DialogueSystem::TapButton() const {
    return tapButton.get();
}

void DialogueSystem::onEnable() {
    InitializeDialogues();
}

void DialogueSystem::update() {
    // One press is one tap, whatever the number of triggers in the level, and only while a
    // conversation is on screen (this component runs only while the panel shows).
    if (world().input().getKeyUp(engine::Key::Return))
        Tap();
}

void DialogueSystem::Tap() {
    engine::Button* button = tapButton.get();
    if (button != nullptr) {
        button->press(); // the button's wiring: NextDialogue and CancelAutoNextInvoke
        return;
    }
    NextDialogue();
    CancelAutoNextInvoke();
}

void DialogueSystem::InitializeDialogues() {
    typing.kill();
    ended = false;
    if (engine::Text* text = infoText.get())
        text->setText(dialogueList.empty() ? std::string() : dialogueList.front());
    AllowNextDilogue();
}

void DialogueSystem::AllowNextDilogue() {
    if (engine::Button* button = tapButton.get())
        button->setInteractable(true);
}

void DialogueSystem::SetEnablePlayerInput(bool setInput) {
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        hud->ShowThirdPersonControl(setInput);
}

void DialogueSystem::CancelAutoNextInvoke() {
    if (DialogueTrigger* talk = currentDialogue.get())
        talk->CancelAutoNextInvoke();
}

void DialogueSystem::NextDialogue() {
    if (ended)
        return; // the end steps ran once; later taps or chain steps have nothing to advance
    if (engine::Button* button = tapButton.get())
        button->setInteractable(false);
    ++currentDialogueIndex;
    const auto at = static_cast<std::size_t>(currentDialogueIndex);
    if (currentDialogueIndex >= 0 && at < dialogueList.size()) {
        if (engine::Text* text = infoText.get()) {
            typing.kill();
            text->setText("");
            engine::Ref<DialogueSystem> self(this);
            typing = engine::tweenText(*text, dialogueList[at], kTypingSeconds).onComplete([self] {
                if (DialogueSystem* panel = self.get())
                    panel->AllowNextDilogue();
            });
        } else {
            AllowNextDilogue();
        }
        if (engine::AudioSource* source = getComponent<engine::AudioSource>();
            source != nullptr && typingSound)
            source->playOneShot(typingSound);
        return;
    }
    DialogueTrigger* talk = currentDialogue.get();
    if (talk == nullptr) {
        world().log().error("DialogueSystem on \"" + object().path() +
                            "\" reached the end of a conversation "
                            "that no trigger owns");
        object().setActive(false);
        return;
    }
    ended = true;
    AllowNextDilogue();
    talk->StopAutoNext();
    if (!talk->enableCutscene) {
        EndSteps(*talk);
        return;
    }
    // The conversation hands over to its cut scene, which goes on to the level's end.
    if (engine::Text* text = infoText.get())
        text->setText(kCutsceneEnd);
    talk->InvokeCompleteEvent();
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (hud == nullptr || !hud->GameOverPending()) {
        // Neither its events nor its setting end the level: the level goes on, so the cut
        // scene must not keep the player's view and controls away.
        world().log().error("DialogueTrigger on \"" + talk->object().path() +
                            "\" belongs to a cut scene but does not end the level; its cut scene is closed");
        EndSteps(*talk);
    }
}

void DialogueSystem::EndSteps(DialogueTrigger& talk) {
    if (engine::Object* scene = talk.cenamatics.get())
        scene->setActive(false);
    if (!talk.enableCutscene)
        talk.InvokeCompleteEvent();
    HudMenuManager* hud = HudMenuManager::instance.get();
    PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
    if (hud != nullptr) {
        // The controls of the player who came: a vehicle gets its own set back.
        if (talk.Entrant() == PlayerKind::Vehicle)
            hud->ShowVehicleControl(true);
        else
            hud->ShowThirdPersonControl(true);
    }
    if (talk.HidRig() && spawner != nullptr)
        if (engine::Object* rig = spawner->currentCamera.get())
            rig->setActive(true);
    talk.ClearHidRig();
    // Only a conversation that wins the level holds the farmer still for its end.
    if (talk.needLevelComplete && spawner != nullptr)
        if (engine::CharacterController* farmer = spawner->thirdPersonController.get())
            farmer->setEnabled(false);
    object().setActive(false);
}
