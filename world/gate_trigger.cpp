/*
 * Opens a door through its animator when a body tagged as the player enters, and schedules the
 * closing for 3 s after it leaves. Unless isThisTruck is set, the gate also writes its own object
 * into the door of a GateTrigger found on the entrant, so that the entrant's trigger then animates
 * this gate.
 */
#include "world/gate_trigger.h"

#include <string>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/visual/animator.h"
#include "world/world_hud.h"

// A missing door and a door without an animator end in the same error, which names the trigger
// that was not sent.
void GateTrigger::SetDoor(std::string_view trigger) {
    engine::Object* d = door.get();
    auto* animator = d != nullptr ? d->getComponent<engine::Animator>() : nullptr;
    if (animator != nullptr)
        animator->setTrigger(trigger);
    else
        world().log().error("GateTrigger on \"" + object().path() + "\" has no door with an animator to \"" +
                            std::string(trigger) + "\"");
}

void GateTrigger::onTriggerEnter(engine::Collider& other) {
    if (!engine::bodyHasTag(other, kPlayerTag))
        return;
    SetDoor("Open");
    if (isThisTruck)
        return;
    engine::Object& body = worldhud::BodyOf(other);
    if (auto* entrant = body.getComponentInChildren<GateTrigger>(true)) {
        entrant->door = engine::Ref<engine::Object>(&object());
    } else if (!entrantReported) {
        // Set at the first failure so that repeated entries do not fill the log.
        entrantReported = true;
        world().log().error("GateTrigger on \"" + object().path() + "\": the entrant \"" + body.path() +
                            "\" has no GateTrigger to hand the gate to");
    }
}

void GateTrigger::onTriggerExit(engine::Collider& other) {
    if (engine::bodyHasTag(other, kPlayerTag))
        invoke<&GateTrigger::DoorCloseAnim>(3.0f);
}

void GateTrigger::DoorCloseAnim() {
    SetDoor("Close");
}
