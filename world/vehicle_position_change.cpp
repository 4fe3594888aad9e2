/*
 * Moves a vehicle that enters the volume to newPostion, in a single call from freeze to release.
 * The controls are hidden and the body frozen first, then the blink is started and the vehicle
 * placed, and after that both are given back. Only the popup outlasts the call, with HidePopup()
 * following 2 s later.
 */
#include "world/vehicle_position_change.h"

#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/visual/animator.h"
#include "world/world_hud.h"

void VehiclePositionChange::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = worldhud::BodyOf(other);
    if (body.getComponent<engine::CarController>() == nullptr)
        return;
    // Raised before anything is moved, while the vehicle is still where it came in.
    onTriggerEnterEvent.raise();
    HudMenuManager* hud = worldhud::Hud();
    if (hud != nullptr)
        hud->ShowVehicleControl(false);
    auto* rb = body.getComponent<engine::Rigidbody>();
    if (rb != nullptr)
        rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    if (GameplayMenuManager* gameplay = worldhud::Gameplay())
        if (engine::Object* dimmer = gameplay->dimmer.get()) {
            dimmer->setActive(true);
            if (auto* blink = dimmer->getComponent<engine::Animator>())
                blink->setTrigger("Blink");
        }
    // Takes over the target's rotation as well as its position. Without a target the vehicle stays
    // put, and the release below still follows.
    if (needRotate == NeedRotate::Yes) {
        if (engine::Object* to = newPostion.get())
            body.transform().setPositionAndRotation(to->transform().position(), to->transform().rotation());
        else
            world().log().error("VehiclePositionChange on \"" + object().path() +
                                "\" has no place to put the vehicle");
    }
    if (rb != nullptr)
        rb->setConstraints(engine::RigidbodyConstraints::None);
    if (hud != nullptr)
        hud->ShowVehicleControl(true);
    if (needPopup == NeedPopup::Yes) {
        worldhud::ShowInfo(TaskInfoText);
        invoke<&VehiclePositionChange::HidePopup>(2.0f);
    }
}

void VehiclePositionChange::HidePopup() {
    worldhud::HideInfo();
    if (GameplayMenuManager* gameplay = worldhud::Gameplay())
        worldhud::SetShown(gameplay->dimmer, false);
}
