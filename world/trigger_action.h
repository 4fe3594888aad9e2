#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"

// A one-shot trigger volume: raises its events when the farmer, a vehicle or the drone enters
// or leaves it, and deactivates itself on entry (and on a vehicle's exit), so it fires once
// per activation.
class TriggerAction : public engine::Component {
public:
    engine::Event<> OnTriggerEnterAction;
    /// Never raised by the trigger itself.
    engine::Event<> DroneOnTriggerEnterAction;
    engine::Event<> OnTriggerExitAction;
    /// Raised when the farmer leaves.
    engine::Event<> DroneOnTriggerExitAction;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// "Task Complete" in the info popup for 2 s, the win and the level end after 4 s.
    void GameOverTaskActionTrigger();
    void DisableInfo();
    /// Hands this trigger to the spawner's path-drawing hook.
    void NavmeshPathDraw();
};
