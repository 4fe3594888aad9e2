#include "platform/kits/character/orbit_camera.h"

#include <cmath>

#include "platform/core/world.h"

namespace engine {

void OrbitCamera::setSensitivity(float sensitivity) {
    if (std::isnan(sensitivity)) {
        world().log().error("Orbit camera on \"" + object().path() + "\": sensitivity NaN refused");
        return;
    }
    m_sensitivity = clamp01(sensitivity);
}

float OrbitCamera::dragDegreesPerPixel() const {
    return maxDragDegreesPerPixel * lerp(0.1f, 1.0f, m_sensitivity);
}

void OrbitCamera::snap() {}

void OrbitCamera::lateUpdate() {}

} // namespace engine
