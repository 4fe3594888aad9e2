/*
 * Makes its object the destination of the minimap's route and highlights its minimap item. start()
 * claims the route outright, replacing any destination it had, whereas DestinationPoint(),
 * scheduled at each enable, claims it only when none is set.
 */
#include "world/minimap_destination.h"

#include "level/gameplay_menu_manager.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "world/world_hud.h"

void MinimapDestination::start() {
    if (GameplayMenuManager* gameplay = worldhud::Gameplay())
        if (engine::MinimapRoute* route = gameplay->minimapRoute.get())
            route->setDestination(&object());
}

void MinimapDestination::onEnable() {
    delayDestinationPoint(0.5f);
}

void MinimapDestination::delayDestinationPoint(float delayTime) {
    invoke<&MinimapDestination::DestinationPoint>(delayTime);
}

void MinimapDestination::DestinationPoint() {
    GameplayMenuManager* gameplay = worldhud::Gameplay();
    if (gameplay == nullptr)
        return;
    if (engine::MinimapRoute* route = gameplay->minimapRoute.get()) {
        // The route display may have been switched off, as a LastPointMinimapRoute checkpoint does
        // when the farmer reaches it.
        if (!route->object().activeSelf())
            route->object().setActive(true);
        // A destination that is already set is left alone, so a marker enabled later does not take
        // the route from another one here.
        if (route->destination() == nullptr) {
            route->setDestination(&object());
            route->calculateAndShow();
        }
    }
    // The highlight does not depend on the route and is added even when there is no route display.
    if (engine::MinimapRenderer* minimap = gameplay->minimap.get()) {
        if (auto* item = getComponent<engine::MinimapItem>())
            minimap->addHighlightedItem(*item);
        else
            world().log().error("MinimapDestination on \"" + object().path() + "\" has no minimap item");
    }
}
