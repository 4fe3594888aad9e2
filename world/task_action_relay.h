#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

class TaskToDo;

// On the farmer: the character kit plays its action on E (the action button's key); inside a
// task zone the action also counts for that zone. Zones whose work has a visible effect check
// their attempts when the effect lands (their particleEvent); the others at once.
class TaskActionRelay : public engine::Component {
public:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// The zone the farmer stands in, or null.
    TaskToDo* Zone() const { return zone.get(); }
    /// Counts the action for the zone the farmer stands in.
    void OnAction();

private:
    engine::Ref<TaskToDo> zone;
};
