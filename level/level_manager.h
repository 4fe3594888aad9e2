#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/enums.h"

namespace engine {
class Transform;
}
class LevelLoaderManager;

// The root of a level template: how the level is played (on foot, or with which vehicle or
// the drone), whether it opens with a cut scene, which crop field it uses and where the
// player starts. On its first frame it hands itself to the HUD.
class LevelManager : public engine::Component {
public:
    using DiableField = LevelManagerEnums::DiableField;

    LevelType levelType = LevelType::ThirdPerson;
    /// For Vehicle levels.
    VehicleType vehicleType = VehicleType::Tractor;
    /// Authored; no rule reads it.
    TimeMode timeMode = TimeMode::UseTime;
    Cinematics cinematics = Cinematics::No;
    /// The cut scene (carrying a LevelCinematic).
    engine::Ref<engine::Object> cinematicObject;
    /// Authored; start-up passes Yes regardless.
    DiableField diableField = DiableField::No;
    /// The loader's crop object for fieldType (GetFields).
    engine::Ref<engine::Object> fieldToCrop;
    FieldType fieldType = FieldType::Wheat;
    /// The spawn point: its position and orientation.
    engine::Ref<engine::Object> playerInsPos;
    /// The drone carries a trailer load (its object 4) in this level.
    bool hasTrailor = false;

    void start() override;
    void update() override;

    /// GetFields, then Yes hides fieldToCrop and No shows it.
    void SetActiveFields(DiableField diableFields);
    void GetFields();
    /// Shows the cut scene and hides the on-foot controls.
    void ShowCinametics();
    void HideCinametics();
    void CutSceneCompleted();
    /// Hides both control sets, wins the level and asks for the level end after `timeDelay`.
    void LevelComplete(float timeDelay);
    /// Shows or hides the on-foot controls.
    void SetEnablePlayerInput(bool setInput);

    /// A ground vehicle: a Vehicle level with any vehicle but the drone.
    bool DrivesGroundVehicle() const;
    /// The spawn point's transform (this object's own when none is set).
    engine::Transform& SpawnPoint();
    LevelLoaderManager* Loader() const;

private:
    engine::Ref<LevelLoaderManager> levelLoaderManager;
    bool trailerLoadMissingReported = false;
};
