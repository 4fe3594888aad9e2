#pragma once
// The level scene of a map, built from its layout: the map's world (map_world.h), its HUD
// (level_hud.h), the player spawner with its templates (player_templates.h) and the level loader,
// and the map's level templates (level_templates.h), registered for the loader as it builds.
// Root objects: Environment, MapBounds, HUD, PlayerSpawner (FarmerModels/Farmer <n>),
// ShopItems (the farm's goods, hidden until a level is won), FPSDisplay, LevelLoader.
namespace engine {
class World;
}

namespace content {

/// Builds the level scene of map `map` (its position in levelSceneNames()). A layout that does
/// not read is logged fault by fault and the game goes back to level selection.
void buildLevelScene(engine::World& world, int map);

/// Registers each map's level scene under its name.
void registerLevelScenes(engine::World& world);

} // namespace content
