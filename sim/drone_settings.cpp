/*
 * Clamps, a range test, a linear rescale and a dead band, none of which keeps state. The clamps
 * let a NaN through because both of their comparisons fail.
 */
#include "sim/drone_settings.h"

#include <cmath>

float droneSettings::keepOnRange(float num, float lBound, float uBound) {
    if (num > uBound)
        return uBound;
    if (num < lBound)
        return lBound;
    return num;
}

float droneSettings::keepOnAbsRange(float num, float bound) {
    if (num > bound)
        return bound;
    if (num < -bound)
        return -bound;
    return num;
}

float droneSettings::normalizeBetween(float n, float lbound, float ubound) {
    return (n - lbound) / (ubound - lbound);
}

bool droneSettings::isInsideRange(float num, float lBound, float uBound) {
    return lBound <= num && num <= uBound;
}

// A value exactly at the bound gives 0, and so does a NaN, whose comparison is false; with bound
// 0.1, -0.3 comes back unchanged.
float droneSettings::setZeroIflessThan(float num, float bound) {
    return std::abs(num) > bound ? num : 0.0f;
}

engine::Vec3 droneSettings::setZeroIflessThan(engine::Vec3 v, float bound) {
    return {setZeroIflessThan(v.x, bound), setZeroIflessThan(v.y, bound), setZeroIflessThan(v.z, bound)};
}
