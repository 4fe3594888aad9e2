#pragma once
// Heading of the drone relative to a fixed, far-away pole, from the rotor positions, in
// half-turns (-1 to 1; +-1 is facing straight away from the pole). A heading that turns
// clockwise seen from above (forward towards +x) reads negative, the same sign that
// getYawToCenterOn gives a point on that side, so the two can be compared directly.
#include <optional>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "sim/noise_adder.h"
#include "sim/rotor.h"

class Magnetometer : public engine::Component {
public:
    void awake() override;
    void fixedUpdate() override;

    /// Heading of the last step, noisy.
    float getYaw();
    /// Half-turns per second, noisy; small across the +-1 seam.
    float getYawVel();
    /// The heading computed now, noise-free.
    float getYawINT() const;
    /// The heading that would face `destPoint` (ground x, z), noise-free; 0 for the drone's
    /// own ground position.
    float getYawToCenterOn(engine::Vec2 destPoint) const;
    /// As above with destPoint.x and destPoint.z.
    float getYawToCenterOn(engine::Vec3 destPoint) const;
    /// A vector as long as the distance to `worldPt`, pointing along the heading error
    /// towards `lookingAtPoint`: +z ahead, +x to the right (draws one noisy heading).
    engine::Vec3 worldToLocalPoint(engine::Vec3 worldPt, engine::Vec3 lookingAtPoint);
    /// (pole x, pole second component, 0).
    engine::Vec3 getNorthPolePosition() const;

    engine::Ref<rotor> helixV1;
    engine::Ref<rotor> helixV2;
    engine::Ref<rotor> helixO1;
    engine::Ref<rotor> helixO2;
    float yaw = 0.0f;
    float lastYaw = 0.0f;
    float yawVel = 0.0f;

private:
    /// Ground position of the pole; the second component stands for world z.
    inline static engine::Vec2 northPolePosition{0.0f, 40000.0f};
    std::optional<noiseAdder> nYaw;
    std::optional<noiseAdder> nSpeed;
};
