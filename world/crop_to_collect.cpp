/*
 * Reports a plant to its field when its own object was switched off; activeSelf() still being true
 * points to another cause, such as a hidden parent.
 */
#include "world/crop_to_collect.h"

#include "platform/core/world.h"
#include "world/crop_collection.h"

void CropToCollect::onDisable() {
    if (counted || pendingRemoval() || object().activeSelf())
        return;
    CropCollection* field = cropCollection.get();
    if (field == nullptr || field->pendingRemoval() || !field->object().activeInHierarchy())
        return;
    counted = true;
    field->CropCut(object());
}
