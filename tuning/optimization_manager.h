#pragma once
// The base of a tuner: the component that makes experiment drones and takes their results.
#include "platform/core/world.h"

class OptimizationBehaviour;

class OptimizationManager : public engine::Component {
public:
    /// An experiment drone's score when it ends; `naturalDeath` is false for a drone killed for
    /// leaving its route or falling.
    virtual void setExperimentResult(float fitness, bool naturalDeath) = 0;
    /// Enables the drone's behaviour component.
    void activeDrone(OptimizationBehaviour& opt);
};
