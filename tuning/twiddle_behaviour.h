#pragma once
// One drone of a twiddle experiment: it flies the manager's current gains on one circuit and
// reports its score when it is killed or its time is up.
#include "tuning/optimization_behaviour.h"

class twiddleBehaviour : public OptimizationBehaviour {
public:
    void start() override;
    void update() override;

    /// normalizeFitness(15 * distanceMade - accumulatedDistanceFromRoutePosition * 0.25).
    float fitness() override;
    /// Not part of twiddle: logs and returns a one-element vector.
    std::vector<float> getKeys() override;
    /// Installs `ks` with a copy of `waypointC`.
    void setKeys(std::span<const float> ks, const engine::Template& waypointC) override;
    /// Not part of twiddle: only logs.
    void setInitialKs(const engine::Template& waypoint) override;
    /// Reports the score to the manager, then removes the circuit copy and the drone.
    void die(bool naturalDeath);

    /// Hide the drone's body when it starts.
    bool hidebody = false;
};
