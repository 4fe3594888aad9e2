#include "sim/noise_adder.h"

#include <cmath>

#include "platform/core/random.h"
#include "sim/drone_settings.h"

noiseAdder::noiseAdder(engine::Random& random) : m_random(&random) {}

float noiseAdder::getNoise(float val) {
    if (filled < maxNr) {
        ++filled;
    } else {
        m_sum -= m_window[static_cast<std::size_t>(m_next)];
    }
    m_window[static_cast<std::size_t>(m_next)] = val;
    m_sum += val;
    if (++m_next == maxNr)
        m_next = 0;
    // A non-finite reading poisons a running sum for good; walking the window keeps it out
    // of the mean as soon as it has left the window.
    if (m_next == 0 || !std::isfinite(m_sum)) {
        double exact = 0.0;
        for (int k = 0; k < filled; ++k)
            exact += m_window[static_cast<std::size_t>(k)];
        m_sum = exact;
    }
    const float mean = static_cast<float>(m_sum / filled);
    const float d = val - mean;
    sigma = droneSettings::keepOnRange(d * d, 0.0f, 2.0f);
    return val + sigma * gaussianFloatBetween1_1() * 0.1f;
}

float noiseAdder::gaussianFloatBetween1_1() {
    return mapToHalfRange(gaussianFloat());
}

float noiseAdder::mapToHalfRange(float g) {
    if (g < -3.0f || g > 3.0f)
        g = 0.0f;
    return droneSettings::normalizeBetween(g, -3.0f, 3.0f) - 0.5f;
}

float noiseAdder::gaussianFloat() {
    float u = 0.0f;
    float s = 0.0f;
    // s == 0 (both draws exactly 0.5) would take the log of 0; the standard method rejects
    // it together with the points outside the unit circle.
    do {
        u = 2.0f * m_random->value() - 1.0f;
        const float v = 2.0f * m_random->value() - 1.0f;
        s = u * u + v * v;
    } while (s >= 1.0f || s == 0.0f);
    return u * std::sqrt(-2.0f * std::log(s) / s);
}

engine::Vec3 noiseAddVector3::getNoise(engine::Vec3 val) {
    const float x = xN.getNoise(val.x);
    const float y = yN.getNoise(val.y);
    const float z = zN.getNoise(val.z);
    return {x, y, z};
}
