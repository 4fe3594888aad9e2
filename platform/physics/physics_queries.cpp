// Ray casts and overlap queries: the broadphase tree finds the candidates, the exact tests of
// shape_geometry decide (Bullet's own triangle walk for meshes).
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/world.h"
#include "platform/physics/physics_engine.h"

namespace engine::detail {

namespace {

// Answers ray casts and sphere overlaps for the colliders in the physics world. A query first
// calls prepare() and ensureAabbs(), then gathers broadphase proxies, through walkRay for rays and
// aabbTest for spheres. forEachCandidate turns each proxy into placed shapes that pass the layer
// and trigger filters, and these are tested in their own local frame. raycast shares its best
// distance with the walk by reference, so each nearer hit shortens the search still to be done.
// Ties and overlap results are ordered by m_serial, so the answer does not depend on the shape of
// the tree.
const Proxy* proxyOf(const btCollisionObject* o) {
    return o != nullptr && o->getUserIndex() == kShapeTag ? static_cast<const Proxy*>(o->getUserPointer())
                                                          : nullptr;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Where a ray along unit `dir` leaves the box [lo, hi], or a negative value if it never meets it.
float exitDistance(Vec3 origin, Vec3 dir, Vec3 lo, Vec3 hi) {
    // The interval starts at 0, so a box wholly behind the origin is a miss. Along +x with the box
    // spanning 2 to 5, an origin at 0 returns 5 and one at 3 returns 2; from 10 the planes lie at
    // -8 and -5, tFar drops below tNear and the result is -1.
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // Dividing by a component this small would give huge values, or 0/0 for an origin on a
        // face. Such an axis only asks whether the origin lies between its two planes.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < lo[i] || origin[i] > hi[i])
                return -1.0f;
            continue;
        }
        float t1 = (lo[i] - origin[i]) / dir[i];
        float t2 = (hi[i] - origin[i]) / dir[i];
        // With a negative direction component the hi plane is crossed first, so the two are put in
        // order.
        if (t1 > t2)
            std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            return -1.0f;
    }
    return tFar;
}

// Keeps the nearest triangle hit of one mesh. With kF_None back faces count too, and Bullet turns
// the reported normal to face the start of the ray.
struct MeshRayCallback : btTriangleRaycastCallback {
    MeshRayCallback(const btVector3& from, const btVector3& to)
        : btTriangleRaycastCallback(from, to, kF_None) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        if (fraction < best) {
            best = fraction;
            bestNormal = normal;
        }
        // Bullet takes the returned fraction as its new limit, so triangles farther away are
        // dropped before they are reported.
        return fraction;
    }
    // A fraction of the segment from `from` to `to`; a value still at 1 after the walk means no
    // hit.
    btScalar best = 1.0f;
    btVector3 bestNormal{0, 0, 0};
};

// Tells whether a sphere, given in the mesh's local frame, reaches any triangle. Only the surface
// counts: a sphere inside a closed mesh that reaches none of its triangles is not touching.
struct MeshTouchCallback : btTriangleCallback {
    void processTriangle(btVector3* triangle, int, int) override {
        // processTriangle has no way to stop the walk, so once a triangle has touched, the rest
        // are skipped cheaply.
        if (touching)
            return;
        const Vec3 q =
            closestPointOnTriangle(center, toVec(triangle[0]), toVec(triangle[1]), toVec(triangle[2]));
        const Vec3 d = q - center;
        // Squares are compared to avoid a root. The bound is inclusive: at radius 2 a triangle
        // exactly 2 away gives 4 <= 4 and touches.
        touching = glm::dot(d, d) <= radius * radius;
    }
    Vec3 center{0.0f};
    float radius = 0.0f;
    bool touching = false;
};

// One collider's shape, placed in the world.
struct Placed {
    Collider* collider;
    const ColliderBackend* backend;
    btTransform pose;
};

