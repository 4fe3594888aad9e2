#pragma once
// The look of everything the level scenes place, one function per model: the models library's
// (content/models) where it has one, shapes of our own where it has none. Models are visual
// only: the scene builder adds the colliders that go with them. Each stands on its origin
// (y = 0) and faces +z. Scenery placed here is merged into few draws once the scene is built
// (engine::combineStaticMeshes), so each piece may be an object of its own.
#include <memory>
#include <string_view>

#include "content/game/map_layout.h"
#include "platform/core/math.h"

namespace engine {
class Material;
class Object;
class World;
} // namespace engine

namespace content::model {

/// The shared material "level/<name>_mat", registered with `colour` on first use.
std::shared_ptr<engine::Material> material(engine::World& world, std::string_view name, engine::Color colour);

/// The ground round the map: flat where it is played, rising into hills beyond the fence, in
/// the map's colours.
void ground(engine::Object& parent, const MapLayout& layout);
/// The building, its footprint buildingSize(kind) centred on `root`.
void building(engine::Object& root, BuildingKind kind);
/// A tree whose trunk stands at `base`; `size` scales it (1 = about 6 m tall).
void tree(engine::Object& parent, TreeKind kind, engine::Vec3 base, float size);
/// The crop growing ripe over a field of `size` (x, z) centred on `field`.
void cropField(engine::Object& field, FieldType type, engine::Vec2 size);
/// A fence of posts and rails from one end to the other.
void fence(engine::Object& parent, engine::Vec2 from, engine::Vec2 to);
/// A strip of road on the ground.
void road(engine::Object& parent, const RoadLayout& road);
/// A stretch of water beyond the fence.
void water(engine::Object& parent, const WaterLayout& water);

/// A farmer standing on the origin facing +z, farmer `index` of the record's order. Returns
/// the model's root; its part "Head" turns for a look-at.
engine::Object& farmer(engine::Object& root, int index);
/// A tool held in the farmer's hand (hidden by the caller): a bucket, a watering can, an axe,
/// a melon.
void seedBucket(engine::Object& root);
void wateringCan(engine::Object& root);
void axe(engine::Object& root);
void melon(engine::Object& root);

/// The vehicles, the drone and the trailer. Each returns the model's root; its moving parts
/// (WheelFL, WheelFR, WheelRL, WheelRR; the harvester's Reel; the trailer's Load) are found
/// with engine::findModelPart.
engine::Object& tractor(engine::Object& root);
engine::Object& harvester(engine::Object& root);
engine::Object& pickup(engine::Object& root);
engine::Object& loader(engine::Object& root);
engine::Object& trailer(engine::Object& root);
engine::Object& drone(engine::Object& root);
/// What the drone carries under it: a seed sack, a sprayer, a melon, a warning light, the
/// trailer's seed crate.
void droneLoad(engine::Object& root, int index);

/// One of the farm's goods: "Hay Bale" or "Seed Crate". Returns the model's root.
engine::Object& goods(engine::Object& parent, std::string_view name);

/// The beacon over a level's work site: a ring on the ground and a tall translucent column,
/// seen from across the map.
void siteMarker(engine::Object& root);

} // namespace content::model
