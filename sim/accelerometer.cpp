/*
 * Each fixed step takes the rigid body's velocity into the body's frame, turns it by 45 degrees
 * and differences it against the step before; the getters add noise to these stored results as
 * they are read, through sources that awake creates, so awake must come first.
 */
#include "sim/accelerometer.h"

#include "platform/physics/rigidbody.h"
#include "sim/drone_settings.h"

void Accelerometer::awake() {
    noiseVel.emplace(world().random());
    noiseAcc.emplace(world().random());
    m_body = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
    if (!m_body) {
        world().log().error("Accelerometer on \"" + object().path() + "\" needs a rigid body on its object");
        setEnabled(false);
    }
}

void Accelerometer::fixedUpdate() {
    engine::Rigidbody* rb = m_body.get();
    if (rb == nullptr)
        return;
    const engine::Transform& t = transform();
    const engine::Vec3 velocity = rb->velocity();
    engine::Vec3 v = t.inverseTransformDirection(velocity);
    v = engine::quatAngleAxis(45.0f, t.up()) * v;
    LocalLinearVelocity = droneSettings::setZeroIflessThan(v, 0.0001f);
    const float dt = time().deltaTime();
    LocalLinearAcceleration =
        droneSettings::setZeroIflessThan((LocalLinearVelocity - lastVelocity) / dt, 0.0001f);
    // Saved only after the difference is taken, or the acceleration would be zero: from 1.0 to 1.1
    // in 0.02 s gives 5.
    lastVelocity = LocalLinearVelocity;
    LV = droneSettings::setZeroIflessThan(velocity, 0.0001f);
}

engine::Vec3 Accelerometer::getLocalLinearVelocity() {
    return noiseVel->getNoise(LocalLinearVelocity);
}

engine::Vec3 Accelerometer::getLinearAcceleration() {
    return noiseAcc->getNoise(LocalLinearAcceleration);
}
