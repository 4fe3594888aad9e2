/*
 * Turns a map number into a playable level scene. registerLevelScenes ties each scene name to its
 * position, and loading that scene runs buildLevelScene, which reads the layout file at the same
 * position. A layout that fails is logged and the menu scene is loaded; one that reads is built as
 * world, HUD, spawner, goods, templates and loader, in that order. The order matters because later
 * steps are handed references to objects made before them. The layout is shared with the level
 * templates, which outlive the build.
 */
#include "content/game/level_scene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/game/default_data.h"
#include "content/game/game_content.h"
#include "content/game/level_hud.h"
#include "content/game/level_templates.h"
#include "content/game/map_layout.h"
#include "content/game/map_world.h"
#include "content/game/models.h"
#include "content/game/player_templates.h"
#include "content/game/world_templates.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_loader_manager.h"
#include "level/level_objective_menu_manager.h"
#include "level/level_record.h"
#include "level/player_spanwer.h"
#include "meta/fps_display.h"
#include "meta/shop_item_controller.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/kits/common/map_bounds.h"
#include "platform/visual/resources.h"
#include "state/game_constants.h"
#include "state/player_data.h"
#include "world/world_operations.h"

using engine::Object;
using engine::World;

namespace content {

namespace {

template <class T>
engine::Ref<T> ref(T* target) {
    return engine::Ref<T>(target);
}

// The loader finds a level by its number alone, and the registry outlives the scene: numbers
// another map registered past this map's own levels are replaced by empty templates, which the
// loader refuses. (Levels past the record's routes it refuses by the record.)
void registerLevelTemplates(World& world, const std::shared_ptr<const MapLayout>& layout) {
    engine::Resources& resources = world.service<engine::Resources>();
    const std::size_t authored = layout->levels.size();
    // Indexes run from 0 and template names from 1, so level 0 is registered as "Level (1)". Each
    // template shares ownership of the layout and so keeps it alive after the build returns.
    for (std::size_t i = 0; i < authored; ++i)
        resources.add<engine::Template>(levelTemplateName(static_cast<int>(i) + 1),
                                        std::make_shared<engine::Template>(makeLevelTemplate(layout, i)));
    // Stops at the first free number, so it relies on levels being numbered without gaps. With 5
    // levels here and 8 left by another map, 6, 7 and 8 are overwritten and 9 ends the loop.
    for (std::size_t n = authored + 1;
         resources.has<engine::Template>(levelTemplateName(static_cast<int>(n))); ++n)
        resources.add<engine::Template>(levelTemplateName(static_cast<int>(n)),
                                        std::make_shared<engine::Template>());
}

int farmerCount() {
    const PlayerData* record = LiveRecord();
    if (record != nullptr && record->farmers && !record->farmers->empty())
        return static_cast<int>(record->farmers->size());
    return static_cast<int>(defaultPlayerData().farmers.size());
}

PlayerSpanwer& buildSpawner(World& world, HudMenuManager& hud) {
    Object& root = world.createObject("PlayerSpawner");
    auto& spawner = root.addComponent<PlayerSpanwer>();
    spawner.hudMenu = engine::Ref<HudMenuManager>(hud);
    // Counted once and used for both the templates and the display models, so the two are built
    // for the same number of farmers.
    const int farmers = farmerCount();
    PlayerTemplates made = makePlayerTemplates(farmers);
    work::equipPlayerTemplates(made);
    spawner.farmerCamera = made.farmerCamera;
    spawner.vehicleCamera = made.vehicleCamera;
    spawner.droneCamera = made.droneCamera;
    spawner.farmers = made.farmers;
    spawner.tractor = made.tractor;
    spawner.harvestor = made.harvestor;
    spawner.pickupTruck = made.pickupTruck;
    spawner.loader = made.loader;
    spawner.drone = made.drone;
    // The farmers' display models, kept out of sight for whoever shows the chosen one.
    Object& models = world.createObject("FarmerModels", &root);
    for (int i = 0; i < farmers; ++i) {
        Object& model = world.createObject("Farmer " + std::to_string(i + 1), &models);
        model::farmer(model, i);
        model.setActive(false);
        spawner.farmersModel.push_back(engine::Ref<Object>(model));
    }
    return spawner;
}

// The farm's goods, shown with a flash of the dimmer by every talk that wins a level.
void buildGoods(World& world, const MapLayout& layout, HudMenuManager& hud) {
    Object& root = world.createObject("ShopItems");
    root.transform().setPosition(engine::Vec3(layout.goods.x, kGroundHeight, layout.goods.y));
    auto& shop = root.addComponent<ShopItemController>();
    if (GameplayMenuManager* gameplay = hud.gameplayMenu.get())
        shop.dimmer = gameplay->dimmer;
    // Offsets are local to the shop's root. The third bale rests over the first two, at x 0.8
    // between 0 and 1.6 and 1.3 up; the third crate sits 0.6 up between the crates at -1.6 and
    // -1.5.
    const struct {
        const char* model;
        engine::Vec3 at;
        float turn;
    } goods[] = {{"Hay Bale", {0.0f, 0.0f, 0.0f}, 0.0f},       {"Hay Bale", {1.6f, 0.0f, 0.3f}, 10.0f},
                 {"Hay Bale", {0.8f, 1.3f, 0.15f}, 5.0f},      {"Seed Crate", {-1.6f, 0.0f, 0.4f}, 20.0f},
                 {"Seed Crate", {-1.5f, 0.0f, -0.5f}, -15.0f}, {"Seed Crate", {-1.55f, 0.6f, 0.0f}, 40.0f}};
    for (const auto& g : goods) {
        Object& item = model::goods(root, g.model);
        item.transform().setLocalPosition(g.at);
        item.transform().setLocalRotation(engine::quatAngleAxis(g.turn, engine::axis::up));
        // Each item is hidden by itself while the root stays active, so the controller on the root
        // is not switched off with them.
        item.setActive(false);
        shop.shopItem.push_back(engine::Ref<Object>(item));
    }
}

void buildFaultyScene(World& world, int map, const MapLayoutRead& read) {
    for (const std::string& e : read.errors)
        world.log().error("Level scene of map " + std::to_string(map) + ": " + e);
    world.createObject("LayoutError");
    // Back where the player chose the level.
    GameConstants::openLevels = true;
    // Asked for last, so openLevels already holds when the menu scene comes up.
    world.scenes().loadAsync(kMenuScene);
}

} // namespace

void buildLevelScene(World& world, int map) {
    const auto& files = mapLayoutFiles();
    World::BuildScope scope(world);
    // Checked before the number is used as an index into files; a map number with no file takes
    // the same error path as a layout with faults.
    if (map < 0 || static_cast<std::size_t>(map) >= files.size()) {
        buildFaultyScene(world, map, MapLayoutRead{{}, {"there is no layout file for this map"}});
        return;
    }
    MapLayoutRead read =
        readMapLayout(files[static_cast<std::size_t>(map)].text, files[static_cast<std::size_t>(map)].name);
    if (!read.layout) {
        buildFaultyScene(world, map, read);
        return;
    }
    // Moved out of the read result, so read.layout must not be used from here on.
    const auto layout = std::make_shared<const MapLayout>(std::move(*read.layout));

    const MapWorld built = buildMapWorld(world, *layout);
    auto& bounds = world.createObject("MapBounds").addComponent<engine::MapBounds>();
    // Half the map's size less 2 on each ground axis: a map 400 by 300 gives 198 and 148. Points
    // of field work are held to a tighter 196 and 146 in level_work.cpp.
    bounds.bounds =
        engine::Bounds{engine::Vec3(0.0f, 60.0f, 0.0f),
                       engine::Vec3(layout->size.x * 0.5f - 2.0f, 80.0f, layout->size.y * 0.5f - 2.0f)};

    // The HUD wakes first: what the level makes when it is loaded reaches it through its
    // instance.
    HudMenuManager& hud = buildLevelHud(world, map);
    hud.environment = engine::Ref<Object>(built.environment);
    PlayerSpanwer& spawner = buildSpawner(world, hud);
    hud.playerSpanwer = engine::Ref<PlayerSpanwer>(spawner);
    work::equipLevelHud(hud);
    addPlayerSpawnCalls(spawner);

    // Has to exist before a level is built: the talks look up the ShopItemController at that
    // moment and add no BuyItems call when they find none.
    buildGoods(world, *layout, hud);
    // Shown only in a run with farm --fps.
    world.createObject("FPSDisplay").addComponent<FPSDisplay>();

    registerLevelTemplates(world, layout);
    Object& loaderObject = world.createObject("LevelLoader");
    auto& loader = loaderObject.addComponent<LevelLoaderManager>();
    loader.hudMenuManager = engine::Ref<HudMenuManager>(hud);
    // The fields are indexed by the value of FieldType, so their order must follow that enum.
    loader.wheatCrop = ref(built.fields[static_cast<std::size_t>(FieldType::Wheat)]);
    loader.cornCrop = ref(built.fields[static_cast<std::size_t>(FieldType::Corn)]);
    loader.pumpkinCrop = ref(built.fields[static_cast<std::size_t>(FieldType::pumpkin)]);
    loader.watermelonCrop = ref(built.fields[static_cast<std::size_t>(FieldType::Watermellon)]);
    loader.mixCrop = ref(built.fields[static_cast<std::size_t>(FieldType::Mix)]);
    if (LevelObjectiveMenuManager* objective = hud.levelObjectiveMenu.get())
        objective->levelLoaderManager = engine::Ref<LevelLoaderManager>(loader);
}

void registerLevelScenes(World& world) {
    const std::vector<std::string> names = levelSceneNames();
    // The index is captured by value since the callback runs after the loop has ended. It also
    // picks the layout file, so levelSceneNames and mapLayoutFiles must keep the same order.
    for (std::size_t i = 0; i < names.size(); ++i)
        world.scenes().registerScene(names[i], [i](World& w) { buildLevelScene(w, static_cast<int>(i)); });
}

} // namespace content
