/*
 * Guards a light's settings: each setter tests its value first and, when the test fails, logs it
 * through refuse and leaves the old value in place. findDirectional scans a world's lights and
 * keeps the strongest one that can serve as the sun.
 */
#include "platform/visual/light.h"

#include <cmath>

#include "platform/core/world.h"

namespace engine {

void Light::refuse(const char* what, float value) const {
    world().log().error("Light on " + object().path() + ": " + what + " " + std::to_string(value) +
                        " refused");
}

void Light::setType(LightType type) {
    if (type != LightType::Directional && type != LightType::Point && type != LightType::Spot) {
        refuse("type", static_cast<float>(type));
        return;
    }
    m_type = type;
}

void Light::setIntensity(float intensity) {
    if (!std::isfinite(intensity) || intensity < 0.0f) {
        refuse("intensity", intensity);
        return;
    }
    m_intensity = intensity;
}

void Light::setRange(float range) {
    if (!std::isfinite(range) || range < 0.0f) {
        refuse("range", range);
        return;
    }
    m_range = range;
}

void Light::setSpotAngle(float degrees) {
    // The range test is negated as a whole so that NaN, which fails both comparisons, is refused
    // along with infinities and angles out of range.
    if (!(degrees >= 1.0f && degrees <= 179.0f)) {
        refuse("spot angle", degrees);
        return;
    }
    m_spotAngle = degrees;
}

Light* Light::findDirectional(World& world) {
    Light* best = nullptr;
    for (Light* l : world.findObjectsOfType<Light>())
        if (l->enabled() && l->type() == LightType::Directional &&
            (best == nullptr || l->intensity() > best->intensity()))
            best = l;
    return best;
}

} // namespace engine
