#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

/// A light the backend shades with. Directional and spot lights shine along the object's
/// forward axis (+z); point and spot lights reach `range` world units.
class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType type) : m_type(type) {}

    LightType type() const { return m_type; }
    /// A value outside the enumeration is refused with an error in the log.
    void setType(LightType type);
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    /// Brightness multiplier, 0 or more (finite), 1 by default.
    float intensity() const { return m_intensity; }
    void setIntensity(float intensity);
    /// World units, 0 or more (finite), 10 by default.
    float range() const { return m_range; }
    void setRange(float range);
    /// Full angle of a spot light's cone, degrees in [1, 179]; 30 by default.
    float spotAngle() const { return m_spotAngle; }
    void setSpotAngle(float degrees);

    /// The way the light shines, world frame (unit length).
    Vec3 direction() const { return transform().forward(); }

    /// The scene's sun: the brightest active, enabled directional light (the first of equals),
    /// or null.
    static Light* findDirectional(World& world);

private:
    void refuse(const char* what, float value) const;

    LightType m_type = LightType::Point;
    Color m_color = Color::white();
    float m_intensity = 1.0f;
    float m_range = 10.0f;
    float m_spotAngle = 30.0f;
};

} // namespace engine
