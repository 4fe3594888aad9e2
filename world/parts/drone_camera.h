#pragma once
#include <memory>

#include "platform/core/component.h"

namespace engine {
class DroneCameraScript;
}

// On the drone's camera: runs the drone kit's camera script, its view moved to the physics
// step so that the camera follows the drone's body exactly where the step left it.
class DroneCamera : public engine::Component {
public:
    DroneCamera();
    ~DroneCamera() override;

    /// The script's set-up.
    void awake() override;
    /// The first-person or follow view, then the zoom.
    void fixedUpdate() override;
    /// Picking the drone (and the view switch).
    void update() override;

    engine::DroneCameraScript& Script() const { return *script; }

private:
    std::unique_ptr<engine::DroneCameraScript> script;
};
