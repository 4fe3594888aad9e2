#pragma once
// Exact geometry of the simple shapes, in world units: sizes, mass properties, ray and sphere
// tests. Bullet's own convex ray test goes through a general convex cast; the closed forms
// here are several times faster and exact, which the sensing rays of the simulation need.
#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace engine::detail {

/// A box, sphere or capsule measured in world units, centred on its own frame.
struct ShapeGeometry {
    ColliderShape kind = ColliderShape::Box;
    Vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;     // sphere, capsule
    float halfLength = 0.0f; // capsule: half the straight part between the caps
    int axis = 1;            // capsule
    float volume = 0.0f;
    Vec3 unitInertia{0.0f}; // per kilogram, about the centre, along the shape's axes
};

/// The collider's shape at `lossyScale` (box, sphere or capsule; a mesh gives an empty shape).
ShapeGeometry measureShape(const Collider& collider, Vec3 lossyScale);
/// The collider's centre parameter (local, unscaled); zero for a mesh.
Vec3 shapeCenter(const Collider& collider);

/// Ray from `origin` along unit `dir`, in the shape's frame: the first entry at distance
/// t in [0, tMax] and the outward normal there. A ray starting inside misses.
bool rayBox(Vec3 half, Vec3 origin, Vec3 dir, float tMax, float& t, Vec3& normal);
bool raySphere(float radius, Vec3 origin, Vec3 dir, float tMax, float& t, Vec3& normal);
bool rayCapsule(float radius, float halfLength, int axis, Vec3 origin, Vec3 dir, float tMax, float& t,
                Vec3& normal);
bool rayShape(const ShapeGeometry& g, Vec3 origin, Vec3 dir, float tMax, float& t, Vec3& normal);

/// Whether a sphere (centre in the shape's frame) touches or overlaps the shape.
bool sphereTouchesShape(const ShapeGeometry& g, Vec3 center, float radius);
/// Closest point of triangle abc to p.
Vec3 closestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

/// World-space box around the collider as it stands now.
Bounds colliderBounds(const Collider& collider);

} // namespace engine::detail
