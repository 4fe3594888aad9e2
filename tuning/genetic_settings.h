#pragma once
// Class-wide values of the genetic algorithm: the life time of each new clone and its cap,
// and the scale of the fitness.
#include <cstdint>

class GeneticSettings {
public:
    /// Seconds of life given to each new clone; the time schedule lengthens it.
    inline static float timelimit = 20.0f;
    /// The cap of timelimit, seconds.
    inline static float maxTime = 240.0f;

    /// Whether a clone's life goes into the "geneticData" table: the id, as a float, modulo
    /// 1 is 0, which holds for every clone.
    static bool hasToBeSaved(std::int32_t id);
    /// (f + 5000) / 10000.
    static float normalizeFitness(float f);
    /// Back to the initial values (a new run in the same process).
    static void restoreDefaults();
};
