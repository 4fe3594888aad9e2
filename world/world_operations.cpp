/*
 * Enters the field world's callable methods in the global operation registry, each under a type
 * name and a method name. The names are plain strings, independent of the C++ identifiers, so
 * whatever refers to an operation has to use the exact spelling given here. A second function ties
 * the player's spawning to the drawing of paths, so that a new player gets them without either
 * side knowing the other.
 */
#include "world/world_operations.h"

#include "level/level_operations.h"
#include "level/player_spanwer.h"
#include "platform/core/operations.h"
#include "platform/core/world.h"
#include "world/crop_collection.h"
#include "world/drone_collision.h"
#include "world/drop_crop_controller.h"
#include "world/foot_action_counter.h"
#include "world/gate_trigger.h"
#include "world/harvester_cutter.h"
#include "world/minimap_destination.h"
#include "world/minimap_item_controller.h"
#include "world/on_enable_action.h"
#include "world/path_draw_enable.h"
#include "world/self_destruct.h"
#include "world/task_controller.h"
#include "world/task_to_do.h"
#include "world/tps_position_change.h"
#include "world/track_manager.h"
#include "world/trigger_action.h"
#include "world/unload_crops_to_truck.h"
#include "world/vehicle_position_change.h"

// Includes the level's operations, so a caller needs this one call for both sets.
void registerWorldOperations() {
    registerLevelOperations();
    engine::OperationRegistry& r = engine::OperationRegistry::global();

    using C = TaskController;
    // The method is overloaded, and the cast picks which version is meant. Both go in under the
    // same name and differ only in taking an int or nothing.
    r.add<C>("TaskController", "CheckRemainingCrops", static_cast<void (C::*)()>(&C::CheckRemainingCrops));
    r.add<C>("TaskController", "CheckRemainingCrops", static_cast<void (C::*)(int)>(&C::CheckRemainingCrops));
    r.add<C>("TaskController", "RemainingCropStruct", &C::RemainingCropStruct);
    r.add<C>("TaskController", "GameOverTaskController", &C::GameOverTaskController);
    r.add<C>("TaskController", "disableObjects", &C::disableObjects);
    r.add<C>("TaskController", "AssignCurrentPlayer", &C::AssignCurrentPlayer);
    r.add<C>("TaskController", "DisableInfo", &C::DisableInfo);
    r.add<C>("TaskController", "DisableActionButton", &C::DisableActionButton);
    r.add<C>("TaskController", "PlaySoundEffect", &C::PlaySoundEffect);
    r.add<C>("TaskController", "StopSoundEffect", &C::StopSoundEffect);

    using T = TaskToDo;
    r.add<T>("TaskToDo", "DeductActionTry", &T::DeductActionTry);
    // The spelling "Attampts" is part of the name: correcting it here alone would break references
    // that use it.
    r.add<T>("TaskToDo", "CheckRemainingAttampts", &T::CheckRemainingAttampts);
    r.add<T>("TaskToDo", "InvokeTreeParticle", &T::InvokeTreeParticle);
    r.add<T>("TaskToDo", "InvokeVaccineParticle", &T::InvokeVaccineParticle);
    r.add<T>("TaskToDo", "GetPercentage", &T::GetPercentage);
    r.add<T>("TaskToDo", "DisableParticle", &T::DisableParticle);
    r.add<T>("TaskToDo", "DroneTask", &T::DroneTask);
    r.add<T>("TaskToDo", "ObjectsOff", &T::ObjectsOff);
    r.add<T>("TaskToDo", "ControlsOff", &T::ControlsOff);
    r.add<T>("TaskToDo", "TPS", &T::TPS);

    using A = TriggerAction;
    // DisableInfo is also run by the timer in GameOverTaskActionTrigger(); calling it by name
    // merely hides the popup sooner.
    r.add<A>("TriggerAction", "GameOverTaskActionTrigger", &A::GameOverTaskActionTrigger);
    r.add<A>("TriggerAction", "DisableInfo", &A::DisableInfo);
    r.add<A>("TriggerAction", "NavmeshPathDraw", &A::NavmeshPathDraw);

    r.add<CropCollection>("CropCollection", "CropPercentage", &CropCollection::CropPercentage);
    r.add<HarvesterCutter>("HarvesterCutter", "DisableAudio", &HarvesterCutter::DisableAudio);
    using U = UnloadCropsToTruck;
    // Called by name, this starts the wait and the 5 s timer without stopping or freezing a
    // vehicle. The release then applies to whichever vehicle entered last.
    r.add<U>("UnloadCropsToTruck", "ShowWaitPopup", &U::ShowWaitPopup);
    // Ends the unloading at once, but cancels no timer that ShowWaitPopup() has already started.
    r.add<U>("UnloadCropsToTruck", "UnloadCropComplete", &U::UnloadCropComplete);
    r.add<U>("UnloadCropsToTruck", "HideWaitPopup", &U::HideWaitPopup);
    r.add<DropCropController>("DropCropController", "InstantiateCropObject",
                              &DropCropController::InstantiateCropObject);

    using K = TrackManager;
    // Only the version without a parameter is entered; the cast is needed because another one
    // takes a transform.
    r.add<K>("TrackManager", "PassedThroughThisPoint",
             static_cast<void (K::*)()>(&K::PassedThroughThisPoint));
    // This and the next two act on the gate the counter points at and do not move it. Only
    // PassedThroughThisPoint advances the lap.
    r.add<K>("TrackManager", "ActivateNextWayPoint", &K::ActivateNextWayPoint);
    r.add<K>("TrackManager", "ActivateSecondNextWayPoint", &K::ActivateSecondNextWayPoint);
    r.add<K>("TrackManager", "DeactivateCurrentWayPoint", &K::DeactivateCurrentWayPoint);
    // Acts on the counter as it stands: called while gate 0 is live, it counts as a completed lap,
    // and at gate 1 it restarts the timer.
    r.add<K>("TrackManager", "LapTimerMethod", &K::LapTimerMethod);
    // Rebuilds the gate list but leaves the counter and the colours as they are.
    r.add<K>("TrackManager", "FindWayPoints", &K::FindWayPoints);
    r.add<K>("TrackManager", "DisableTriggers", &K::DisableTriggers);
    // start() does not apply lightRange or waypointSound; this operation and the next do so when
    // called, for the gates collected by then.
    r.add<K>("TrackManager", "LightRangeUpdate", &K::LightRangeUpdate);
    r.add<K>("TrackManager", "WaypointSoundLevel", &K::WaypointSoundLevel);

    r.add<MInimapItemController>("MInimapItemController", "NavmeshPath", &MInimapItemController::NavmeshPath);
    r.add<MinimapDestination>("MinimapDestination", "delayDestinationPoint",
                              &MinimapDestination::delayDestinationPoint);
    r.add<MinimapDestination>("MinimapDestination", "DestinationPoint",
                              &MinimapDestination::DestinationPoint);
    r.add<PathDrawEnable>("PathDrawEnable", "NavmeshPathDraw", &PathDrawEnable::NavmeshPathDraw);

    r.add<DroneCollision>("DroneCollision", "Controls", &DroneCollision::Controls);
    // HidePopup exists under two types, and the type name tells them apart. This one also hides
    // the dimmer.
    r.add<VehiclePositionChange>("VehiclePositionChange", "HidePopup", &VehiclePositionChange::HidePopup);
    using P = TPSPositionChange;
    r.add<P>("TPSPositionChange", "HidePopup", &P::HidePopup);
    r.add<P>("TPSPositionChange", "InvokeDelayEvent", &P::InvokeDelayEvent);
    r.add<P>("TPSPositionChange", "resetPlayer", &P::resetPlayer);
    r.add<GateTrigger>("GateTrigger", "DoorCloseAnim", &GateTrigger::DoorCloseAnim);
    r.add<OnEnableAction>("OnEnableAction", "DelayOnEnable", &OnEnableAction::DelayOnEnable);
    // Spelled with a double e at the end, in the name as in the method.
    r.add<OnEnableAction>("OnEnableAction", "DelayOnDisablee", &OnEnableAction::DelayOnDisablee);
    r.add<FootActionCounter>("FootActionCounter", "DeductActionTry", &FootActionCounter::DeductActionTry);
    r.add<SelfDestruct>("SelfDestruct", "DestroyNow", &SelfDestruct::DestroyNow);
}

// Adds one listener per call, so calling it twice for the same spawner would request the paths
// twice at each spawn.
void addPlayerSpawnCalls(PlayerSpanwer& spawner) {
    // The listener keeps this pointer and not the spawner, so the world has to outlive the
    // subscription.
    engine::World* world = &spawner.world();
    spawner.onPlayerSpawned.add([world] {
        // Looked up at each spawn and not once at the start, so a trigger that came or went in
        // between is taken into account. It draws through the HUD's spawner, which this function
        // does not compare with the one passed in.
        if (auto* trigger = world->findObjectOfType<TriggerAction>())
            trigger->NavmeshPathDraw();
        // Independent of the trigger above: a scene may have either, both or neither.
        if (auto* checkpoint = world->findObjectOfType<MInimapItemController>())
            checkpoint->NavmeshPath();
    });
}
