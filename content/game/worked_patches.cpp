/*
 * Goes through the object's children in order and keeps one counter of how far it got.
 */
#include "content/game/worked_patches.h"

#include "platform/core/world.h"
#include "platform/visual/renderer.h"

void WorkedPatches::TurnNext() {
    if (turned >= transform().childCount())
        return;
    // A child without a renderer still uses up a turn.
    if (auto* renderer = transform().child(turned).object().getComponent<engine::Renderer>())
        renderer->setSharedMaterial(worked);
    ++turned;
}

void WorkedPatches::TurnAll() {
    while (turned < transform().childCount())
        TurnNext();
}
