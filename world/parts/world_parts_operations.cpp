/*
 * Binds operation names to member functions in the global registry, and passes asset registration
 * on to the path line's material. The two functions don't depend on each other: one fills a
 * registry shared by the whole program, the other works on the world it is given.
 */
#include "world/parts/world_parts_operations.h"

#include "platform/core/operations.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_objects.h"
#include "world/parts/harvester_audio_source.h"
#include "world/parts/navmesh_path_draw.h"

void registerWorldPartsOperations() {
    engine::OperationRegistry& r = engine::OperationRegistry::global();
    // The two strings are what a caller looks an operation up by, so they must stay as they are
    // even when the C++ method is renamed.
    r.add<DroneObjects>("DroneObjects", "BucketOn", &DroneObjects::BucketOn);
    r.add<DroneObjects>("DroneObjects", "BucketOff", &DroneObjects::BucketOff);
    r.add<HarvesterAudioSource>("HarvesterAudioSource", "FindAudioSource",
                                &HarvesterAudioSource::FindAudioSource);
    r.add<CropFieldController>("CropFieldController", "HarvesterCutterOn",
                               &CropFieldController::HarvesterCutterOn);
    r.add<NavmeshPathDraw>("NavmeshPathDraw", "Draw", &NavmeshPathDraw::Draw);
    r.add<NavmeshPathDraw>("NavmeshPathDraw", "Stop", &NavmeshPathDraw::Stop);
}

void registerWorldPartsAssets(engine::World& world) {
    registerPathMaterial(world);
}
