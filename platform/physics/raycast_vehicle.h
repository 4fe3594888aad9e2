#pragma once
// A rigid body carried on wheels that are rays: each wheel casts down from its suspension's
// top, springs push the body up where the ray meets the ground, and tyre friction turns
// engine force, brakes and steering into motion. The vehicle kits build on it.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"

namespace engine {

class Rigidbody;
namespace detail {
class VehicleLink;
}

/// One wheel. Positions are in the body's object frame (world units, unscaled), the wheel
/// hanging straight down the object's up axis and rolling along its forward axis.
struct WheelSettings {
    /// Where the wheel's centre is with the suspension at rest.
    Vec3 restPosition{0.0f};
    float radius = 0.4f;
    /// Length of the suspension at rest: its top is this far above the rest position.
    float restLength = 0.3f;
    /// How far the suspension may compress or extend from rest, units.
    float travel = 0.25f;
    /// Spring and dampers, per unit of the body's mass (1/s² and 1/s).
    float stiffness = 35.0f;
    float compressionDamping = 4.0f;
    float relaxationDamping = 5.0f;
    /// Tyre friction: how much of the load the tyre can push with before it slides.
    float friction = 1.6f;
    /// How much cornering forces lean the body, 0 to 1.
    float rollInfluence = 0.1f;
    /// Strongest spring force, newtons; 0: ten times the body's weight.
    float maxSuspensionForce = 0.0f;
};

/// What a wheel does now.
struct WheelState {
    bool grounded = false;
    Vec3 contactPoint{0.0f};  ///< world, where the ray met the ground
    Vec3 contactNormal{0.0f}; ///< world
    /// The suspension's length now (rest length while in the air).
    float suspensionLength = 0.0f;
    /// The wheel's pose for its model: centre, and turned by steering and spin.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Degrees turned so far about the axle.
    float spin = 0.0f;
    /// 1 while the tyre grips, down to 0 as it slides.
    float grip = 1.0f;
};

/// Made for an enabled Rigidbody of the physics world; it simulates while the body does and
/// follows it through rebuilds. Destroying it (or the body going) takes it out of the step.
/// The ground is sought with ray casts that see no triggers and not the body itself.
class RaycastVehicle {
public:
    RaycastVehicle(PhysicsWorld& physics, Rigidbody& body);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    /// Adds a wheel; returns its index.
    int addWheel(const WheelSettings& settings);
    int wheelCount() const;
    const WheelSettings& wheelSettings(int wheel) const;

    // Per wheel, kept until changed. An index outside the wheels is refused with an error.
    /// Newtons along the wheel's rolling direction (negative backwards).
    void setEngineForce(int wheel, float newtons);
    /// Newtons of braking, not negative.
    void setBrake(int wheel, float newtons);
    /// Degrees about the object's up axis (positive turns the wheel's front to the right).
    void setSteering(int wheel, float degrees);
    float steering(int wheel) const;

    /// The layers the wheels stand on (all unless set).
    void setGroundMask(LayerMask mask);
    /// A second body the wheels do not stand on (a trailer, or the vehicle that pulls it); null:
    /// none. Compared by identity only.
    void setIgnoredBody(const Rigidbody* other);

    /// As of the last physics step (the wheel models' pose follows the body as it stands now).
    WheelState wheel(int index) const;
    /// Wheels touching the ground.
    int wheelsOnGround() const;

    /// Forgets the suspension's motion (after a teleport): every spring starts again at rest.
    void resetSuspension();

    /// The body it carries, or null once removed.
    Rigidbody* body() const;

private:
    bool validWheel(int wheel, const char* what) const;
    std::unique_ptr<detail::VehicleLink> m_link;
};

} // namespace engine
