/*
 * Creates the player of a level run from the template that the level's type and vehicle type
 * select, adds the matching camera rig and looks up the components that other code reaches the
 * player through. SpawnPlayer runs the whole sequence: PlayerTemplate chooses, KeepComponents
 * fills the references, ApplyCameraSensitivity tunes the rig, and then the listeners are told. A
 * missing rig or kept component is logged and the spawn goes on; an existing player or a missing
 * player template stops it. PlayerBody sorts objects by the controller they carry, and Kind
 * applies that to the current player.
 */
#include "level/player_spanwer.h"

#include <string>

#include "level/hud_menu_manager.h"
#include "level/level_manager.h"
#include "level/level_record.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/kits/character/orbit_camera.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "state/game_constants.h"
#include "state/player_data.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_objects.h"
#include "world/parts/harvester_audio_source.h"
#include "world/parts/navmesh_path_draw.h"
#include "world/parts/task_objects.h"
#include "world/parts/third_person_control.h"

engine::Object& PlayerBody::Of(engine::Collider& collider) {
    if (engine::Rigidbody* body = collider.attachedRigidbody())
        return body->object();
    return collider.object();
}

// The first match wins, so an object with both a character controller and a car controller counts
// as Farmer.
PlayerKind PlayerBody::KindOf(const engine::Object& body) {
    if (body.getComponent<engine::CharacterController>() != nullptr)
        return PlayerKind::Farmer;
    if (body.getComponent<engine::CarController>() != nullptr)
        return PlayerKind::Vehicle;
    if (body.getComponent<engine::DroneMovement>() != nullptr)
        return PlayerKind::Drone;
    return PlayerKind::None;
}

void PlayerSpanwer::awake() {
    current = engine::Ref<PlayerSpawnerLink>(this);
}

// With three filled templates, 2 gives 2, while -1 and 3 give 0, as does an index whose template
// is empty. Farmer 0 itself is not checked, so a caller must still expect an empty list or an
// empty first template.
int PlayerSpanwer::FarmerIndex(int currentlySelectedFarmer) const {
    const bool known = currentlySelectedFarmer >= 0 &&
                       static_cast<std::size_t>(currentlySelectedFarmer) < farmers.size() &&
                       !farmers[static_cast<std::size_t>(currentlySelectedFarmer)].empty();
    return known ? currentlySelectedFarmer : 0;
}

// Writes farmer only for a third-person level. The result may be null or point to an empty
// template; SpawnPlayer refuses both.
const engine::Template* PlayerSpanwer::PlayerTemplate(const LevelManager& level, int& farmer) const {
    if (level.levelType == LevelType::ThirdPerson) {
        farmer = FarmerIndex(GameConstants::currentlySelectedFarmer);
        // The selection in GameConstants stays as it is; only this spawn falls back to farmer 0.
        if (farmer != GameConstants::currentlySelectedFarmer)
            world().log().error("PlayerSpanwer on \"" + object().path() + "\" has no farmer " +
                                std::to_string(GameConstants::currentlySelectedFarmer) +
                                "; farmer 0 is spawned");
        // FarmerIndex answers 0 even when there are no farmers, so the size is tested again before
        // indexing.
        return static_cast<std::size_t>(farmer) < farmers.size() ? &farmers[static_cast<std::size_t>(farmer)]
                                                                 : nullptr;
    }
    switch (level.vehicleType) {
    case VehicleType::Tractor:
        return &tractor;
    case VehicleType::Harvestor:
        return &harvestor;
    case VehicleType::PickupTruck:
        return &pickupTruck;
    case VehicleType::Loader:
        return &loader;
    case VehicleType::Drone:
        return &drone;
    }
    return nullptr;
}

void PlayerSpanwer::SpawnPlayer(LevelManager& level, engine::Transform& playerPosition) {
    const std::string where = "PlayerSpanwer on \"" + object().path() + "\"";
    // Both tests count: while onPlayerSpawned runs, isPlayerSpawn is still false and only
    // currentPlayer stops a listener from spawning again. Later the flag refuses a second spawn
    // even if the reference has become empty.
    if (isPlayerSpawn || currentPlayer) {
        world().log().error(where + ": the player of this level run exists already; no second one is made");
        return;
    }
    int farmer = 0;
    const engine::Template* made = PlayerTemplate(level, farmer);
    // Refused before any member changes, so a later call can still spawn.
    if (made == nullptr || made->empty()) {
        world().log().error(where + " has no player template for the level \"" + level.object().path() +
                            "\"");
        return;
    }
    engine::Object& player = made->instantiate(world(), playerPosition.position(), playerPosition.rotation());
    // Set before the steps below, so that Kind already answers for the new player when the
    // listeners run.
    currentPlayer = engine::Ref<engine::Object>(&player);

    // A drone leaves rig null, which is no error. For the others an empty rig template is logged,
    // and the player is spawned without a new camera.
    const engine::Template* rig = nullptr;
    if (level.levelType == LevelType::ThirdPerson)
        rig = &farmerCamera;
    else if (level.vehicleType != VehicleType::Drone)
        rig = &vehicleCamera;
    if (rig != nullptr) {
        if (rig->empty())
            world().log().error(where + " has no camera rig for the player \"" + player.path() + "\"");
        else
            currentCamera = engine::Ref<engine::Object>(&rig->instantiate(world()));
    }
    KeepComponents(level, player, farmer);
    // Has to follow the creation of the rig, because it works on currentCamera.
    ApplyCameraSensitivity();

    // The leading :: names the class; inside PlayerSpanwer the plain name means the method. The
    // reference stays empty, without an error, if the world has no such object.
    navmeshPathDraw = engine::Ref<::NavmeshPathDraw>(world().findObjectOfType<::NavmeshPathDraw>());
    onPlayerSpawned.raise();
    isPlayerSpawn = true;
}

