#pragma once
// The look of everything the level scenes place, one function per model, so that a model made
// elsewhere replaces a primitive one by changing one function. Models are visual only: the
// scene builder adds the colliders that go with them. Each model stands on its origin (y = 0)
// and faces +z.
#include <memory>
#include <string_view>

#include "content/game/map_layout.h"
#include "platform/core/math.h"

namespace engine {
class Material;
class Object;
class World;
} // namespace engine

namespace content {

class MeshBatch;

namespace model {

/// The shared material "level/<name>_mat", registered with `colour` on first use.
std::shared_ptr<engine::Material> material(engine::World& world, std::string_view name, engine::Color colour);

/// Children of `root` drawing the building, its footprint buildingSize(kind) centred on root.
void building(engine::Object& root, BuildingKind kind);
/// A tree whose trunk stands at `base`; `size` scales it (1 = about 7 m tall).
void tree(MeshBatch& batch, engine::World& world, TreeKind kind, engine::Vec3 base, float size);
/// Rows of plants filling a field of `size` (x, z) centred on the batch's origin.
void cropRows(MeshBatch& batch, engine::World& world, FieldType type, engine::Vec2 size);
/// A fence of posts and two rails from one end to the other.
void fence(MeshBatch& batch, engine::World& world, engine::Vec2 from, engine::Vec2 to);
/// A strip of road lying on the ground; `layer` lifts crossing roads apart by a hair.
void road(MeshBatch& batch, engine::World& world, const RoadLayout& road, int layer);
/// A rounded hill and a stretch of water beyond the fence; the hill in the map's own `look`.
void hill(MeshBatch& batch, const HillLayout& hill, const std::shared_ptr<engine::Material>& look);
void water(MeshBatch& batch, engine::World& world, const WaterLayout& water);
/// A farmer standing on the origin facing +z, in the colours of farmer `index`; its head is the
/// child "Head" (the look-at turns it).
void farmer(engine::Object& root, int index);
/// A tool held in the farmer's hand (hidden by the caller): a bucket, a watering can, an axe,
/// a melon.
void seedBucket(engine::Object& root);
void wateringCan(engine::Object& root);
void axe(engine::Object& root);
void melon(engine::Object& root);

/// The vehicles' bodies, their wheels left out (wheel() makes each, for the kit to turn).
void tractor(engine::Object& root);
void harvester(engine::Object& root);
void pickup(engine::Object& root);
void trailer(engine::Object& root);
/// The trailer's load, shown when it is filled.
void trailerLoad(engine::Object& root);
void loader(engine::Object& root);
/// A wheel of `radius` and `width`, its axle along x.
engine::Object& wheel(engine::Object& parent, std::string_view name, engine::Vec3 at, float radius,
                      float width);
/// The harvester's cutter bar across its front (the object turns with it).
void cutterReel(engine::Object& root, float width);
void drone(engine::Object& root);
/// What the drone carries under it: a seed sack, a sprayer, a melon, a warning light, the
/// trailer's crate.
void droneLoad(engine::Object& root, int index);

/// The beacon over a level's work site: a ring on the ground and a tall translucent column, seen
/// from across the map.
void siteMarker(engine::Object& root);

} // namespace model
} // namespace content
