#pragma once
// The physics scene of one world: steps the simulation once per physics step, delivers the
// trigger and collision hooks, answers ray casts and overlap queries.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace detail {
class PhysicsEngine;
}

/// Layers to consider, one bit per layer 0..31.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFF;
inline constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0};
}

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};     ///< unit, facing the ray's origin side
    float distance = 0.0f; ///< from the ray's origin, world units
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; ///< the hit collider's body, if any
    Object* object = nullptr;       ///< the hit collider's object
};

/// What a query considers beyond the layer mask and triggers.
struct QueryFilter {
    LayerMask mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Ignore;
    /// The colliders of this body (and triggers riding on it) are not seen: a body's own
    /// queries (a character's sweeps, a vehicle's wheel rays).
    const Rigidbody* ignoreBody = nullptr;
    /// A second body left out (a vehicle's trailer).
    const Rigidbody* ignoreOther = nullptr;
};

/// Reach it with world.service<PhysicsWorld>(). Colliders and rigidbodies join it when enabled.
///
/// One physics step (after the components' fixedUpdate): transforms that were moved since the
/// last step move their bodies and colliders; forces are applied; the simulation advances by
/// exactly one step of the given length; bodies write their poses to their transforms; then
/// trigger and collision hooks are delivered. An event needs a rigidbody on at least one side
/// (for collisions, a non-kinematic one). Hooks go to every component of the collider's object
/// and, when different, of its rigidbody's object, also to disabled components; a removed
/// object gets nothing and ends its pairs silently. Collisions are told per collider pair; a
/// trigger hears each body once however many of its colliders overlap it
/// (Collider::triggerPerCollider), while a body's solid colliders each hear the trigger.
///
/// Queries see colliders added since the last step, and the poses of that step (call
/// syncTransforms() to take later moves into account).
class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void fixedStep(float step) override;
    /// Gives each simulated (non-kinematic, awake) body's object the pose to draw it at this
    /// frame: between the start and the end of the last step, as far as game time has gone
    /// into the next (Transform::setRenderPose). Cameras that follow a body read that pose.
    void frameUpdate() override;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The closest collider hit by the ray within `maxDistance` (infinity: unlimited). A ray
    /// starting inside a collider does not hit it. Triggers are skipped unless asked for.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider the ray hits (its first hit each), nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    /// As raycast, with the filter's body left out.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, const QueryFilter& filter);

    /// Sweeps a capsule (the segment from `point1` to `point2`, world points, grown by `radius`)
    /// along `direction` for up to `maxDistance`: the first collider it meets. `hit.distance` is
    /// how far the capsule travels before touching, `hit.point` the point touched and
    /// `hit.normal` the surface's normal there, facing the capsule. A capsule that starts in
    /// contact or overlapping hits at distance 0 when it moves further in, and nothing when it moves
    /// out (see capsulePenetration to get free). Refused
    /// (false, error in the log) for values that are not finite or a negative radius.
    bool capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                     float maxDistance = kInfinity, const QueryFilter& filter = {});
    /// As capsuleCast, for a sphere.
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                    const QueryFilter& filter = {});
    /// How a capsule overlapping colliders gets free: true when it overlaps any by more than a
    /// hair, with `push` the shortest move found that separates it (for several overlaps, one
    /// that clears each of them along its own normal; repeat after moving for a sure result).
    bool capsulePenetration(Vec3 point1, Vec3 point2, float radius, Vec3& push,
                            const QueryFilter& filter = {});

    /// Colliders touching or inside the sphere, in the order they joined the world.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    /// Units/s², default (0, −9.81, 0).
    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    /// Colliders on layers `a` and `b` (0..31) neither collide nor trigger each other; ray casts
    /// still see both.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layerCollisionIgnored(int a, int b) const;

    /// Moves bodies and colliders to their transforms now, as the next step would.
    void syncTransforms();

    /// Registered colliders and rigidbodies, for diagnostics and tests.
    int colliderCount() const;
    int rigidbodyCount() const;

    detail::PhysicsEngine& engine() { return *m_engine; }

private:
    std::unique_ptr<detail::PhysicsEngine> m_engine;
};

} // namespace engine