// Visits the colliders behind one broadphase proxy that the query's filters let through.
template <class Visit>
void forEachCandidate(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggers triggers, Visit&& visit) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Proxy* p = proxyOf(object);
    if (p == nullptr)
        return;
    // One proxy stands for all the parts of a body, and each part's object can have its own layer,
    // so the mask is tested part by part.
    if (p->kind == Proxy::Kind::Body) {
        const BodyBackend& bb = *p->bodyBackend;
        for (std::size_t i = 0; i < bb.children.size(); ++i) {
            const ColliderBackend& cb = *bb.children[i];
            if ((layerBit(cb.owner->object().layer()) & mask) == 0)
                continue;
            // The same index picks the child and its part transform, so the two must stay in the
            // same order.
            visit(Placed{cb.owner, &cb, object->getWorldTransform() * bb.partTransform(static_cast<int>(i))});
        }
        return;
    }
    const ColliderBackend& cb = *p->collider;
    if (p->kind == Proxy::Kind::Trigger && triggers == QueryTriggers::Ignore)
        return;
    if ((layerBit(cb.owner->object().layer()) & mask) == 0)
        return;
    visit(Placed{cb.owner, &cb, object->getWorldTransform()});
}

// First hit of the ray (world origin, unit direction) on one placed shape within tMax.
bool rayPlaced(const Placed& s, Vec3 origin, Vec3 dir, float tMax, float& t, Vec3& normal) {
    const btMatrix3x3& basis = s.pose.getBasis();
    const btVector3 o = s.pose.invXform(toBt(origin));
    // The direction is only rotated, not moved. The transpose undoes a rotation and keeps lengths,
    // so a distance found in the local frame holds in the world as well.
    const btVector3 d = basis.transpose() * toBt(dir);
    if (s.backend->geometry.kind == ColliderShape::Mesh) {
        auto* mesh = static_cast<btBvhTriangleMeshShape*>(s.backend->shape.get());
        const btVector3 to = o + d * tMax;
        MeshRayCallback cb(o, to);
        mesh->performRaycast(&cb, o, to);
        if (cb.best >= 1.0f)
            return false;
        // The fraction is relative to the tested segment: 0.25 with a tMax of 8 gives a distance
        // of 2.
        t = cb.best * tMax;
        normal = toVec((basis * cb.bestNormal).normalized());
        return true;
    }
    Vec3 n{0.0f};
    if (!rayShape(s.backend->geometry, toVec(o), toVec(d), tMax, t, n))
        return false;
    normal = toVec(basis * toBt(n));
    return true;
}

