#include "content/game/game_content.h"

#include "content/game/game_assets.h"
#include "content/game/menu_popups.h"
#include "content/game/menu_scene.h"
#include "content/game/splash_scene.h"
#include "menus/menu_operations.h"
#include "meta/meta_operations.h"
#include "platform/core/world.h"

void registerGameScenes(engine::World& world) {
    registerMenusOperations();
    registerMetaOperations();
    content::registerGameAssets(world);
    content::configureRewardKits(world);
    world.scenes().registerScene(kLaunchScene, content::buildSplashScene);
    world.scenes().registerScene(kMenuScene, content::buildMenuScene);
    // Each map's level scene (content::levelSceneNames()) joins here once it is authored.
}
