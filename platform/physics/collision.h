#pragma once
// What the physics world hands to the collision hooks of a component.
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

/// One point where two colliders touch, as seen by the receiving side.
struct ContactPoint {
    Vec3 point{0.0f};        ///< world position, midway between the two surfaces
    Vec3 normal{0.0f};       ///< unit, pointing from the other collider towards this one
    float separation = 0.0f; ///< world units; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A contact between two colliders. `collider`, `rigidbody` and `object` are the OTHER side, as
/// seen by the receiving component; `object` is the other rigidbody's object when there is
/// one, else the other collider's. Good only for the duration of the hook.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Object* object = nullptr;
    /// Empty on exit.
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side minus this side's, at the start of the step (units/s).
    Vec3 relativeVelocity{0.0f};
};

} // namespace engine