// Where a ray (origin, per-axis inverse direction; `flat`: the axes it does not move along)
// enters a tree box within [0, limit], or false if it misses it there.
bool entersBox(const btDbvtVolume& box, const btVector3& origin, const btVector3& inverse, const bool flat[3],
               btScalar limit, btScalar& entry) {
    // A box that contains the origin is entered at 0. Since t1 starts at the limit, a box that
    // begins beyond it fails the t0 > t1 test below.
    btScalar t0 = 0.0f;
    btScalar t1 = limit;
    const btVector3& lo = box.Mins();
    const btVector3& hi = box.Maxs();
    for (int i = 0; i < 3; ++i) {
        // The caller stores 0 as the inverse of a flat axis, which would collapse the interval to
        // 0, so only the origin's position is checked here.
        if (flat[i]) {
            if (origin[i] < lo[i] || origin[i] > hi[i])
                return false;
            continue;
        }
        btScalar a = (lo[i] - origin[i]) * inverse[i];
        btScalar b = (hi[i] - origin[i]) * inverse[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    entry = t0;
    return true;
}

// The ray through both of the broadphase's trees, the nearer box of two first, calling
// `onProxy` for each leaf it meets. A box that the ray enters past `reach` (read again as the
// walk goes on: a closest-hit query shortens it at each hit) is not opened, since nothing in
// it can be nearer; the margin covers the rounding of the box and shape tests.
template <class OnProxy>
void walkRay(const btDbvtBroadphase& broadphase, Vec3 origin, Vec3 dir, float length, const float& reach,
             std::vector<std::pair<const btDbvtNode*, float>>& stack, OnProxy&& onProxy) {
    const btVector3 o = toBt(origin);
    btVector3 inverse(0.0f, 0.0f, 0.0f);
    bool flat[3];
    for (int i = 0; i < 3; ++i) {
        flat[i] = dir[i] == 0.0f;
        inverse[i] = flat[i] ? 0.0f : 1.0f / dir[i];
    }
    // The relative part of the margin grows with the distance and the fixed part serves hits close
    // to 0: a bound of 100 becomes about 100.00101. As a lambda it reads `reach` afresh at each
    // call.
    auto bound = [&] { return std::min(length, reach) * (1.0f + 1e-5f) + 1e-5f; };
    // The stack belongs to the caller, so its storage can serve many walks. `onProxy` must not
    // start another walk on the same stack, which would clear the nodes still waiting here.
    stack.clear();
    // Bullet keeps its proxies in two trees, and the root of an empty one is null.
    for (const btDbvt& tree : broadphase.m_sets)
        if (btScalar t = 0.0f;
            tree.m_root != nullptr && entersBox(tree.m_root->volume, o, inverse, flat, bound(), t))
            stack.emplace_back(tree.m_root, t);
    while (!stack.empty()) {
        const auto [node, entry] = stack.back();
        stack.pop_back();
        const btScalar limit = bound();
        // The limit may have shrunk since this node was pushed: one entered at 7 while the reach
        // was 10 is dropped after a hit at 5.
        if (entry > limit)
            continue;
        if (node->isleaf()) {
            onProxy(static_cast<const btBroadphaseProxy*>(node->data));
            continue;
        }
        btScalar t0 = 0.0f, t1 = 0.0f;
        const bool in0 = entersBox(node->childs[0]->volume, o, inverse, flat, limit, t0);
        const bool in1 = entersBox(node->childs[1]->volume, o, inverse, flat, limit, t1);
        if (in0 && in1) {
            // The nearer child is pushed last and so popped first, which finds close hits early
            // and prunes more. With entries 2 and 6, child 1 goes on the stack first and child 0
            // on top of it.
            const bool firstNearer = t0 <= t1;
            stack.emplace_back(node->childs[firstNearer ? 1 : 0], firstNearer ? t1 : t0);
            stack.emplace_back(node->childs[firstNearer ? 0 : 1], firstNearer ? t0 : t1);
        } else if (in0) {
            stack.emplace_back(node->childs[0], t0);
        } else if (in1) {
            stack.emplace_back(node->childs[1], t1);
        }
    }
}

// The ray, limited to the part inside the scene; calls `visit` for every candidate shape whose
// box it meets before `reach`. False when the ray is refused or misses the scene.
template <class Visit>
bool castThrough(const btDbvtBroadphase& broadphase, World& world, Vec3 origin, Vec3 direction,
                 float maxDistance, LayerMask mask, QueryTriggers triggers,
                 std::vector<std::pair<const btDbvtNode*, float>>& stack, Vec3& dir, float& length,
                 const float& reach, Visit&& visit) {
    // An infinite maxDistance is allowed and is cut to the scene further down; only NaN is
    // refused.
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
        world.log().error("Ray cast refused: its origin, direction or length is not a number");
        return false;
    }
    const float norm = glm::length(direction);
    // A zero direction or a negative length is a plain miss, with nothing logged.
    if (!(norm > 0.0f) || maxDistance < 0.0f)
        return false;
    dir = direction / norm;
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Rays of unlimited length end where they leave everything in the scene.
    const float exit = exitDistance(origin, dir, toVec(lo) - Vec3{1.0f}, toVec(hi) + Vec3{1.0f});
    if (exit < 0.0f)
        return false;
    // An infinite maxDistance with the exit at 40 gives a length of 40. The box was grown by 1 on
    // each side, so surfaces on the very edge of the scene stay within reach.
    length = std::min(maxDistance, exit);
    // `dir` and `length` are the caller's variables, which its `visit` reads during the walk, so
    // both must be set before this call.
    walkRay(broadphase, origin, dir, length, reach, stack,
            [&](const btBroadphaseProxy* proxy) { forEachCandidate(proxy, mask, triggers, visit); });
    // True says only that the ray was cast, not that it hit anything.
    return true;
}

} // namespace

