#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "world/parts/player_spawner_link.h"

namespace engine {
class CarController;
class Collider;
class CharacterController;
class LookAtTarget;
class MinimapCamera;
class Transform;
} // namespace engine
class CropFieldController;
class DroneObjects;
class HarvesterAudioSource;
class HudMenuManager;
class LevelManager;
class NavmeshPathDraw;
class TaskObjects;

/// What the spawned player is, told apart by its kit component.
enum class PlayerKind { None, Farmer, Vehicle, Drone };

/// The body a collider belongs to: its rigidbody's object, or its own without one.
class PlayerBody {
public:
    static engine::Object& Of(engine::Collider& collider);
    /// Farmer (a character controller), Vehicle (a car controller), Drone (a drone movement),
    /// or None.
    static PlayerKind KindOf(const engine::Object& body);
};

// Creates the level's player at the level's spawn point: the chosen farmer on foot, or the
// level's vehicle or drone, with the camera rig and controls that go with it, and keeps the
// components other parts reach the player through.
class PlayerSpanwer : public PlayerSpawnerLink {
public:
    engine::Ref<HudMenuManager> hudMenu;
    /// Camera rigs, created at their own placement. droneCamera is not used by the spawn.
    engine::Template farmerCamera;
    engine::Template vehicleCamera;
    engine::Template droneCamera;
    /// The playable farmers, indexed like PlayerData.farmers.
    std::vector<engine::Template> farmers;
    /// Each farmer's display model (scene objects, not copied).
    std::vector<engine::Ref<engine::Object>> farmersModel;
    engine::Template tractor;
    engine::Template harvestor;
    engine::Template pickupTruck;
    engine::Template loader;
    engine::Template drone;

    // Filled by the spawn.
    engine::Ref<engine::Object> currentPlayer;
    /// The camera rig; none for the drone.
    engine::Ref<engine::Object> currentCamera;
    engine::Ref<engine::Object> currentPlayerModel;
    bool isPlayerSpawn = false;
    engine::Ref<::NavmeshPathDraw> navmeshPathDraw;
    engine::Ref<DroneObjects> droneObjects;
    engine::Ref<engine::CharacterController> thirdPersonController;
    engine::Ref<engine::LookAtTarget> targetLookAt;
    engine::Ref<TaskObjects> taskObjects;
    engine::Ref<engine::CarController> vehicleController;
    engine::Ref<CropFieldController> cropFieldController;
    engine::Ref<HarvesterAudioSource> harvesterAudioSource;
    engine::Ref<engine::MinimapCamera> minimapCamera;

    /// Raised after every spawn, before isPlayerSpawn is set: the field world's after-spawn
    /// calls (the first trigger action's and the first checkpoint's path hooks) listen here.
    engine::Event<> onPlayerSpawned;

    void awake() override;

    /// Creates the player once per level run; a second call, or a level whose player template
    /// is missing, is refused with an error (isPlayerSpawn stays false).
    void SpawnPlayer(LevelManager& level, engine::Transform& playerPosition);
    /// The path-drawing hook of the field world's trigger actions; it does nothing.
    void NavmeshPathDraw(engine::Transform& t, bool b);
    void RegisterCurrentCamera(engine::Object& camera) override;

    PlayerKind Kind() const;
    /// The camera rig's drag speed follows the record's cameraSensitivity (0 to 1).
    void ApplyCameraSensitivity();
    /// The farmer spawned for a farmer index: the index itself, or 0 past the templates.
    int FarmerIndex(int currentlySelectedFarmer) const;

private:
    const engine::Template* PlayerTemplate(const LevelManager& level, int& farmer) const;
    void KeepComponents(const LevelManager& level, engine::Object& player, int farmer);
};
