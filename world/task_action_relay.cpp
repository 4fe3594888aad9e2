/*
 * Ties the character controller's action event to the task zone the object stands in. The trigger
 * callbacks keep `zone` current, and OnAction(), subscribed in start(), spends one of that zone's
 * attempts.
 */
#include "world/task_action_relay.h"

#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/physics/collider.h"
#include "world/task_to_do.h"

void TaskActionRelay::start() {
    if (auto* controller = getComponent<engine::CharacterController>())
        controller->onAction.add(*this, &TaskActionRelay::OnAction);
    else
        world().log().error("TaskActionRelay on \"" + object().path() +
                            "\" has no character controller to follow");
}

void TaskActionRelay::onTriggerEnter(engine::Collider& other) {
    if (auto* entered = other.getComponent<TaskToDo>())
        zone = engine::Ref<TaskToDo>(entered);
}

void TaskActionRelay::onTriggerExit(engine::Collider& other) {
    // Only leaving the remembered zone clears it: after entering B while still inside A, leaving A
    // must keep B.
    if (other.getComponent<TaskToDo>() == zone.get())
        zone.reset();
}

void TaskActionRelay::OnAction() {
    TaskToDo* inside = zone.get();
    if (inside == nullptr || inside->Completed())
        return;
    inside->DeductActionTry();
    const TaskType type = inside->taskType;
    // DeductActionTry() delays the effect of these three types, so checking the attempts here
    // would complete the zone before its last effect is seen.
    if (type != TaskType::Seeding && type != TaskType::Vaccine && type != TaskType::Tree)
        inside->CheckRemainingAttampts();
}
