/*
 * Looks the camera up once in awake(), then recomputes its vertical angle every frame, so a change
 * of picture shape is followed at once.
 */
#include "world/camera_position.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/visual/camera.h"

float CameraPosition::VerticalFieldOfView(float horizontalFoV, float heightOverWidth) {
    return 2.0f * std::atan(std::tan(horizontalFoV * 0.856217f * 0.017453292f) * heightOverWidth) * 57.29578f;
}

void CameraPosition::awake() {
    _camera = engine::Ref<engine::Camera>(getComponent<engine::Camera>());
}

void CameraPosition::update() {
    engine::Camera* camera = _camera.get();
    if (camera == nullptr)
        return;
    const float aspect = camera->aspect();
    // Written as a negation so that a NaN aspect is rejected too.
    if (!(aspect > 0.0f) || !std::isfinite(aspect))
        return;
    camera->setFieldOfView(VerticalFieldOfView(horizontalFoV, 1.0f / aspect));
}
