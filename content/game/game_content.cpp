/*
 * Fills a world's registries ahead of the first scene, going from the named operations through
 * assets, skin and reward kits to the scenes themselves.
 */
#include "content/game/game_content.h"

#include "content/game/game_assets.h"
#include "content/game/level_scene.h"
#include "content/game/level_work.h"
#include "content/game/menu_popups.h"
#include "content/game/menu_scene.h"
#include "content/game/menu_skin.h"
#include "content/game/splash_scene.h"
#include "menus/menu_operations.h"
#include "meta/meta_operations.h"
#include "platform/core/world.h"
#include "world/parts/world_parts_operations.h"
#include "world/world_operations.h"

void registerGameScenes(engine::World& world) {
    registerMenusOperations();
    registerMetaOperations();
    registerWorldOperations();
    content::registerWorldContentOperations();
    content::registerGameAssets(world);
    skin::registerSkin(world);
    registerWorldPartsAssets(world);
    content::configureRewardKits(world);
    // The builder is handed over as a function, not called, so registering a scene builds nothing
    // yet; a later load has to use the same name.
    world.scenes().registerScene(kLaunchScene, content::buildSplashScene);
    world.scenes().registerScene(kMenuScene, content::buildMenuScene);
    content::registerLevelScenes(world);
}
