#pragma once
// Body-frame velocity and acceleration of the drone, as the flight controller sees them:
// turned by 45 degrees about the body's up axis, so that +z is the drone's heading (the
// direction from its rear rotor pair to its front pair) and +x its right.
#include <optional>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "sim/noise_adder.h"

namespace engine {
class Rigidbody;
}

class Accelerometer : public engine::Component {
public:
    void awake() override;
    void fixedUpdate() override;

    /// Heading-frame velocity of the last step, noisy; units per second.
    engine::Vec3 getLocalLinearVelocity();
    /// Heading-frame acceleration of the last step (finite difference of the velocity;
    /// gravity does not enter), noisy; units per second squared.
    engine::Vec3 getLinearAcceleration();

    /// World-frame velocity of the last step with tiny components zeroed, for inspection.
    engine::Vec3 LV{0.0f};

private:
    engine::Vec3 LocalLinearVelocity{0.0f};
    engine::Vec3 lastVelocity{0.0f};
    engine::Vec3 LocalLinearAcceleration{0.0f};
    std::optional<noiseAddVector3> noiseVel;
    std::optional<noiseAddVector3> noiseAcc;
    engine::Ref<engine::Rigidbody> m_body;
};
