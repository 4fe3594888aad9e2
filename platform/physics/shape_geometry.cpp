/*
 * Measures box, sphere and capsule colliders in world units and answers ray, contact and bounds
 * queries on them in closed form. measureShape turns a collider and its scale into a
 * ShapeGeometry, whose kind then picks the test in rayShape and sphereTouchesShape. Those two work
 * in the shape's own frame with its centre at the origin, so the caller brings the ray or sphere
 * there first, allowing for the offset from shapeCenter. Meshes come out as an empty shape or a
 * miss; colliderBounds goes through their vertices instead. No state is kept between calls.
 */
#include "platform/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/object.h"

namespace engine::detail {

namespace {

constexpr float kFourThirdsPi = 4.0f / 3.0f * kPi;

Vec3 absVec(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vec3 axisVector(int axis) {
    Vec3 e{0.0f};
    e[axis] = 1.0f;
    return e;
}

} // namespace

// The static casts here and in measureShape rely on shape() naming the collider's concrete class.
Vec3 shapeCenter(const Collider& collider) {
    switch (collider.shape()) {
    case ColliderShape::Box:
        return static_cast<const BoxCollider&>(collider).center();
    case ColliderShape::Sphere:
        return static_cast<const SphereCollider&>(collider).center();
    case ColliderShape::Capsule:
        return static_cast<const CapsuleCollider&>(collider).center();
    case ColliderShape::Mesh:
        break;
    }
    return Vec3{0.0f};
}

ShapeGeometry measureShape(const Collider& collider, Vec3 lossyScale) {
    // A mirrored object has negative scale; the absolute value keeps sizes and volumes positive.
    const Vec3 s = absVec(lossyScale);
    ShapeGeometry g;
    g.kind = collider.shape();
    switch (collider.shape()) {
    case ColliderShape::Box: {
        // size() is the full edge length. Size (2, 4, 6) at scale 1 gives half extents (1, 2, 3),
        // volume 48 and unit inertia (13, 10, 5) / 3.
        const Vec3 h = static_cast<const BoxCollider&>(collider).size() * s * 0.5f;
        g.halfExtents = h;
        g.volume = 8.0f * h.x * h.y * h.z;
        g.unitInertia = Vec3{h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y} / 3.0f;
        break;
    }
    case ColliderShape::Sphere: {
        // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at
        // scale (1, 2, 3) becomes 1.5.
        const float r = static_cast<const SphereCollider&>(collider).radius() * std::max({s.x, s.y, s.z});
        g.radius = r;
        g.volume = kFourThirdsPi * r * r * r;
        g.unitInertia = Vec3{0.4f * r * r};
        break;
    }
    case ColliderShape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(collider);
        const int d = cap.direction();
        // The two axes across the capsule, by cyclic step: direction 1 (y) gives 2 and 0. The
        // larger of their scales sizes the radius.
        const int o1 = (d + 1) % 3;
        const int o2 = (d + 2) % 3;
        const float r = cap.radius() * std::max(s[o1], s[o2]);
        // height() includes both caps, so height 2 with radius 0.5 leaves a half length of 0.5. A
        // height below the diameter clamps to 0 and the capsule becomes a sphere.
        const float a = std::max(0.0f, 0.5f * cap.height() * s[d] - r);
        g.radius = r;
        g.halfLength = a;
        g.axis = d;
        const float cylinder = kPi * r * r * 2.0f * a;
        const float caps = kFourThirdsPi * r * r * r;
        g.volume = cylinder + caps;
        // An empty capsule keeps zero inertia, since the mass shares below divide by the volume.
        if (g.volume > 0.0f) {
            // A cylinder and two hemispheres, each hemisphere's centre of mass 3r/8 from its
            // flat face.
            const float mc = cylinder / g.volume;
            const float mh = caps / g.volume;
            const float along = mc * r * r * 0.5f + mh * 0.4f * r * r;
            const float h = 2.0f * a;
            const float off = a + 0.375f * r;
            // Parallel axis theorem: 83/320 r² is a hemisphere's inertia about its own centre of
            // mass, and off² moves it to the capsule's centre. With a = 0 this gives 83/320 + 9/64
            // = 0.4, the value of a full sphere.
            const float across =
                mc * (r * r * 0.25f + h * h / 12.0f) + mh * (83.0f / 320.0f * r * r + off * off);
            g.unitInertia = Vec3{across};
            g.unitInertia[d] = along;
        }
        break;
    }
    case ColliderShape::Mesh:
        break;
    }
    return g;
}

// Slab test: the ray is inside the box where its intervals between the three pairs of faces
// overlap. Half extents 1, origin (-3, 0, 0) and direction +x give the interval 2 to 4, so t = 2
// and the normal is -x.
bool rayBox(Vec3 half, Vec3 origin, Vec3 dir, float tMax, float& t, Vec3& normal) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = tMax;
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces stays between them or outside them for its whole
        // length, so the origin decides and the division is avoided.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (std::fabs(origin[i]) > half[i])
                return false;
            continue;
        }
        const float inv = 1.0f / dir[i];
        float t1 = (-half[i] - origin[i]) * inv;
        float t2 = (half[i] - origin[i]) * inv;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        // tFar began at tMax, so an entry beyond the ray's length also ends as an empty interval.
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            return false;
    }
    // A negative entry also covers a box wholly behind the origin. nearAxis stays -1 when no
    // component of the direction was large enough to use.
    if (nearAxis < 0 || tNear < 0.0f)
        return false; // starts inside
    t = tNear;
    normal = Vec3{0.0f};
    normal[nearAxis] = dir[nearAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Solves t² + 2bt + c = 0, which needs a unit dir, and takes the smaller root. Radius 1 seen from
// (-3, 0, 0) along +x has b = -3, c = 8, disc = 1 and hits at 2. On a miss t and normal are left
// alone.
bool raySphere(float radius, Vec3 origin, Vec3 dir, float tMax, float& t, Vec3& normal) {
    const float b = glm::dot(origin, dir);
    const float c = glm::dot(origin, origin) - radius * radius;
    if (c < 0.0f || b > 0.0f)
        return false; // inside, or pointing away
    const float disc = b * b - c;
    if (disc < 0.0f)
        return false;
    const float hit = -b - std::sqrt(disc);
    if (hit > tMax)
        return false;
    t = std::max(0.0f, hit);
    const Vec3 p = origin + dir * t;
    // A sphere of radius 0 has no surface direction to divide out, so the normal faces back along
    // the ray.
    normal = radius > 0.0f ? p / radius : -dir;
    return true;
}

// Takes the nearest of up to three hits, on the straight part and the two cap spheres, with best
// shrinking as they are found.
bool rayCapsule(float radius, float halfLength, int axis, Vec3 origin, Vec3 dir, float tMax, float& t,
                Vec3& normal) {
    const Vec3 e = axisVector(axis);
    const float oy = origin[axis];
    const Vec3 closest = e * std::clamp(oy, -halfLength, halfLength);
    const Vec3 fromAxis = origin - closest;
    if (glm::dot(fromAxis, fromAxis) < radius * radius)
        return false; // starts inside
    bool found = false;
    float best = tMax;
    // The straight part: an infinite cylinder, kept where the hit lies between the caps.
    const Vec3 o = origin - e * oy;
    // Dropping the parts along the axis leaves a circle test in the plane across it. d is then no
    // longer of unit length, so qa stays in the quadratic.
    const Vec3 d = dir - e * dir[axis];
    const float qa = glm::dot(d, d);
    if (qa > 1e-12f) {
        const float qb = glm::dot(o, d);
        const float qc = glm::dot(o, o) - radius * radius;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            const float hit = (-qb - std::sqrt(disc)) / qa;
            // The root is negative when the origin lies within the infinite cylinder but past a
            // cap; the cap spheres then decide.
            if (hit >= 0.0f && hit <= best) {
                const Vec3 p = origin + dir * hit;
                if (std::fabs(p[axis]) <= halfLength) {
                    best = hit;
                    normal = radius > 0.0f ? (p - e * p[axis]) / radius : -dir;
                    found = true;
                }
            }
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 c = e * (side * halfLength);
        float hit = 0.0f;
        Vec3 n{0.0f};
        // The inner half of a cap sphere lies inside the capsule, so the nearest hit is on the
        // outer surface.
        if (raySphere(radius, origin - c, dir, best, hit, n) && hit <= best) {
            best = hit;
            normal = n;
            found = true;
        }
    }
    if (found)
        t = best;
    return found;
}

bool rayShape(const ShapeGeometry& g, Vec3 origin, Vec3 dir, float tMax, float& t, Vec3& normal) {
    switch (g.kind) {
    case ColliderShape::Box:
        return rayBox(g.halfExtents, origin, dir, tMax, t, normal);
    case ColliderShape::Sphere:
        return raySphere(g.radius, origin, dir, tMax, t, normal);
    case ColliderShape::Capsule:
        return rayCapsule(g.radius, g.halfLength, g.axis, origin, dir, tMax, t, normal);
    case ColliderShape::Mesh:
        break;
    }
    return false;
}

// Compares the squared distance from the shape's nearest point with the squared reach, so exact
// contact counts as touching. A box of half extents 1 and a sphere of radius 2 at (3, 0, 0) give 4
// <= 4.
bool sphereTouchesShape(const ShapeGeometry& g, Vec3 center, float radius) {
    switch (g.kind) {
    case ColliderShape::Box: {
        const Vec3 q = glm::clamp(center, -g.halfExtents, g.halfExtents);
        const Vec3 v = center - q;
        return glm::dot(v, v) <= radius * radius;
    }
    case ColliderShape::Sphere: {
        const float reach = radius + g.radius;
        return glm::dot(center, center) <= reach * reach;
    }
    case ColliderShape::Capsule: {
        const Vec3 e = axisVector(g.axis);
        const Vec3 v = center - e * std::clamp(center[g.axis], -g.halfLength, g.halfLength);
        const float reach = radius + g.radius;
        return glm::dot(v, v) <= reach * reach;
    }
    case ColliderShape::Mesh:
        break;
    }
    return false;
}

Vec3 closestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    // Voronoi regions of the triangle, vertices first, then edges, then the face.
    const Vec3 ab = b - a;
    const Vec3 ac = c - a;
    const Vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    // vc, vb and va are the unscaled weights of c, b and a. One that is not positive puts p beyond
    // the opposite edge, where the result is p's projection on that edge.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = va + vb + vc;
    if (denom == 0.0f)
        return a; // degenerate triangle
    // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and p = (0.25, 0.25, 1), va = 0.5 and vb =
    // vc = 0.25, giving (0.25, 0.25, 0).
    const float v = vb / denom;
    const float w = vc / denom;
    return a + ab * v + ac * w;
}

