/*
 * Each fixed step reads the height and derives the speed from it, then the acceleration from that
 * speed; noise enters only in the getters, so it does not feed back into the differences.
 */
#include "sim/barometer.h"

void Barometer::awake() {
    nHeight.emplace(world().random());
    nSpeed.emplace(world().random());
    nAcc.emplace(world().random());
    height = lastHeight = transform().position().y;
    verticalSpeed = lastSpeed = verticalAcc = 0.0f;
    m_speedOf = spanDifference(height);
    m_accOf = spanDifference(0.0f);
}

void Barometer::fixedUpdate() {
    const float dt = time().deltaTime();
    height = transform().position().y;
    // Before the acceleration, which is differenced from this step's speed.
    verticalSpeed = m_speedOf.next(height, dt);
    verticalAcc = m_accOf.next(verticalSpeed, dt);
    lastHeight = height;
    lastSpeed = verticalSpeed;
}

float Barometer::getHeight() {
    return nHeight->getNoise(height);
}

float Barometer::getverticalSpeed() {
    return nSpeed->getNoise(verticalSpeed);
}

float Barometer::getverticalAcc() {
    return nAcc->getNoise(verticalAcc);
}
