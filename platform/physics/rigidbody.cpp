/*
 * Keeps a body's settings and motion in the component and mirrors them to a Bullet body while the
 * engine has a live one. Getters prefer the live body and fall back to the stored fields or the
 * transform, so calls also work while disabled. Setters check their input first, and a refused
 * value is logged and changes nothing. Forces, torques and move targets are only gathered here,
 * not handed to Bullet at the call.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/world.h"
#include "platform/physics/physics_engine.h"

namespace engine {

namespace {

bool finiteVec(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Null while the component is disabled, and also when the engine has no live body for it, so
// callers must handle null even after onEnable.
btRigidBody* live(PhysicsWorld* physics, const Rigidbody& b) {
    return physics != nullptr ? physics->engine().liveBody(b) : nullptr;
}

// 1 along the axes the constraint bits leave free (world x, y, z from `xBit` up).
Vec3 freeAxes(unsigned constraints, unsigned xBit) {
    // The y and z bits follow directly above the x bit. With xBit 2, constraints of 4 give (1, 0,
    // 1): only y is frozen.
    return {(constraints & xBit) ? 0.0f : 1.0f, (constraints & (xBit << 1)) ? 0.0f : 1.0f,
            (constraints & (xBit << 2)) ? 0.0f : 1.0f};
}

} // namespace

Rigidbody::Rigidbody() = default;

// Covers a body destroyed while still enabled. After onDisable the pointer is null, so the engine
// is not asked a second time.
Rigidbody::~Rigidbody() {
    if (m_physics != nullptr)
        m_physics->engine().removeBody(*this);
}

void Rigidbody::onEnable() {
    m_physics = &world().service<PhysicsWorld>();
    m_physics->engine().addBody(*this);
}

void Rigidbody::onDisable() {
    if (m_physics != nullptr)
        m_physics->engine().removeBody(*this);
    // From here on live() returns null, and the getters use the stored values.
    m_physics = nullptr;
}

bool Rigidbody::acceptVector(Vec3 v, const char* what) const {
    if (finiteVec(v))
        return true;
    world().log().error(std::string("Rigidbody on \"") + object().path() + "\": " + what +
                        " refused; every component must be finite");
    return false;
}

// Does nothing while disabled; the new value waits in its field.
void Rigidbody::structureChanged() {
    if (m_physics != nullptr)
        m_physics->engine().bodyChanged(*this);
}

void Rigidbody::setMass(float mass) {
    if (!std::isfinite(mass) || !(mass > 0.0f)) {
        world().log().error("Rigidbody on \"" + object().path() + "\": mass " + std::to_string(mass) +
                            " refused; it must be a positive finite number");
        return;
    }
    m_mass = mass;
    structureChanged();
}

void Rigidbody::setDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        world().log().error("Rigidbody on \"" + object().path() + "\": drag " + std::to_string(drag) +
                            " refused; it must be a finite number, not negative");
        return;
    }
    // Only stored: unlike mass, a new drag does not notify the engine.
    m_drag = drag;
}

void Rigidbody::setAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        world().log().error("Rigidbody on \"" + object().path() + "\": angular drag " + std::to_string(drag) +
                            " refused; it must be a finite number, not negative");
        return;
    }
    m_angularDrag = drag;
}

void Rigidbody::setUseGravity(bool use) {
    if (m_useGravity == use)
        return;
    m_useGravity = use;
    if (m_physics != nullptr)
        m_physics->engine().updateGravity(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic)
        return;
    m_isKinematic = kinematic;
    structureChanged();
}

Vec3 Rigidbody::velocity() const {
    if (const btRigidBody* body = live(m_physics, *this))
        return detail::toVec(body->getLinearVelocity());
    return m_velocity;
}

// A live dynamic body takes the velocity directly, with Bullet's linear factor zeroing the frozen
// axes. Without a live body, or when kinematic, it is stored with the same axes masked by
// freeAxes.
void Rigidbody::setVelocity(Vec3 velocity) {
    if (!acceptVector(velocity, "velocity"))
        return;
    btRigidBody* body = live(m_physics, *this);
    if (body == nullptr || m_isKinematic) {
        m_velocity = velocity * freeAxes(m_constraints, FreezePositionX);
        return;
    }
    body->setLinearVelocity(detail::toBt(velocity) * body->getLinearFactor());
    // A sleeping body would ignore its new velocity, so it is woken. This state also keeps Bullet
    // from putting it to sleep by itself, and the forced call is needed because the ordinary
    // setter will not leave such a state.
    body->forceActivationState(DISABLE_DEACTIVATION);
}

Vec3 Rigidbody::angularVelocity() const {
    if (const btRigidBody* body = live(m_physics, *this))
        return detail::toVec(body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
    if (!acceptVector(velocity, "angular velocity"))
        return;
    const float speed = glm::length(velocity);
    // Scales the whole vector so that the axis of rotation is kept: with a limit of 7, (0, 14, 0)
    // is halved to (0, 7, 0).
    if (speed > m_maxAngularVelocity)
        velocity *= m_maxAngularVelocity / speed;
    btRigidBody* body = live(m_physics, *this);
    if (body == nullptr || m_isKinematic) {
        m_angularVelocity = velocity * freeAxes(m_constraints, FreezeRotationX);
        return;
    }
    body->setAngularVelocity(detail::toBt(velocity) * body->getAngularFactor());
    body->forceActivationState(DISABLE_DEACTIVATION);
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    if (!std::isfinite(radiansPerSecond) || !(radiansPerSecond > 0.0f)) {
        world().log().error("Rigidbody on \"" + object().path() + "\": maximum angular velocity " +
                            std::to_string(radiansPerSecond) +
                            " refused; it must be a positive finite number");
        return;
    }
    m_maxAngularVelocity = radiansPerSecond;
}

// Reduces four modes to two sums, a force and a velocity change, using the mass at the time of the
// call. With mass 2, an acceleration of 5 adds a force of 10, and an impulse of 10 adds a velocity
// change of 5. Kinematic bodies gather nothing.
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!acceptVector(force, "force") || m_isKinematic)
        return;
    switch (mode) {
    case ForceMode::Force:
        m_force += force;
        break;
    case ForceMode::Acceleration:
        m_force += force * m_mass;
        break;
    case ForceMode::Impulse:
        m_velocityChange += force / m_mass;
        break;
    case ForceMode::VelocityChange:
        m_velocityChange += force;
        break;
    }
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!acceptVector(force, "force") || !acceptVector(worldPoint, "force position") || m_isKinematic)
        return;
    addForce(force, mode);
    // The torque is the lever arm crossed with the force: (0, 0, 10) applied 2 units along x from
    // the centre of mass gives (0, -20, 0). A force through the centre adds none.
    addTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

// Each mode has its own sum, because turning torque into angular acceleration takes the inertia
// tensor rather than a single mass, and that conversion is not made here.
void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!acceptVector(torque, "torque") || m_isKinematic)
        return;
    switch (mode) {
    case ForceMode::Force:
        m_torque += torque;
        break;
    case ForceMode::Acceleration:
        m_angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        m_angularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        m_angularVelocityChange += torque;
        break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void Rigidbody::setConstraints(unsigned constraints) {
    // One unknown bit refuses the whole value: 130 (128 + 2) is rejected although 2 alone is
    // valid.
    if ((constraints & ~static_cast<unsigned>(FreezeAll)) != 0) {
        world().log().error("Rigidbody on \"" + object().path() + "\": constraints " +
                            std::to_string(constraints) + " refused; only the freeze bits 2 to 64 exist");
        return;
    }
    m_constraints = constraints;
    // The stored velocities lose their frozen axes at once, so no old motion remains along them; a
    // body in the engine is updated separately below.
    m_velocity *= freeAxes(constraints, FreezePositionX);
    m_angularVelocity *= freeAxes(constraints, FreezeRotationX);
    if (m_physics != nullptr)
        m_physics->engine().updateConstraints(*this);
}

Vec3 Rigidbody::position() const {
    if (live(m_physics, *this) != nullptr)
        return m_physics->engine().bodyPosition(*this);
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (live(m_physics, *this) != nullptr)
        return m_physics->engine().bodyRotation(*this);
    return transform().rotation();
}

void Rigidbody::movePosition(Vec3 position) {
    if (!acceptVector(position, "move position"))
        return;
    // Only records the target. A second call before it is used replaces the first, and the flag is
    // what tells a pending target from a leftover value.
    m_movePosition = position;
    m_hasMovePosition = true;
}

void Rigidbody::moveRotation(Quat rotation) {
    const float n = glm::length(rotation);
    // Testing the length catches NaN, infinity and the zero quaternion together, and makes the
    // division below valid: (2, 0, 0, 0) is stored as (1, 0, 0, 0).
    if (!std::isfinite(n) || !(n > 0.0f)) {
        world().log().error("Rigidbody on \"" + object().path() +
                            "\": move rotation refused; it must be a finite, "
                            "non-zero quaternion");
        return;
    }
    m_moveRotation = rotation / n;
    m_hasMoveRotation = true;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (live(m_physics, *this) != nullptr)
        return m_physics->engine().bodyCenterOfMass(*this);
    // Without a live body the object's origin stands in, which agrees with centerOfMass returning
    // zero.
    return transform().position();
}

Vec3 Rigidbody::centerOfMass() const {
    if (live(m_physics, *this) != nullptr)
        return m_physics->engine().bodyLocalCenterOfMass(*this);
    return Vec3{0.0f};
}

// Adds the part due to spin: turning at (0, 2, 0), a point 3 units along x from the centre of mass
// gains (0, 0, -6).
Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::sleep() {
    btRigidBody* body = live(m_physics, *this);
    if (body == nullptr) {
        // With no live body, sleep is only remembered as a flag, and a kinematic body never gets
        // it.
        m_sleeping = !m_isKinematic;
        if (m_sleeping)
            m_velocity = m_angularVelocity = Vec3{0.0f};
        return;
    }
    if (m_isKinematic)
        return;
    // Cleared first so that the body does not resume its old motion when woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    m_sleeping = false;
    btRigidBody* body = live(m_physics, *this);
    // Acts only on a body that is really asleep; other activation states are left alone. The
    // stored flag is cleared in every case.
    if (body != nullptr && !m_isKinematic && body->getActivationState() == ISLAND_SLEEPING)
        body->forceActivationState(DISABLE_DEACTIVATION);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* body = live(m_physics, *this);
    if (body == nullptr)
        return m_sleeping;
    return !m_isKinematic && body->getActivationState() == ISLAND_SLEEPING;
}

} // namespace engine
