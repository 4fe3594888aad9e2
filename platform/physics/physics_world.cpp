/*
 * Puts a checked front on a privately owned engine that holds the simulation. Steps, queries and
 * counts pass straight through; gravity and layer pairs are validated first, so a refused value is
 * logged and leaves the engine as it was. The fixed step advances the engine, while the frame
 * update only shows bodies at the fraction of a step reached so far.
 */
#include "platform/physics/physics_world.h"

#include <string>

#include "platform/core/world.h"
#include "platform/physics/physics_engine.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world)
    : Service(world), m_engine(std::make_unique<detail::PhysicsEngine>(world)) {}

// Defaulted here, where PhysicsEngine is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float step) {
    m_engine->step(step);
}

void PhysicsWorld::frameUpdate() {
    m_engine->showBodies(world().time().fixedStepFraction());
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    return m_engine->raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           const QueryFilter& filter) {
    return m_engine->raycast(origin, direction, hit, maxDistance, filter.mask, filter.triggers,
                             filter.ignoreBody);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    return m_engine->raycastAll(origin, direction, maxDistance, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    return m_engine->overlapSphere(center, radius, mask, triggers);
}

Vec3 PhysicsWorld::gravity() const {
    return m_engine->gravity();
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    // One NaN or infinite component refuses the whole vector, and the previous gravity stays in
    // force.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        world().log().error("Gravity refused: it must be finite");
        return;
    }
    m_engine->setGravity(gravity);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        world().log().error("Layer collision between " + std::to_string(a) + " and " + std::to_string(b) +
                            " not changed: layers are 0 to 31");
        return;
    }
    m_engine->ignoreLayerCollision(a, b, ignore);
}

bool PhysicsWorld::layerCollisionIgnored(int a, int b) const {
    // Out-of-range layers answer false without a log entry, unlike the setter.
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    // The engine answers whether the layers collide, the opposite question, hence the negation.
    return !m_engine->layersCollide(a, b);
}

void PhysicsWorld::syncTransforms() {
    m_engine->syncTransforms();
}

int PhysicsWorld::colliderCount() const {
    return m_engine->colliderCount();
}

int PhysicsWorld::rigidbodyCount() const {
    return m_engine->bodyCount();
}

} // namespace engine
