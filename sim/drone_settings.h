#pragma once
// The flight controller's built-in loop constants and the clamps that the sensors, the
// controller and the gain tuners share.
#include <cmath>

#include "platform/core/math.h"

class droneSettings {
public:
    /// Loop constants used by a drone whose gains did not come from a gain vector. Writable so
    /// that a scene or a tool may change the defaults for every drone at once.
    inline static float constVerticalIdealVelocity = 0.385772f;
    inline static float constVerticalIdealAcceler = 0.6716582f;
    inline static float constAxisIdealVelocity = 0.482393f;
    inline static float constAxisIdealAcceler = 0.9510251f;
    inline static float constYawIdealVelocity = 0.5534329f;
    inline static float constHorizontalIdealVelocity = 0.9380789f;
    inline static float constHorizontalIdealAcceler = 0.9398623f;

    // Defined here: the sensors and loops call these dozens of times per physics step.

    /// uBound above it, lBound below it, else num (a NaN passes through).
    static float keepOnRange(float num, float lBound, float uBound) {
        if (num > uBound)
            return uBound;
        if (num < lBound)
            return lBound;
        return num;
    }
    /// keepOnRange(num, -bound, bound).
    static float keepOnAbsRange(float num, float bound) {
        if (num > bound)
            return bound;
        if (num < -bound)
            return -bound;
        return num;
    }
    /// (n - lbound) / (ubound - lbound), unclamped; equal bounds divide by zero.
    static float normalizeBetween(float n, float lbound, float ubound) {
        return (n - lbound) / (ubound - lbound);
    }
    /// lBound <= num <= uBound.
    static bool isInsideRange(float num, float lBound, float uBound) {
        return lBound <= num && num <= uBound;
    }
    /// num when |num| > bound (strictly), else 0.
    static float setZeroIflessThan(float num, float bound) { return std::abs(num) > bound ? num : 0.0f; }
    /// The scalar rule on each component.
    static engine::Vec3 setZeroIflessThan(engine::Vec3 v, float bound) {
        return {setZeroIflessThan(v.x, bound), setZeroIflessThan(v.y, bound), setZeroIflessThan(v.z, bound)};
    }
};
