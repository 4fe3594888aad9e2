/*
 * Runs one drone from launch to report. Each frame passes the current route position to the shared
 * flight operations, and the three ways a flight can end, a lost drone, a kill and old age, meet
 * in die(), where only old age counts as a natural death.
 */
#include "tuning/twiddle_behaviour.h"

#include "tuning/genetic_settings.h"
#include "tuning/optimization_manager.h"
#include "tuning/twiddle_settings.h"

void twiddleBehaviour::start() {
    findDrone();
    startOperations(twiddleSettings::timelimit, hidebody, currentRoutePosition());
}

void twiddleBehaviour::update() {
    if (!findDrone()) {
        die(false);
        return;
    }
    updateOperations(currentRoutePosition());
    // A drone reports once: killed, it is not also reported for its age in the same frame.
    if (hasToBeKilled()) {
        die(false);
        return;
    }
    if (isOldDead())
        die(true);
}

float twiddleBehaviour::fitness() {
    // With distanceMade 10 and an accumulated distance of 8, the raw score is 150 - 2 = 148 before
    // it is normalized.
    return GeneticSettings::normalizeFitness(15.0f * distanceMade -
                                             accumulatedDistanceFromRoutePosition * 0.25f);
}

std::vector<float> twiddleBehaviour::getKeys() {
    world().log().error("Something is wrong. You shouldn't be here!");
    return std::vector<float>(1, 0.0f);
}

void twiddleBehaviour::setKeys(std::span<const float> ks, const engine::Template& waypointC) {
    writeKeysOnDMC(ks, waypointC);
}

void twiddleBehaviour::setInitialKs(const engine::Template&) {
    world().log().error("Something is wrong. You shouldn't be here!");
}

void twiddleBehaviour::die(bool naturalDeath) {
    // Without a manager the score is dropped, but the drone is still removed.
    if (OptimizationManager* m = father.get())
        m->setExperimentResult(fitness(), naturalDeath);
    removeDrone();
}
