#include "tuning/gain_vector.h"

#include "sim/drone_movement_controller.h"
#include "sim/drone_settings.h"

namespace gainVector {

std::vector<float> defaults() {
    // The controller installs these loops itself when no gain source is enabled; a test flies
    // both ways and compares the flights step by step.
    return {0.7635331f,
            0.001476288f,
            0.0001088255f,
            0.1f,
            0.2242663f,
            6.129676e-5f,
            0.007565225f,
            0.5f,
            0.07649516f,
            2.469936e-5f,
            0.002099928f,
            0.2f,
            0.05998019f,
            5.116195e-5f,
            0.002372454f,
            0.3f,
            droneSettings::constVerticalIdealVelocity,
            droneSettings::constVerticalIdealAcceler,
            droneSettings::constAxisIdealVelocity,
            droneSettings::constAxisIdealAcceler,
            droneSettings::constYawIdealVelocity,
            0.0f,
            droneSettings::constHorizontalIdealVelocity,
            droneSettings::constHorizontalIdealAcceler};
}

Controllers controllersOf(std::span<const float> v) {
    // Built in the order y, z, x, yaw, roll, pitch: each PID takes the next instance number.
    PID y(v[0], v[1], v[2], v[3]);
    PID z(v[4], v[5], v[6], v[7]);
    PID x(v[4], v[5], v[6], v[7]);
    PID yaw(v[8], v[9], v[10], v[11]);
    PID roll(v[12], v[13], v[14], v[15]);
    PID pitch(v[12], v[13], v[14], v[15]);
    return {y, z, x, pitch, roll, yaw};
}

bool install(droneMovementController& dmc, std::span<const float> v, std::string* error,
             std::optional<Controllers>* installed) {
    if (v.size() < count) {
        if (error != nullptr)
            *error = "a gain vector needs " + std::to_string(count) + " values, this one has " +
                     std::to_string(v.size());
        return false;
    }
    const Controllers c = controllersOf(v);
    dmc.setKs(c.y, c.z, c.x, c.pitch, c.roll, c.yaw);
    dmc.setConsts(v[16], v[17], v[18], v[19], v[20], v[22], v[23]);
    if (installed != nullptr)
        *installed = c;
    return true;
}

} // namespace gainVector
