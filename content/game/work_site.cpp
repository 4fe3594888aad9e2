/*
 * When enabled, hands its own object to the gameplay panel that it reaches through the HUD's
 * static instance. Without that panel it logs an error and changes nothing, so the HUD has to
 * exist first.
 */
#include "content/game/work_site.h"

#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"

void WorkSite::onEnable() {
    HudMenuManager* hud = HudMenuManager::instance.get();
    GameplayMenuManager* gameplay = hud != nullptr ? hud->gameplayMenu.get() : nullptr;
    if (gameplay == nullptr) {
        world().log().error("WorkSite \"" + object().path() +
                            "\": no HUD with a gameplay panel to show the way");
        return;
    }
    // A destination already set wins: of several sites, the first one enabled keeps the route.
    if (engine::MinimapRoute* route = gameplay->minimapRoute.get())
        if (route->destination() == nullptr)
            route->setDestination(&object());
    if (engine::MinimapRenderer* minimap = gameplay->minimap.get())
        if (engine::MinimapItem* item = getComponent<engine::MinimapItem>())
            minimap->addHighlightedItem(*item);
}
