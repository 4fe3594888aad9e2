#pragma once
// The players a level scene spawns and the camera rigs that follow them, as templates. Every
// player's root carries a Rigidbody beside its kit controller, is tagged "Player" and has a
// child "MinimapCamera". Object paths below each player's root:
//   farmer     Model (with Model/Head), Tools/SeedBucket, Tools/WateringCan, Tools/Axe,
//              Tools/Melon (hidden), MinimapCamera
//   vehicles   Model, Wheel FL/FR/RL/RR, MinimapCamera; the harvester also HarvesterBody (tagged
//              "Harvester"), Cutter (trigger, turning reel) and "All Audio Sources"; the pickup
//              a Trailer with its Load (hidden)
//   drone      Model, Loads/Load 0..4 (hidden; 4 is the trailer's load), DroneCamera (tagged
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

/// `farmers` farmer templates (one per farmer of the record), the five vehicles and the rigs;
/// the rigs' cameras clear to `sky`.
PlayerTemplates makePlayerTemplates(int farmers, engine::Color sky);

/// Top speeds, km/h.
inline constexpr float kTractorTopSpeed = 28.0f;
inline constexpr float kHarvesterTopSpeed = 20.0f;
inline constexpr float kPickupTopSpeed = 50.0f;
inline constexpr float kLoaderTopSpeed = 22.0f;

/// Height above the ground a player's spawn point stands at: the farmer's feet on the ground,
/// the vehicles settle on their wheels, the drone starts hovering.
float spawnHeight(bool drone);

} // namespace content
