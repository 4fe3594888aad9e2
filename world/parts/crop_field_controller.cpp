/*
 * Switches the harvester's cutter by enabling or disabling its collider, with the tween played or
 * paused to match. The collider's enabled flag is the only record of the state: awake() clears it
 * and CutterLive() reads it back, so no second flag can fall out of step.
 */
#include "world/parts/crop_field_controller.h"

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_animation.h"

void CropFieldController::awake() {
    if (engine::Object* cutter = harvesterCutter.get())
        if (engine::Collider* collider = cutter->getComponent<engine::Collider>())
            collider->setEnabled(false);
}

void CropFieldController::HarvesterCutterOn(bool harvesterState) {
    engine::Object* cutter = harvesterCutter.get();
    if (cutter == nullptr) {
        world().log().error("CropFieldController on \"" + object().path() + "\" has no cutter to switch");
        return;
    }
    // Collider and tween are handled separately: a cutter without a collider logs an error but
    // still animates, and one without a tween is switched silently.
    if (engine::Collider* collider = cutter->getComponent<engine::Collider>())
        collider->setEnabled(harvesterState);
    else
        world().log().error("CropFieldController: the cutter \"" + cutter->path() + "\" has no collider");
    if (engine::TweenAnimation* animation = cutter->getComponent<engine::TweenAnimation>()) {
        if (harvesterState)
            animation->play();
        else
            animation->pause();
    }
}

// A missing cutter or collider counts as switched off, without an error.
bool CropFieldController::CutterLive() const {
    const engine::Object* cutter = harvesterCutter.get();
    const engine::Collider* collider = cutter != nullptr ? cutter->getComponent<engine::Collider>() : nullptr;
    return collider != nullptr && collider->enabled();
}