// Fills only the references that belong to the spawned kind; those of the other kinds are left
// untouched. The farmer index must be the one PlayerTemplate settled on, so that the display model
// matches the spawned template.
void PlayerSpanwer::KeepComponents(const LevelManager& level, engine::Object& player, int farmer) {
    auto missing = [&](const char* what) {
        world().log().error("PlayerSpanwer on \"" + object().path() + "\": the player \"" + player.path() +
                            "\" has no " + what);
    };
    // The slot is written even when nothing was found, so it never keeps an older component. T
    // must come out the same from slot and found, so a lookup of another type does not compile.
    auto keep = [&]<class T>(engine::Ref<T>& slot, T* found, const char* what) {
        slot = engine::Ref<T>(found);
        if (found == nullptr)
            missing(what);
    };
    keep(minimapCamera, player.getComponentInChildren<engine::MinimapCamera>(true), "minimap camera");
    if (level.levelType == LevelType::ThirdPerson) {
        keep(thirdPersonController, player.getComponent<engine::CharacterController>(),
             "character controller");
        keep(targetLookAt, player.getComponentInChildren<engine::LookAtTarget>(true), "look-at target");
        keep(taskObjects, player.getComponentInChildren<TaskObjects>(true), "tool set (TaskObjects)");
        // A farmer without an entry in farmersModel leaves currentPlayerModel as it was and is not
        // logged.
        if (static_cast<std::size_t>(farmer) < farmersModel.size())
            currentPlayerModel = farmersModel[static_cast<std::size_t>(farmer)];
        return;
    }
    if (level.vehicleType == VehicleType::Drone) {
        keep(droneObjects, player.getComponentInChildren<DroneObjects>(true), "DroneObjects");
        // The HUD, its controls and the joystick may each be absent; any gap in the chain ends in
        // the one error below.
        HudMenuManager* hud = hudMenu.get();
        ThirdPersonControl* controls = hud != nullptr ? hud->thirdPersonControl.get() : nullptr;
        if (engine::Object* stick = controls != nullptr ? controls->droneJoystickToggle.get() : nullptr)
            stick->setActive(true);
        else
            world().log().error("PlayerSpanwer on \"" + object().path() +
                                "\": the HUD has no drone joystick to show");
        return;
    }
    keep(vehicleController, player.getComponent<engine::CarController>(), "car controller");
    if (level.vehicleType == VehicleType::Harvestor) {
        keep(harvesterAudioSource, player.getComponentInChildren<HarvesterAudioSource>(true),
             "HarvesterAudioSource");
        keep(cropFieldController, player.getComponentInChildren<CropFieldController>(true),
             "CropFieldController");
    }
}

// Does nothing without a record, a rig or an orbit camera in the rig, so it can be called before
// the spawn or for a drone.
void PlayerSpanwer::ApplyCameraSensitivity() {
    const PlayerData* record = LiveRecord();
    engine::Object* rig = currentCamera.get();
    if (record == nullptr || rig == nullptr)
        return;
    if (engine::OrbitCamera* orbit = rig->getComponentInChildren<engine::OrbitCamera>(true))
        orbit->setSensitivity(record->cameraSensitivity);
}

void PlayerSpanwer::NavmeshPathDraw(engine::Transform& /*t*/, bool /*b*/) {}

// Only the reference changes: the previous rig is not destroyed, and the sensitivity is not
// applied here.
void PlayerSpanwer::RegisterCurrentCamera(engine::Object& camera) {
    currentCamera = engine::Ref<engine::Object>(&camera);
}

PlayerKind PlayerSpanwer::Kind() const {
    const engine::Object* player = currentPlayer.get();
    return player != nullptr ? PlayerBody::KindOf(*player) : PlayerKind::None;
}