Bounds colliderBounds(const Collider& collider) {
    const Transform& t = collider.transform();
    if (collider.shape() == ColliderShape::Mesh) {
        const auto& mesh = static_cast<const MeshCollider&>(collider);
        // Without vertices lo and hi would keep their inverted start values, so the result is a
        // point at the object's position.
        if (mesh.vertices().empty())
            return Bounds{t.position(), Vec3{0.0f}};
        Vec3 lo{std::numeric_limits<float>::max()};
        Vec3 hi{std::numeric_limits<float>::lowest()};
        for (const Vec3& v : mesh.vertices()) {
            const Vec3 w = t.transformPoint(v);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    // The scale is already in g's sizes, so just the rotation is applied to them below.
    const ShapeGeometry g = measureShape(collider, t.lossyScale());
    const Vec3 center = t.transformPoint(shapeCenter(collider));
    const glm::mat3 r = glm::mat3_cast(t.rotation());
    Vec3 extents{0.0f};
    switch (g.kind) {
    case ColliderShape::Box:
        // Half extents of a turned box are the absolute rotation matrix times its own; glm indexes
        // the column first. A box of half extents 1 turned 45 degrees about z reaches about 1.414
        // in x and y, and 1 in z.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                extents[row] += std::fabs(r[col][row]) * g.halfExtents[col];
        break;
    case ColliderShape::Sphere:
        extents = Vec3{g.radius};
        break;
    case ColliderShape::Capsule:
        // The box around the two cap centres, grown by the radius in all directions.
        extents = absVec(r[g.axis]) * g.halfLength + Vec3{g.radius};
        break;
    case ColliderShape::Mesh:
        break;
    }
    return Bounds{center, extents};
}

} // namespace engine::detail
