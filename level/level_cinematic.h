#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

class LevelManager;

// A level's opening cut scene: while it is shown the player's camera rig and the gameplay
// panel are hidden; it ends after completeTime seconds.
class LevelCinematic : public engine::Component {
public:
    engine::Ref<LevelManager> levelManager;
    /// Seconds.
    float completeTime = 5.0f;

    void onEnable() override;
    void onDisable() override;

    /// levelManager.CutSceneCompleted().
    void OnFinishCinematic();

private:
    /// Authored beside the others; no rule uses it.
    engine::Ref<engine::Object> currentPlayerCamera;
};
