/*
 * Forwards engine callbacks to a camera script it owns; awake() creates the script, so it must run
 * before the others.
 */
#include "world/parts/drone_camera.h"

#include "platform/kits/drone/drone_camera_script.h"

// Constructor and destructor are defined here because unique_ptr needs the complete script type to
// delete it, and the header only forward-declares it.
DroneCamera::DroneCamera() = default;
DroneCamera::~DroneCamera() = default;

void DroneCamera::awake() {
    script = std::make_unique<engine::DroneCameraScript>(object());
    script->setUp();
}

void DroneCamera::fixedUpdate() {
    script->viewStep();
    script->zoomStep();
}

void DroneCamera::update() {
    script->pickDrone();
}