// Finds the nearest hit, leaving out the bodies `ignore` and `ignoreOther`. `hit` is written only
// when the result is true.
bool PhysicsEngine::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                            QueryTriggers triggers, const Rigidbody* ignore, const Rigidbody* ignoreOther) {
    prepare();
    ensureAabbs();
    Vec3 dir{0.0f};
    float length = 0.0f;
    bool found = false;
    float best = std::numeric_limits<float>::max(); // the walk opens no box past it
    Vec3 bestNormal{0.0f};
    Collider* bestCollider = nullptr;
    const bool cast = castThrough(*m_broadphase, *m_world, origin, direction, maxDistance, mask, triggers,
                                  m_rayStack, dir, length, best, [&](const Placed& s) {
                                      // Without the null check, a null `ignore` would match every
                                      // collider that has no body and drop it.
                                      if (s.backend->body != nullptr &&
                                          (s.backend->body == ignore || s.backend->body == ignoreOther))
                                          return;
                                      float t = 0.0f;
                                      Vec3 n{0.0f};
                                      // Until something is found `best` holds the largest float,
                                      // so the first tests run to the ray's length and later ones
                                      // only to the best hit so far.
                                      const float reach = found ? best : length;
                                      if (!rayPlaced(s, origin, dir, reach, t, n))
                                          return;
                                      // Equal distances go to the collider registered first.
                                      if (found && t == best && s.collider->m_serial > bestCollider->m_serial)
                                          return;
                                      found = true;
                                      // The walk holds `best` by reference, so this line also
                                      // stops it from opening boxes farther away.
                                      best = t;
                                      bestNormal = n;
                                      bestCollider = s.collider;
                                  });
    if (!cast || !found)
        return false;
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.normal = bestNormal;
    hit.collider = bestCollider;
    hit.rigidbody = bodyOf(*bestCollider);
    hit.object = &bestCollider->object();
    return true;
}

// Returns one hit per shape the ray meets, nearest first. The list is empty when the ray is
// refused or meets nothing.
std::vector<RaycastHit> PhysicsEngine::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  LayerMask mask, QueryTriggers triggers) {
    prepare();
    ensureAabbs();
    std::vector<RaycastHit> hits;
    Vec3 dir{0.0f};
    float length = 0.0f;
    // A constant reach keeps hits from shortening the walk, since farther shapes are wanted too.
    const float everything = std::numeric_limits<float>::max();
    castThrough(
        *m_broadphase, *m_world, origin, direction, maxDistance, mask, triggers, m_rayStack, dir, length,
        everything, [&](const Placed& s) {
            float t = 0.0f;
            Vec3 n{0.0f};
            if (!rayPlaced(s, origin, dir, length, t, n))
                return;
            hits.push_back({origin + dir * t, n, t, s.collider, bodyOf(*s.collider), &s.collider->object()});
        });
    // The walk goes by box entry, which need not follow the order of the exact hits, so they are
    // sorted here.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->m_serial < b.collider->m_serial;
    });
    return hits;
}

std::vector<Collider*> PhysicsEngine::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) {
    std::vector<Collider*> out;
    // A radius of 0 is valid and asks what lies at a single point.
    if (!finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        m_world->log().error(
            "Sphere overlap refused: its centre or radius is not a finite number (radius must not "
            "be negative)");
        return out;
    }
    prepare();
    ensureAabbs();
    struct Candidates : btBroadphaseAabbCallback {
        std::vector<const btBroadphaseProxy*> proxies;
        bool process(const btBroadphaseProxy* proxy) override {
            proxies.push_back(proxy);
            return true;
        }
    } candidates;
    const btVector3 reach(radius, radius, radius);
    // The box is looser than the sphere: at radius 1 its corner is about 1.73 from the centre, so
    // each candidate still needs the exact test.
    m_broadphase->aabbTest(toBt(center) - reach, toBt(center) + reach, candidates);
    for (const btBroadphaseProxy* proxy : candidates.proxies)
        forEachCandidate(proxy, mask, triggers, [&](const Placed& s) {
            const Vec3 local = toVec(s.pose.invXform(toBt(center)));
            bool touching = false;
            if (s.backend->geometry.kind == ColliderShape::Mesh) {
                MeshTouchCallback cb;
                cb.center = local;
                cb.radius = radius;
                // The box is rebuilt around the local centre. A cube of this half size holds the
                // sphere whatever the rotation, so no triangle in reach is missed.
                static_cast<btConcaveShape*>(s.backend->shape.get())
                    ->processAllTriangles(&cb, toBt(local) - reach, toBt(local) + reach);
                touching = cb.touching;
            } else {
                touching = sphereTouchesShape(s.backend->geometry, local, radius);
            }
            if (touching)
                out.push_back(s.collider);
        });
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->m_serial < b->m_serial; });
    // unique removes only neighbouring duplicates, so it relies on the sort above.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace engine::detail
