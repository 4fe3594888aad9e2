#pragma once
// One clone of the genetic algorithm: its genes (a gain vector), their spreads, and its life
// on the circuit. The manager ranks and breeds from what a clone leaves behind when it
// reports (its geneticRecord), since the clone itself is removed right after.
#include <span>
#include <vector>

#include "platform/core/random.h"
#include "tuning/optimization_behaviour.h"

class GAmanager;

/// What the manager keeps of a clone that reported.
class geneticRecord {
public:
    std::vector<float> myVals;
    std::vector<float> valsAlphas;
    float fitness = 0.0f;
    int id = 0;
    float numberOfSonsCreated = 0.0f;

    /// numberOfSonsCreated + 1, and a child whose gene i is BLXalpha_cross(myVals[i],
    /// otherKs[i], valsAlphas[i]).
    std::vector<float> cross(std::span<const float> otherKs, engine::Random& random);
};

class geneticBehaviour : public OptimizationBehaviour {
public:
    void start() override;
    void update() override;

    /// normalizeFitness(15 * distanceMade - accumulatedDistanceFromRoutePosition / 5).
    float fitness() override;
    std::vector<float> getKeys() override { return myVals; }
    /// The genes become the first valsAlphas.size() entries of `ks`, mutated with probability
    /// 0.03, and are installed with a copy of `waypoint`.
    void setKeys(std::span<const float> ks, const engine::Template& waypoint) override;
    /// The first genes: with fixedValues, each template gene g moved by a uniform draw within
    /// |g * alpha * 2|; otherwise uniform draws in [-1, 1].
    void setInitialKs(const engine::Template& waypoint) override;
    /// The first genes from a gains file: gene i = vals[i] + a uniform draw within changes[i].
    /// `vals` and `changes` need at least as many entries as there are genes.
    void setInitialKs(const engine::Template& waypoint, std::span<const float> vals,
                      std::span<const float> changes);
    std::vector<float> cross(std::span<const float> otherKs);
    /// Each gene g becomes BLXalpha_mutation(g, alpha / 5).
    void mutate();
    /// Ends the clone: with `fullFitness` its life goes into the manager's "geneticData" table;
    /// then its circuit copy and the clone are removed.
    void die(bool fullFitness);
    /// The clone as the manager keeps it.
    geneticRecord record();

    /// lo, hi = the smaller and larger of A and B; r = uniform in [0, (hi - lo) * rangeM];
    /// a uniform draw in [max(lo - r, 0), min(hi + r, 1)].
    static float BLXalpha_cross(float A, float B, float rangeM, engine::Random& random);
    static float BLXalpha_cross(float A, float B, engine::Random& random) {
        return BLXalpha_cross(A, B, 0.3f, random);
    }
    /// r = uniform in [0, A * alpha]; a uniform draw in [max(A - r, 0), min(A + r, 1)].
    static float BLXalpha_mutation(float A, float alpha, engine::Random& random);
    static float BLXalpha_mutation(float A, engine::Random& random) {
        return BLXalpha_mutation(A, 0.5f, random);
    }
    /// Each gene of `genes` mutated with its alpha / 5.
    static void mutateGenes(std::vector<float>& genes, std::span<const float> alphas, engine::Random& random);

    /// Hide the clone's body when it starts.
    bool hidebody = false;
    /// Start from the genes set in the template rather than from random genes.
    bool fixedValues = false;
    /// The genes.
    std::vector<float> myVals;
    /// One alpha per gene; its length is the gene count.
    std::vector<float> valsAlphas;
    /// Set by the manager to end the clone's life early.
    bool fatherSayIHaveToSendMyData = false;
    float numberOfSonsCreated = 0.0f;

protected:
    GAmanager* manager() const;
};
