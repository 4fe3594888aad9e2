#pragma once
// The world of a map's level scene, built from its layout: the fenced ground with its roads,
// buildings, trees and fences (each solid where it stands), the five crop fields, the scenery
// beyond the fence, the sky, the sun and the scene's navigation mesh. Object paths below the
// root "Environment" (which carries the scene's engine::Environment):
//   Sun, Static/Ground, Static/Roads, Static/Water, Static/Fences, Static/Trees,
//   Static/Buildings/<Kind> <n>, Fields/WheatField, CornField, PumpkinField, WatermelonField,
//   MixField, Turning/<Kind> <n> Sails (a windmill's sails, which turn), NavMesh
#include <array>

#include "content/game/map_layout.h"
#include "platform/navigation/navigation_world.h"

namespace engine {
class Object;
class World;
} // namespace engine

namespace content {

/// The navigation mesh every level scene builds: made for the widest vehicle, so that a route
/// that fits the harvester fits everyone.
engine::NavMeshSettings levelNavMeshSettings();

struct MapWorld {
    engine::Object* environment = nullptr;
    /// The crop field objects, by FieldType value (the level loader's wheatCrop ... mixCrop).
    std::array<engine::Object*, kFieldTypes> fields{};
};

/// Builds the world of `layout` as new root objects of `world` (inside the caller's build
/// scope, if any). The navigation mesh follows once the scene's objects are awake, unless
/// `navigation` is false (a world only to be looked at).
MapWorld buildMapWorld(engine::World& world, const MapLayout& layout, bool navigation = true);

/// Height of the ground everywhere on the map (it is flat).
inline constexpr float kGroundHeight = 0.0f;

} // namespace content
