// Sweeps and overlaps of convex shapes (capsules, spheres) through Bullet's own convex casts and
// contact tests, filtered as our ray casts are: by layer (each part of a body by its own),
// triggers, and the querying body left out.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/world.h"
#include "platform/physics/physics_engine.h"

namespace engine::detail {

namespace {

// Sweeps capsules and spheres through the scene and works out the push that frees a capsule from
// what it overlaps. The PhysicsWorld methods check the input, build a temporary Bullet shape and
// pose, and pass them to convexCast or convexPenetration, which bring the engine up to date before
// running Bullet's test. Filtering has two stages: needsCollision drops whole objects, then
// addSingleResult checks the layer of the collider that was hit. The callbacks only point to the
// filter, so it must outlive the test.
const Proxy* proxyOf(const btCollisionObject* o) {
    return o != nullptr && o->getUserIndex() == kShapeTag ? static_cast<const Proxy*>(o->getUserPointer())
                                                          : nullptr;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether the filter lets a whole collision object through (parts of bodies are checked later).
bool objectPasses(const btCollisionObject* object, const QueryFilter& filter) {
    const Proxy* p = proxyOf(object);
    if (p == nullptr)
        return false;
    // An object without a body must not match a filter whose ignore pointers are null, hence the
    // null check.
    if (p->body != nullptr && (p->body == filter.ignoreBody || p->body == filter.ignoreOther))
        return false;
    if (p->kind == Proxy::Kind::Trigger && filter.triggers == QueryTriggers::Ignore)
        return false;
    // One shared bit is enough. An object with layer bits 0110 passes a mask of 0100, yet a hit on
    // its part with bit 0010 is refused later by colliderPassing.
    return (p->layers & filter.mask) != 0;
}

// The collider behind a hit on `object` (`part`: the compound child, -1 when not known), or
// null when the filter's layers leave it out.
Collider* colliderPassing(const btCollisionObject* object, int part, const QueryFilter& filter) {
    const Proxy* p = proxyOf(object);
    if (p == nullptr)
        return nullptr;
    Collider* c = PhysicsEngine::colliderOf(*p, part);
    if (c == nullptr)
        return nullptr;
    return (layerBit(c->object().layer()) & filter.mask) != 0 ? c : nullptr;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestConvexResultCallback(from, to), filter(&f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), *filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const Proxy* p = proxyOf(r.m_hitCollisionObject);
        // For a compound Bullet puts the child index in m_triangleIndex. For a mesh the same field
        // holds a triangle number, so it is read as a part only when the object is a body.
        const int part = p != nullptr && p->kind == Proxy::Kind::Body && r.m_localShapeInfo != nullptr
                             ? r.m_localShapeInfo->m_triangleIndex
                             : -1;
        Collider* c = colliderPassing(r.m_hitCollisionObject, part, *filter);
        // The unchanged fraction keeps a refused part from shortening the sweep, so a collider
        // behind it can still be found.
        if (c == nullptr)
            return m_closestHitFraction;
        // Bullet reports a result only if it is no farther than the closest so far, so the last
        // collider stored belongs to the hit the base class keeps.
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter* filter;
    Collider* collider = nullptr;
};

// Gathers from all contacts of the query object one push that moves it out along their normals.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject& q, const QueryFilter& f) : query(&q), filter(&f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), *filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Overlaps of a hair are contact, not penetration: a capsule resting on the ground has one.
        constexpr float kTolerance = 1e-4f;
        // Bullet's distance is negative while shapes overlap: -0.03 is a depth of 0.03.
        const float depth = -cp.getDistance();
        if (depth <= kTolerance)
            return 0.0f;
        // Bullet may hand over the query object on either side, which decides both the other
        // collider and the sign of the normal.
        const bool queryIsA = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = queryIsA ? w1 : w0;
        if (colliderPassing(other->getCollisionObject(), other->m_index, *filter) == nullptr)
            return 0.0f;
        // The normal on B points from B towards A.
        const Vec3 n = toVec(queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        const float along = glm::dot(push, n);
        // Only the part of the depth that the push does not yet cover is added. Two floor contacts
        // of depth 0.03 and 0.05 with the same normal give 0.03 + 0.02 = 0.05, not 0.08, while a
        // wall at right angles adds its full depth.
        if (along < depth)
            push += n * (depth - along);
        any = true;
        return 0.0f;
    }
    const btCollisionObject* query;
    const QueryFilter* filter;
    Vec3 push{0.0f};
    bool any = false;
};

// A rotation taking the capsule's own axis (y) to the segment from p1 to p2.
btQuaternion capsuleRotation(Vec3 p1, Vec3 p2) {
    const Vec3 axis = p2 - p1;
    // Points that coincide give no direction to normalize. The capsule is then practically a
    // sphere, so any rotation will do.
    if (glm::dot(axis, axis) < 1e-12f)
        return btQuaternion::getIdentity();
    return toBt(quatFromTo(axis::up, glm::normalize(axis)));
}

// Logs a refusal under the name `what`. An infinite maxDistance passes, as does a radius of 0,
// which the callers raise to a small minimum.
bool acceptShape(World& world, const char* what, Vec3 p1, Vec3 p2, float radius, Vec3 direction,
                 float maxDistance) {
    if (finite(p1) && finite(p2) && std::isfinite(radius) && radius >= 0.0f && finite(direction) &&
        !std::isnan(maxDistance))
        return true;
    world.log().error(std::string(what) +
                      " refused: its points, radius and direction must be finite, the radius not "
                      "negative and the length a number");
    return false;
}

} // namespace

bool PhysicsEngine::convexCast(const btConvexShape& shape, const btTransform& from, Vec3 direction,
                               float maxDistance, const QueryFilter& filter, RaycastHit& hit) {
    const float norm = glm::length(direction);
    // Written so that NaN fails as well as a zero direction or a negative length.
    if (!(norm > 0.0f) || !(maxDistance >= 0.0f))
        return false;
    prepare();
    ensureAabbs();
    const Vec3 dir = direction / norm;
    float length = maxDistance;
    if (!std::isfinite(length)) {
        // Unlimited sweeps end beyond everything in the scene.
        btVector3 lo, hi;
        m_broadphase->getBroadphaseAabb(lo, hi);
        const Vec3 origin = toVec(from.getOrigin());
        // No point of the scene's box is farther from the origin than the distance to its centre
        // plus half the diagonal. With a diagonal of 10 and the centre 20 away that is 25 at most,
        // and the sweep is 31 long.
        length = glm::length(toVec(hi) - toVec(lo)) + glm::length(toVec((lo + hi) * 0.5f) - origin) + 1.0f;
    }
    // A sweep of no length still needs a direction to move in, so it gets a tiny one; the distance
    // reported is then at most 1e-6.
    if (length == 0.0f)
        length = 1e-6f;
    btTransform to = from;
    // Only the origin moves; the shape keeps its rotation throughout the sweep.
    to.setOrigin(from.getOrigin() + toBt(dir * length));
    SweepCallback callback(from.getOrigin(), to.getOrigin(), filter);
    m_dynamics->convexSweepTest(&shape, from, to, callback, 0.0f);
    if (!callback.hasHit() || callback.collider == nullptr)
        return false;
    Vec3 normal = glm::normalize(toVec(callback.m_hitNormalWorld));
    if (glm::dot(normal, dir) > 0.0f)
        normal = -normal; // the back of a mesh's triangle
    // This is how far the shape travels before it touches, not the distance to the hit point: a
    // fraction of 0.25 over 8 units gives 2.
    hit.distance = callback.m_closestHitFraction * length;
    hit.point = toVec(callback.m_hitPointWorld);
    hit.normal = normal;
    hit.collider = callback.collider;
    hit.rigidbody = bodyOf(*callback.collider);
    hit.object = &callback.collider->object();
    return true;
}

bool PhysicsEngine::convexPenetration(const btConvexShape& shape, const btTransform& pose,
                                      const QueryFilter& filter, Vec3& push) {
    prepare();
    ensureAabbs();
    // A temporary object that is never added to the world; it only carries the shape and pose
    // through the test.
    btCollisionObject query;
    query.setCollisionShape(const_cast<btConvexShape*>(&shape));
    query.setWorldTransform(pose);
    PenetrationCallback callback(query, filter);
    m_dynamics->contactTest(&query, callback);
    // Stays zero when no contact was deeper than the tolerance, in which case the result is false.
    push = callback.push;
    return callback.any;
}

} // namespace engine::detail

