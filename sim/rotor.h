#pragma once
// One propeller of the simulated quadcopter: it pushes the drone's body at its own position
// along its own forward axis with the force the flight controller sets.
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace engine {
class Rigidbody;
}

class rotor : public engine::Component {
public:
    void start() override;
    void fixedUpdate() override;
    void update() override;

    /// Thrust force magnitude applied every physics step (the controller writes 0.2 to 3.0).
    void setPower(float intensity) { power = intensity; }
    float getPower() const { return power; }
    /// The body pushed: the rigid body of the nearest ancestor tagged "Player", or of the root.
    engine::Rigidbody* body() const;

    /// Spin direction: the sign of the reaction torque and of the spin animation.
    bool counterclockwise = false;
    /// Whether the rotor visibly spins.
    bool animationActivated = false;

private:
    engine::Ref<engine::Rigidbody> rBody;
    float power = 0.0f;
};
