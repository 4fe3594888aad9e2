/*
 * Holds the collision shapes' settings and keeps the physics engine informed of them. Enabling a
 * collider registers it with the engine and disabling removes it; in between, m_physics is set,
 * and that pointer decides whether a change is passed on. Setters follow one pattern: check the
 * value, store it, then call shapeChanged. A refused value is logged and leaves the collider as it
 * was.
 */
#include "platform/physics/collider.h"

#include <cmath>
#include <string>

#include "platform/core/world.h"
#include "platform/physics/physics_engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_geometry.h"

namespace engine {

bool Bounds::contains(Vec3 p) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    // The faces belong to the box, so a point exactly on the boundary is inside.
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& other) const {
    const Vec3 d = glm::abs(center - other.center);
    const Vec3 reach = extents + other.extents;
    // Boxes overlap when on each axis their centres are no further apart than their half sizes
    // added. Centres 3 apart with extents 1 and 2 just touch, and that counts.
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Collider::Collider(ColliderShape shape) : m_shape(shape) {}

Collider::~Collider() {
    // Still set only if onDisable has not run since the last enable; the engine must not keep a
    // collider that is being destroyed.
    if (m_physics != nullptr)
        m_physics->engine().removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    // An unchanged value returns early, which spares the engine a needless update.
    if (m_isTrigger == trigger)
        return;
    m_isTrigger = trigger;
    shapeChanged();
}

// Tries the collider's own object first, then the other colliders of the same body, so a tag on
// one part of a compound body counts for all its parts.
bool bodyHasTag(const Collider& collider, std::string_view tag) {
    if (collider.object().compareTag(tag))
        return true;
    Rigidbody* body = collider.attachedRigidbody();
    if (body == nullptr)
        return false;
    for (const Collider* c : body->object().getComponentsInChildren<Collider>(true))
        if (c->object().compareTag(tag) && c->attachedRigidbody() == body)
            return true;
    return false;
}

// Walks from the collider's own object towards the root and takes the nearest body that is active
// and enabled. A disabled body is passed over, so the collider may belong to one further up; null
// means there is none.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Object* o = &object(); o != nullptr; o = o->parentObject())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb != nullptr && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    return detail::colliderBounds(*this);
}

void Collider::onEnable() {
    m_physics = &world().service<PhysicsWorld>();
    m_physics->engine().addCollider(*this);
}

void Collider::onDisable() {
    if (m_physics != nullptr)
        m_physics->engine().removeCollider(*this);
    // Cleared so that later setters, and the destructor, no longer call the engine.
    m_physics = nullptr;
}

void Collider::shapeChanged() {
    // On a disabled collider the new value is only stored; the engine hears of the collider again
    // when onEnable adds it.
    if (m_physics != nullptr)
        m_physics->engine().colliderChanged(*this);
}

bool Collider::acceptLength(float value, const char* what) const {
    // Zero is accepted; NaN and infinity are refused by the first test.
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    world().log().error(std::string("Collider on \"") + object().path() + "\": " + what + " " +
                        std::to_string(value) + " refused; it must be a finite number, not negative");
    return false;
}

bool Collider::acceptCenter(Vec3 value) const {
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z))
        return true;
    world().log().error("Collider on \"" + object().path() + "\": centre refused; it must be finite");
    return false;
}

void BoxCollider::setCenter(Vec3 center) {
    if (!acceptCenter(center))
        return;
    m_center = center;
    shapeChanged();
}

void BoxCollider::setSize(Vec3 size) {
    // All three are checked before anything is stored, so a bad z does not leave a half-changed
    // size. The log names the first bad one only.
    if (!acceptLength(size.x, "size x") || !acceptLength(size.y, "size y") || !acceptLength(size.z, "size z"))
        return;
    m_size = size;
    shapeChanged();
}

void SphereCollider::setCenter(Vec3 center) {
    if (!acceptCenter(center))
        return;
    m_center = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    if (!acceptLength(radius, "radius"))
        return;
    m_radius = radius;
    shapeChanged();
}

void CapsuleCollider::setCenter(Vec3 center) {
    if (!acceptCenter(center))
        return;
    m_center = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    if (!acceptLength(radius, "radius"))
        return;
    m_radius = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!acceptLength(height, "height"))
        return;
    m_height = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    if (direction < 0 || direction > 2) {
        world().log().error("CapsuleCollider on \"" + object().path() + "\": direction " +
                            std::to_string(direction) + " refused; it must be 0 (x), 1 (y) or 2 (z)");
        return;
    }
    m_direction = direction;
    shapeChanged();
}

// All checks come before the two moves, so a refused mesh leaves the previous one whole. Two empty
// lists pass each check and replace the mesh with an empty one.
bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    auto refuse = [&](const std::string& why) {
        world().log().error("MeshCollider on \"" + object().path() + "\": mesh refused, " + why +
                            "; the previous mesh stays");
        return false;
    };
    if (indices.size() % 3 != 0)
        return refuse(std::to_string(indices.size()) + " indices is not a whole number of triangles");
    // With 4 vertices the valid indices are 0 to 3; the first one outside ends the check and is
    // named in the log.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size())
            return refuse("index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                          ") names no vertex of " + std::to_string(vertices.size()));
    // Covers vertices that no triangle uses as well.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
            return refuse("vertex " + std::to_string(i) + " is not finite");
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    shapeChanged();
    return true;
}

} // namespace engine
