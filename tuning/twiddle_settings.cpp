/*
 * Steps the shared flight time up to its cap, and resets all three settings.
 */
#include "tuning/twiddle_settings.h"

float twiddleSettings::increaseTimeLimit() {
    timelimit += step;
    if (timelimit >= maxTime)
        timelimit = maxTime;
    return timelimit;
}

void twiddleSettings::restoreDefaults() {
    timelimit = 3.0f;
    maxTime = 30.0f;
    step = 0.25f;
}
