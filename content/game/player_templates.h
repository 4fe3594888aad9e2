#pragma once
// The players a level scene spawns and the camera rigs that follow them, as templates. Every
// player's root carries a Rigidbody beside its kit controller, is tagged "Player" and has a
// child "MinimapCamera". Object paths below each player's root:
//   farmer     "Farmer <n>" (the model, with its Head), Tools/SeedBucket, Tools/WateringCan,
//              Tools/Axe, Tools/Melon (hidden), MinimapCamera
//   vehicles   the model (Tractor, Harvester, Pickup, "Front Loader") with its wheels,
//              MinimapCamera; the harvester also HarvesterBody (tagged "Harvester"), the model's
//              Reel as the cutter (a trigger, turning) and "All Audio Sources"; the pickup a
//              Trailer (which moves to the scene's root when it hitches) with its Load (hidden)
//   drone      the model, Loads/Load 0..4 (hidden; 4 is the trailer's load), DroneCamera (tagged
//              "MainCamera"), MinimapCamera
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/template.h"

namespace content {

struct PlayerTemplates {
    engine::Template farmerCamera;
    engine::Template vehicleCamera;
    engine::Template droneCamera;
    std::vector<engine::Template> farmers;
    engine::Template tractor;
    engine::Template harvestor;
    engine::Template pickupTruck;
    engine::Template loader;
    engine::Template drone;
};

/// `farmers` farmer templates (one per farmer of the record), the five vehicles and the rigs.
PlayerTemplates makePlayerTemplates(int farmers);

/// The layer of what only the minimap cameras see (the route's line): the view cameras leave it
/// out.
inline constexpr int kMinimapOnlyLayer = 8;

/// Top speeds, km/h.
inline constexpr float kTractorTopSpeed = 28.0f;
inline constexpr float kHarvesterTopSpeed = 20.0f;
inline constexpr float kPickupTopSpeed = 50.0f;
inline constexpr float kLoaderTopSpeed = 22.0f;

/// Height above the ground a player's spawn point stands at: the farmer's feet on the ground,
/// the vehicles settle on their wheels, the drone starts hovering.
float spawnHeight(bool drone);

} // namespace content
