#pragma once
// A simulated body. Its colliders are those on its object and on descendants that have no
// rigidbody of their own; its centre of mass and inertia come from them (uniform density).
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyBackend;
class PhysicsEngine;
} // namespace detail

/// How a force or torque argument is read.
enum class ForceMode {
    Force,         ///< newtons (newton-metres), over the next physics step
    Acceleration,  ///< units/s² (rad/s²) over the next step, whatever the mass
    Impulse,       ///< newton-seconds, at the next step
    VelocityChange ///< units/s (rad/s), at the next step, whatever the mass
};

/// Degrees of freedom to hold still, combined as bits; world axes.
enum RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};

/// Rigid-body dynamics for its object. Each physics step the object's transform moves the body
/// first (moving or turning it is a teleport that keeps the velocities), then the body is
/// simulated for one step and writes its pose back to the transform.
///
/// Drag follows the engine's usual per-step law: after forces and gravity, each step scales
/// the velocity by max(0, 1 − drag·dt) (the angular velocity likewise by angularDrag).
/// Bodies never fall asleep by themselves; sleep() sends one to sleep until a force, a
/// velocity, a move or a touching awake body wakes it.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms, positive (default 1).
    float mass() const { return m_mass; }
    void setMass(float mass);
    /// Per second, not negative (default 0).
    float drag() const { return m_drag; }
    void setDrag(float drag);
    /// Per second, not negative (default 0.05).
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool use);
    /// A kinematic body is moved only by its transform or movePosition/moveRotation; it pushes
    /// dynamic bodies and ignores forces.
    bool isKinematic() const { return m_isKinematic; }
    void setIsKinematic(bool kinematic);

    /// World frame, units/s. Frozen axes read and stay 0.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    /// World frame, radians/s, at most maxAngularVelocity().
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    /// Radians/s, positive (default 7).
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void setMaxAngularVelocity(float radiansPerSecond);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Force given in the body's own frame.
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    /// Force applied at a world point: also turns the body about its centre of mass.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    /// RigidbodyConstraints bits; freezing zeroes the velocity along the frozen axes.
    unsigned constraints() const { return m_constraints; }
    void setConstraints(unsigned constraints);

    /// The body's pose as simulated (the object's origin and rotation after the last step).
    Vec3 position() const;
    Quat rotation() const;
    /// Moves a kinematic body smoothly to `position` over the next step (it pushes what it
    /// meets); a dynamic body is put there, keeping its velocity.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);
    Vec3 worldCenterOfMass() const;
    /// Centre of mass in the object's own frame (units of the world, unscaled).
    Vec3 centerOfMass() const;
    /// Velocity of the body's material at a world point, units/s.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::PhysicsEngine;
    bool acceptVector(Vec3 v, const char* what) const;
    void structureChanged();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = 7.0f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    unsigned m_constraints = RigidbodyConstraints::None;

    // State while no simulated body exists (not enabled yet, or between rebuilds).
    Vec3 m_velocity{0.0f};
    Vec3 m_angularVelocity{0.0f};
    bool m_sleeping = false;

    // Accumulated until the next step. Torques that need the inertia keep their mode.
    Vec3 m_force{0.0f};
    Vec3 m_torque{0.0f};
    Vec3 m_angularAcceleration{0.0f};
    Vec3 m_velocityChange{0.0f};
    Vec3 m_angularImpulse{0.0f};
    Vec3 m_angularVelocityChange{0.0f};
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    Vec3 m_movePosition{0.0f};
    Quat m_moveRotation{1.0f, 0.0f, 0.0f, 0.0f};

    PhysicsWorld* m_physics = nullptr; // while registered
    std::uint32_t m_serial = 0;        // order of first registration; keys trigger events
    std::unique_ptr<detail::BodyBackend> m_backend;
};

} // namespace engine
