/*
 * Runs a level from the root object of its template. On start it finds the loader, hands itself to
 * the HUD and hides its crop field; in a trailer level each update keeps the drone's load shown.
 * Other methods pass requests on to the HUD singleton, such as the end of the cut scene, control
 * visibility and the win. A missing HUD is logged only at start and skipped silently afterwards.
 */
#include "level/level_manager.h"

#include <string>

#include "level/hud_menu_manager.h"
#include "level/level_loader_manager.h"
#include "platform/core/world.h"
#include "state/game_constants.h"
#include "world/parts/drone_objects.h"

namespace {
constexpr int kTrailerLoad = 4;
}

void LevelManager::start() {
    // Has to come before SetActiveFields, which asks the loader for the crop object.
    levelLoaderManager = engine::Ref<LevelLoaderManager>(world().findObjectOfType<LevelLoaderManager>(true));
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        hud->SetCurrentLevel(*this);
    else
        world().log().error("LevelManager on \"" + object().path() + "\" found no HUD to start the level");
    SetActiveFields(DiableField::Yes);
}

void LevelManager::update() {
    if (!hasTrailor)
        return;
    // Looked up on every frame, so a drone that appears after the level has started is still
    // picked up.
    DroneObjects* drone = DroneObjects::instance.get();
    if (drone == nullptr)
        return;
    if (engine::Object* load = drone->Get(kTrailerLoad)) {
        load->setActive(true);
    } else if (!trailerLoadMissingReported) {
        // Without this flag the error would be logged again on every frame.
        trailerLoadMissingReported = true;
        world().log().error("LevelManager on \"" + object().path() + "\": the drone \"" +
                            drone->object().path() + "\" has no object " + std::to_string(kTrailerLoad) +
                            " to carry the trailer load");
    }
}

void LevelManager::GetFields() {
    const LevelLoaderManager* loader = levelLoaderManager.get();
    // Without a loader the reference is cleared, and SetActiveFields then changes nothing.
    fieldToCrop = engine::Ref<engine::Object>(loader != nullptr ? loader->CropFor(fieldType) : nullptr);
}

void LevelManager::SetActiveFields(DiableField diableFields) {
    GetFields();
    if (engine::Object* field = fieldToCrop.get())
        field->setActive(diableFields == DiableField::No);
}

void LevelManager::ShowCinametics() {
    if (engine::Object* scene = cinematicObject.get())
        scene->setActive(true);
    else
        world().log().error("LevelManager on \"" + object().path() +
                            "\" opens with a cut scene but has none");
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        hud->ShowThirdPersonControl(false);
}

void LevelManager::HideCinametics() {
    if (engine::Object* scene = cinematicObject.get())
        scene->setActive(false);
}

void LevelManager::CutSceneCompleted() {
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        hud->CinameticsCompleted();
}

void LevelManager::LevelComplete(float timeDelay) {
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (hud != nullptr) {
        hud->ShowThirdPersonControl(false);
        hud->ShowVehicleControl(false);
    }
    // The win is recorded before the HUD is asked for the level end, and also when there is no
    // HUD.
    GameConstants::isPlayerWin = true;
    if (hud != nullptr)
        hud->GameOver(timeDelay);
}

void LevelManager::SetEnablePlayerInput(bool setInput) {
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        hud->ShowThirdPersonControl(setInput);
}

LevelLoaderManager* LevelManager::Loader() const {
    return levelLoaderManager.get();
}

bool LevelManager::DrivesGroundVehicle() const {
    // vehicleType counts only in Vehicle levels: a ThirdPerson level left at the default Tractor
    // gives false.
    return levelType == LevelType::Vehicle && vehicleType != VehicleType::Drone;
}

engine::Transform& LevelManager::SpawnPoint() {
    if (engine::Object* point = playerInsPos.get())
        return point->transform();
    world().log().error("LevelManager on \"" + object().path() +
                        "\" has no spawn point; the level's own place is used");
    // The fallback means callers always get a usable reference and need no null test.
    return transform();
}
