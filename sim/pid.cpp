/*
 * Gathers step times until they exceed SampleTime, then updates the error sums and the output
 * together; other calls leave the errors untouched.
 */
#include "sim/pid.h"

#include <cassert>
#include <cmath>

PID::PID(float kP_, float kI_, float kD_, float kU_) : myId(id++), kP(kP_), kI(kI_), kD(kD_), kU(kU_) {}

float PID::getU(float Err, float deltaTime) {
    return getU(Err, deltaTime, trashBuffer);
}

float PID::getU(float Err, float deltaTime, std::span<float> values) {
    assert(values.size() >= 4 && "the term breakdown needs four entries");
    const float T = SampleTime;
    const float acc = accDTime + deltaTime;
    // One call takes at most one sample: a 0.2 s step leaves 0.15 s for later calls.
    if (acc <= T) {
        accDTime = acc;
        return lastU;
    }
    // The remainder carries over: at 0.02 s steps two samples fall in every five calls.
    accDTime = acc - T;
    totErr += Err;
    absError += std::abs(Err);
    const float prev = lastErr;
    lastErr = Err;
    values[0] = kP * Err;
    values[1] = kI * totErr;
    values[2] = kD * (Err - prev);
    // At T = 0.05 the error change is weighted by 20 * kD.
    const float u = kU * (kP * Err + (kD / T) * (Err - prev) + (T * kI) * totErr);
    values[3] = u * kU;
    lastU = u;
    return u;
}