namespace engine {

bool PhysicsWorld::capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                               float maxDistance, const QueryFilter& filter) {
    if (!detail::acceptShape(world(), "Capsule cast", point1, point2, radius, direction, maxDistance))
        return false;
    // Bullet's capsule height runs between the centres of the two end spheres: points 2 apart with
    // a radius of 0.5 make a capsule 3 long in all.
    const btCapsuleShape shape(std::max(radius, 1e-4f), glm::length(point2 - point1));
    // Bullet centres the capsule on its own origin, so the pose sits midway between the points.
    const btTransform from(detail::capsuleRotation(point1, point2), detail::toBt((point1 + point2) * 0.5f));
    return m_engine->convexCast(shape, from, direction, maxDistance, filter, hit);
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              const QueryFilter& filter) {
    // A sphere has a single centre, so it is passed for both points of the check.
    if (!detail::acceptShape(world(), "Sphere cast", origin, origin, radius, direction, maxDistance))
        return false;
    const btSphereShape shape(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), detail::toBt(origin));
    return m_engine->convexCast(shape, from, direction, maxDistance, filter, hit);
}

bool PhysicsWorld::capsulePenetration(Vec3 point1, Vec3 point2, float radius, Vec3& push,
                                      const QueryFilter& filter) {
    // Cleared before the check, so a refused call does not leave an old push behind.
    push = Vec3{0.0f};
    // An overlap has no direction or length, so zeros that always pass stand in for them.
    if (!detail::acceptShape(world(), "Capsule overlap", point1, point2, radius, Vec3{0.0f}, 0.0f))
        return false;
    const btCapsuleShape shape(std::max(radius, 1e-4f), glm::length(point2 - point1));
    const btTransform pose(detail::capsuleRotation(point1, point2), detail::toBt((point1 + point2) * 0.5f));
    return m_engine->convexPenetration(shape, pose, filter, push);
}

} // namespace engine
