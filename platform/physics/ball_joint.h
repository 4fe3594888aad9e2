#pragma once
// A ball-and-socket joint between two bodies, with the swing limited about each axis: a
// trailer's hitch, a hanging load.
#include <memory>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace engine {

class Rigidbody;
namespace detail {
class JointLink;
}

struct BallJointSettings {
    /// The joint's point in each body's object frame (world units, unscaled); the two points are
    /// held together.
    Vec3 anchorA{0.0f};
    Vec3 anchorB{0.0f};
    /// Largest turn of B from its pose relative to A when the joint was made, degrees, about
    /// each of A's axes at the joint: x (pitch), y (yaw), z (roll). The yaw limit must stay
    /// below 90. 180 (or more) frees that axis; 0 locks it.
    Vec3 limits{180.0f, 80.0f, 180.0f};
    /// The bodies do not collide with each other while joined.
    bool collideConnected = false;
};

/// Joins two enabled bodies of one physics world. Made with the bodies as they stand (B's turn
/// relative to A counts from here). It holds while both bodies simulate, follows them through
/// rebuilds and is gone with either.
class BallJoint {
public:
    BallJoint(PhysicsWorld& physics, Rigidbody& a, Rigidbody& b, const BallJointSettings& settings);
    ~BallJoint();
    BallJoint(const BallJoint&) = delete;
    BallJoint& operator=(const BallJoint&) = delete;

    const BallJointSettings& settings() const;
    /// Where the two anchors are in the world now, as simulated.
    Vec3 anchorAWorld() const;
    Vec3 anchorBWorld() const;
    /// Both bodies exist and the joint takes part in the step.
    bool active() const;

private:
    std::unique_ptr<detail::JointLink> m_link;
};

} // namespace engine
