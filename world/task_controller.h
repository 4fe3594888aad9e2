#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "state/enums.h"

namespace engine {
struct AudioClip;
}
class HudMenuManager;
class TaskObjects;

// One task set of a level: its zones (each with a TaskToDo) and what their completion does,
// either the level end as won or the next stage of the level (`waypoint`).
class TaskController : public engine::Component {
public:
    /// The level HUD; looked up at creation and again whenever it is missing.
    engine::Ref<HudMenuManager> hudMenu;
    /// How many zones may still be open when the set counts as done (0: every zone).
    int needTaskAttempts = 0;
    /// The zones still open; done zones remove themselves.
    std::vector<engine::Ref<engine::Object>> Task;
    /// Played on request through the HUD's audio source.
    std::shared_ptr<const engine::AudioClip> soundEffect;
    NeedGameOver needGameOver = NeedGameOver::Yes;
    /// Raised on completion when needGameOver is No.
    engine::Event<> waypoint;
    /// The info popup's message on completion.
    std::string completeInfoText;

    void awake() override;
    /// Until the farmer's tool set is known: asks for it 0.5 s after the player exists.
    void fixedUpdate() override;

    /// Logs "None CheckRemainingCrops", then completes the set at once if it is done.
    void CheckRemainingCrops();
    /// Completes the set with the level end `gameOverTime` seconds later if it is done: no
    /// more than needTaskAttempts zones are open.
    void CheckRemainingCrops(int gameOverTime);
    /// Completes the set whether or not it is done.
    void RemainingCropStruct(float gameOverTime);
    /// The message, the win and the level end after 4 s.
    void GameOverTaskController();
    /// Hides the farmer's seed bucket and watering can, when the tool set is known.
    void disableObjects();
    /// Takes the spawner's tool set.
    void AssignCurrentPlayer();
    void DisableInfo();
    void DisableActionButton();
    void PlaySoundEffect();
    void StopSoundEffect();

    /// Takes a done zone out of Task.
    void RemoveTask(const engine::Object& zone);
    TaskObjects* CurrentPlayer() const;

private:
    HudMenuManager* Hud();
    engine::Ref<TaskObjects> currentPlayer;
};
