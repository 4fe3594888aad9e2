#include "platform/kits/drone/drone_camera_script.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/kits/drone/drone_movement.h"

namespace engine {

DroneCameraScript::DroneCameraScript(Object& camera) : m_camera(&camera) {}

void DroneCameraScript::setUp(DroneMovement* drone) {
    if (drone != nullptr)
        m_drone = Ref<DroneMovement>(drone);
    pickDrone();
}

void DroneCameraScript::viewStep() {}
void DroneCameraScript::zoomStep() {}

bool DroneCameraScript::pickDrone() {
    Object* camera = m_camera.get();
    if (camera == nullptr)
        return false;
    if (!m_drone)
        m_drone = Ref<DroneMovement>(camera->world().findObjectOfType<DroneMovement>());
    return m_drone.valid();
}

DroneMovement* DroneCameraScript::drone() const {
    return m_drone.get();
}

void DroneCameraScript::setZoom(float distance) {
    if (std::isfinite(distance))
        m_zoom = std::clamp(distance, minZoom, maxZoom);
}

} // namespace engine
