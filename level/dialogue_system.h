#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

namespace engine {
class Button;
class Text;
struct AudioClip;
} // namespace engine
class DialogueTrigger;

// The HUD's dialogue panel: shows the lines of the running conversation one by one, typed
// out, advancing on the trigger's 2-second chain or on a tap (or the Return key, which acts
// as a tap while the panel shows), and at the end either stays on "Great Discussion" (a
// conversation that belongs to a cut scene) or runs the end steps and closes.
class DialogueSystem : public engine::Component {
public:
    static constexpr const char* kCutsceneEnd = "Great Discussion";
    /// Seconds a line takes to type; the tap is locked meanwhile.
    static constexpr float kTypingSeconds = 0.5f;

    engine::Ref<engine::Text> infoText;
    /// The lines of the running conversation, filled from the trigger.
    std::vector<std::string> dialogueList;
    int currentDialogueIndex = 0;
    /// The trigger whose end-of-conversation settings apply: the one entered last.
    engine::Ref<DialogueTrigger> currentDialogue;
    std::shared_ptr<const engine::AudioClip> typingSound;

    void awake() override;
    void onEnable() override;
    /// Return, released while the panel shows, taps it.
    void update() override;

    /// infoText ← the first line (empty without lines); the tap is free again.
    void InitializeDialogues();
    /// The next line, or past the last the conversation's end.
    void NextDialogue();
    /// The tap button becomes interactable again.
    void AllowNextDilogue();
    /// Shows or hides the on-foot controls.
    void SetEnablePlayerInput(bool setInput);
    /// Restarts the current trigger's 2-second auto-advance (wired to the tap button).
    void CancelAutoNextInvoke();
    /// What the tap button does, as Return does it: nothing while the line is being typed.
    void Tap();

    /// The conversation reached its end (past the last line).
    bool Ended() const { return ended; }
    engine::Button* TapButton() const;

private:
    void EndSteps(DialogueTrigger& talk);
    engine::Ref<engine::Button> tapButton;
    engine::Tween typing;
    bool ended = false;
};
