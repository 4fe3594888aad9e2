/*
 * Maps raw fitness to a common scale, decides which lives are tabled, and resets the time values
 * all clones share.
 */
#include "tuning/genetic_settings.h"

#include <cmath>

#include "sim/drone_settings.h"

bool GeneticSettings::hasToBeSaved(std::int32_t id) {
    return std::fmod(static_cast<float>(id), 1.0f) == 0.0f;
}

float GeneticSettings::normalizeFitness(float f) {
    return droneSettings::normalizeBetween(f, -5000.0f, 5000.0f);
}

void GeneticSettings::restoreDefaults() {
    timelimit = 20.0f;
    maxTime = 240.0f;
}
