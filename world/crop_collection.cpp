/*
 * Counts a field's plants down and drives what follows from the count. start() gathers them, each
 * CropCut() lowers CropQuantity and calls CropPercentage(), and that refreshes the HUD, marks the
 * last plants or completes the field. The crops list is not shortened as plants are cut, so its
 * size serves as the total.
 */
#include "world/crop_collection.h"

#include <cmath>
#include <string>

#include "level/gameplay_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/physics/collider.h"
#include "world/world_hud.h"

// floor() keeps the rest between 0 and 1 for negative values too. 2.5 stays at 2, while 3.5 goes
// up to 4.
int RoundHalfToEven(float value) {
    const float down = std::floor(value);
    const float rest = value - down;
    int n = static_cast<int>(down);
    if (rest > 0.5f || (rest == 0.5f && n % 2 != 0))
        ++n;
    return n;
}

void CropCollection::start() {
    GetChildObject(transform(), kCropsTag);
    CropQuantity = static_cast<float>(crops.size());
}

void CropCollection::GetChildObject(engine::Transform& parent, std::string_view _tag) {
    for (engine::Transform* child : parent.children()) {
        // Untagged children are searched as well, so plants may sit under grouping objects at any
        // depth.
        if (child->object().compareTag(_tag))
            crops.emplace_back(&child->object());
        GetChildObject(*child, _tag);
    }
}

void CropCollection::CropCut(engine::Object& crop) {
    // Highlights are added only by MarkRemaining(), so before it has run there is nothing to take
    // off the minimap.
    if (remainingMarked)
        if (auto* marker = crop.getComponent<engine::MinimapItem>())
            if (GameplayMenuManager* gameplay = worldhud::Gameplay())
                if (engine::MinimapRenderer* minimap = gameplay->minimap.get())
                    minimap->removeHighlightedItem(*marker);
    CropQuantity -= 1.0f;
    CropPercentage();
}

void CropCollection::CropPercentage() {
    if (cropPercentage > 100 || cropPercentage < 0)
        return;
    // A field without plants has no share to show.
    if (crops.empty())
        return;
    F1 = CropQuantity;
    F2 = static_cast<float>(crops.size());
    // With 150 of 200 plants standing, this is 100 - 75 = 25.
    cropPercentageFloat = 100.0f - F1 / F2 * 100.0f;
    cropPercentage = RoundHalfToEven(cropPercentageFloat);
    const bool hud = worldhud::Hud() != nullptr;
    if (hud)
        worldhud::ShowInfo("Crops: " + std::to_string(cropPercentage) + "%");
    if (cropPercentage == 100) {
        worldhud::SetInfoText("Crops: 100% Full");
        for (const engine::Ref<engine::Object>& crop : crops)
            if (engine::Object* o = crop.get())
                if (auto* capsule = o->getComponent<engine::CapsuleCollider>())
                    capsule->setEnabled(false);
        if (!winsLevel) {
            // CropPercentage() can run again while the share is 100, so the flag keeps onFull to a
            // single raise.
            if (!fullSaid) {
                fullSaid = true;
                onFull.raise();
            }
            return;
        }
        if (PlayerSpanwer* spawner = worldhud::Spawner())
            if (engine::CarController* vehicle = spawner->vehicleController.get())
                vehicle->stopEngine();
        worldhud::Win(3.0f);
        return;
    }
    if (cropPercentage > 100) {
        worldhud::SetInfoText("Crops: 100% Full");
        return;
    }
    // Both bounds are strict: in a field of 200 the limit is 10, so marking starts with 9 plants
    // left.
    if (!remainingMarked && CropQuantity > 0.0f && CropQuantity < kMarkRemainingBelow * F2)
        MarkRemaining();
}

void CropCollection::MarkRemaining() {
    // Set first, so that the plants are marked once per field, even if no minimap is found.
    remainingMarked = true;
    GameplayMenuManager* gameplay = worldhud::Gameplay();
    engine::MinimapRenderer* minimap = gameplay != nullptr ? gameplay->minimap.get() : nullptr;
    for (const engine::Ref<engine::Object>& crop : crops) {
        engine::Object* o = crop.get();
        // Plants that are gone or switched off need no marker.
        if (o == nullptr || !o->activeSelf())
            continue;
        auto* marker = o->getComponent<engine::MinimapItem>();
        // A plant that already has a marker keeps its own colour and size.
        if (marker == nullptr) {
            marker = &o->addComponent<engine::MinimapItem>();
            marker->color = engine::Color{1.0f, 0.55f, 0.1f, 1.0f};
            marker->size = 12.0f;
        }
        if (minimap != nullptr)
            minimap->addHighlightedItem(*marker);
    }
}
