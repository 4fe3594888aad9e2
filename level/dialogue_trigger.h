#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class DialogueSystem;
class HudMenuManager;
enum class PlayerKind;

// A trigger volume of a level that starts a conversation in the HUD's dialogue panel when the
// farmer, a vehicle or the drone enters it (the farmer only once), optionally with a cut
// scene and the farmer looking at a point, advancing every 2 seconds until its end, and at
// the end raises its events and can win the level.
class DialogueTrigger : public engine::Component {
public:
    /// Seconds between lines of the automatic advance.
    static constexpr float kAutoAdvanceSeconds = 2.0f;

    std::vector<std::string> dialogues;
    /// The conversation belongs to a cut scene that goes on after the last line: it ends on
    /// "Great Discussion" and, with it, the level (through OnCompleteEvent or needLevelComplete).
    bool enableCutscene = false;
    /// Shown while the conversation runs.
    engine::Ref<engine::Object> cenamatics;
    bool isLookAtRequired = false;
    /// World point the farmer looks at.
    engine::Vec3 lookAtTarget{0.0f};
    /// Finishing the conversation wins the level.
    bool needLevelComplete = false;
    /// Raised when the conversation starts.
    engine::Event<> customEvent;
    /// Raised when the conversation ends.
    engine::Event<> OnCompleteEvent;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Finds the HUD and the dialogue panel when they are not known.
    void CheckForDialogueSystem();
    /// Turns the farmer's look towards lookAtTarget when required.
    void ResetPlayerForCinematics();
    /// Puts this conversation on the panel from its first line.
    void ResetDialogueSystem();
    /// One step of the 2-second chain: the next line, then the next step.
    void AutoNextDiaogue();
    /// Restarts the pending step of the chain (nothing once the chain has stopped).
    void CancelAutoNextInvoke();
    void InvokeEvent();
    /// Raises OnCompleteEvent; with needLevelComplete wins the level (level end 2 s later).
    void InvokeCompleteEvent();

    /// Ends the chain: the conversation is over.
    void StopAutoNext();
    /// The kind of player that entered last (None before).
    PlayerKind Entrant() const { return entrant; }
    /// The entry hid the spawner's camera rig (the drone's entry does).
    bool HidRig() const { return hidRig; }
    void ClearHidRig() { hidRig = false; }
    DialogueSystem* Panel() const { return dialogueSystem.get(); }

private:
    void StartChain();
    engine::Ref<HudMenuManager> hudMenu;
    engine::Ref<DialogueSystem> dialogueSystem;
    /// The farmer that entered.
    engine::Ref<engine::Object> player;
    PlayerKind entrant{};
    bool hidRig = false;
};
