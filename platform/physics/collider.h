#pragma once
// Collision shapes attached to objects. A collider on an object with a Rigidbody, or below one
// in the hierarchy, moves with that body (several colliders make one compound body); a
// collider without a body is static. Sizes follow the object's world (lossy) scale.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderBackend;
class PhysicsEngine;
} // namespace detail

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f}; ///< half the size along each axis
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 point) const;
    bool intersects(const Bounds& other) const;
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// Base of the collision shapes. Takes part in the simulation while it is enabled on an active
/// object; disabling it (or deactivating the object) ends its overlaps with an exit event on
/// the next physics step.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape shape() const { return m_shape; }

    /// A trigger has no contact response: bodies pass through it and it reports
    /// onTriggerEnter/Stay/Exit instead of collisions.
    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool trigger);

    /// A trigger hears a body as a whole: its enter comes with the first of the body's
    /// colliders to overlap, its exit with the last to leave, one stay per step, and `other`
    /// is the body's collider that entered first (a collider without a body is its own
    /// whole). Set, the trigger hears each collider on its own instead (a cutter that takes
    /// plants one by one). Takes effect for overlaps that begin after the change.
    bool triggerPerCollider() const { return m_triggerPerCollider; }
    void setTriggerPerCollider(bool perCollider) { m_triggerPerCollider = perCollider; }

    /// The rigidbody this collider moves with: the nearest enabled one on this object or an
    /// ancestor, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// World-space box around the shape as it stands now (disabled or not).
    Bounds bounds() const;

    /// Ground the navigation mesh is built on (roads, fields); other static colliders are
    /// obstacles to it.
    bool navigationWalkable() const { return m_navigationWalkable; }
    void setNavigationWalkable(bool walkable) { m_navigationWalkable = walkable; }

    void onEnable() override;
    void onDisable() override;

protected:
    explicit Collider(ColliderShape shape);
    /// After a change of size or mesh: the physics world rebuilds the shape before its next use.
    void shapeChanged();
    /// False (with an error in the log naming `what`) unless `value` is finite and not negative.
    bool acceptLength(float value, const char* what) const;
    bool acceptCenter(Vec3 value) const;

private:
    friend class detail::PhysicsEngine;
    ColliderShape m_shape;
    bool m_isTrigger = false;
    bool m_triggerPerCollider = false;
    bool m_navigationWalkable = false;
    std::uint32_t m_serial = 0;        // order of first registration; keys events deterministically
    PhysicsWorld* m_physics = nullptr; // while registered
    std::unique_ptr<detail::ColliderBackend> m_backend;
};

/// The collider's object, or when it moves with a body any collider of that body, is tagged
/// `tag`: what "tagged" means for a trigger that hears bodies whole.
bool bodyHasTag(const Collider& collider, std::string_view tag);

/// A box of `size` (local units, scaled by the object) around `center` (local point).
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec3 center() const { return m_center; }
    void setCenter(Vec3 center);
    Vec3 size() const { return m_size; }
    /// Each component finite and not negative; otherwise refused with an error in the log.
    void setSize(Vec3 size);

private:
    Vec3 m_center{0.0f};
    Vec3 m_size{1.0f};
};

/// A sphere; its radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Vec3 center() const { return m_center; }
    void setCenter(Vec3 center);
    float radius() const { return m_radius; }
    void setRadius(float radius);

private:
    Vec3 m_center{0.0f};
    float m_radius = 0.5f;
};

/// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z); `height` is the whole length
/// including both caps (a height below twice the radius makes a sphere).
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    Vec3 center() const { return m_center; }
    void setCenter(Vec3 center);
    float radius() const { return m_radius; }
    void setRadius(float radius);
    float height() const { return m_height; }
    void setHeight(float height);
    int direction() const { return m_direction; }
    void setDirection(int direction);

private:
    Vec3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

/// A triangle mesh in local space, for static ground and walls (or a kinematic body); a
/// dynamic body ignores it (with an error in the log). Ray casts hit both faces.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    /// Three indices per triangle, each naming one of `vertices`. A mesh with a bad index, a
    /// count that is not a multiple of three or a non-finite vertex is refused (false, error in
    /// the log) and the previous mesh stays.
    bool setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

private:
    std::vector<Vec3> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine
