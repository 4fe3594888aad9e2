/*
 * Derives tilt and its rates from the world heights of the four rotors. start() creates a noise
 * source per reading and measures the spacing of the pairs; fixedUpdate then stores noise-free
 * values, and the getters add noise when called. The getters need start() to have run, since the
 * noise sources are empty before it.
 */
#include "sim/gyro.h"

#include <glm/geometric.hpp>

#include "sim/drone_movement_controller.h"
#include "sim/drone_settings.h"

namespace {
engine::Vec3 mid(const rotor& a, const rotor& b) {
    return (a.transform().position() + b.transform().position()) * 0.5f;
}
} // namespace

void Gyro::start() {
    nRoll.emplace(world().random());
    nRollSpeed.emplace(world().random());
    nRollAcc.emplace(world().random());
    nPitch.emplace(world().random());
    nPitchSpeed.emplace(world().random());
    nPitchAcc.emplace(world().random());
    // The noise sources above exist even when this fails, so the getters stay callable.
    if (!takeControllerRotors(*this, "Gyro", helixV1, helixV2, helixO1, helixO2))
        return;
    distanceBetweenHelixes = glm::length(mid(*helixV1, *helixO1) - mid(*helixV2, *helixO2));
}

void Gyro::fixedUpdate() {
    const rotor* v1 = helixV1.get();
    const rotor* v2 = helixV2.get();
    const rotor* o1 = helixO1.get();
    const rotor* o2 = helixO2.get();
    if (v1 == nullptr || v2 == nullptr || o1 == nullptr || o2 == nullptr)
        return;
    const float dt = time().deltaTime();
    const engine::Vec3 pv1 = v1->transform().position();
    const engine::Vec3 pv2 = v2->transform().position();
    const engine::Vec3 po1 = o1->transform().position();
    const engine::Vec3 po2 = o2->transform().position();

    // Rear mean height minus front: rear at 1.1 and front at 0.9 give 0.2, and with a spacing of
    // 0.5 the pitch becomes 0.4.
    const float p = (pv2.y + po2.y) * 0.5f - (pv1.y + po1.y) * 0.5f;
    pitchVel = m_pitchRate.next(p, dt);
    // Differentiates the velocity just computed, so it must follow the line above.
    pitchAcc = m_pitchVelRate.next(pitchVel, dt);
    lastPitch = p;
    lastPitchVel = pitchVel;
    pitch = p / distanceBetweenHelixes;

    const float r = (pv2.y + po1.y) * 0.5f - (pv1.y + po2.y) * 0.5f;
    rollVel = m_rollRate.next(r, dt);
    rollAcc = m_rollVelRate.next(rollVel, dt);
    lastRoll = r;
    lastRollVel = rollVel;
    // Divided by the front-to-rear spacing as well, so pitch and roll share one unit.
    roll = r / distanceBetweenHelixes;
}

float Gyro::getPitch() {
    return nPitch->getNoise(pitch);
}
float Gyro::getPitchVel() {
    return nPitchSpeed->getNoise(pitchVel);
}
float Gyro::getPitchAcc() {
    return nPitchAcc->getNoise(pitchAcc);
}
float Gyro::getRoll() {
    return nRoll->getNoise(roll);
}
float Gyro::getRollVel() {
    return nRollSpeed->getNoise(rollVel);
}
float Gyro::getRollAcc() {
    return nRollAcc->getNoise(rollAcc);
}

float Gyro::normalize(float n) const {
    return droneSettings::normalizeBetween(n, 0.0f, distanceBetweenHelixes);
}
