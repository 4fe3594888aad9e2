/*
 * Spawns a copy of the crop template at a marker object's current position and rotation; lacking
 * either one, it logs an error and spawns nothing.
 */
#include "world/drop_crop_controller.h"

#include "platform/core/world.h"

void DropCropController::InstantiateCropObject() {
    engine::Object* at = cropTransform.get();
    if (instantiateCrop.empty() || at == nullptr) {
        world().log().error("DropCropController on \"" + object().path() +
                            "\" has no crop template or no place to put it");
        return;
    }
    instantiateCrop.instantiate(world(), at->transform().position(), at->transform().rotation());
}
