/*
 * Carries a clone through its life and does the gene arithmetic: first draws, blend crossover and
 * mutation. First or bred genes end in writeKeysOnDMC, which installs them together with a circuit
 * copy. After that each frame ages and scores the clone until it strays, falls or lives out its
 * time. A clone that lives out its time hands its record to the manager before it is removed.
 */
#include "tuning/genetic_behaviour.h"

#include <algorithm>
#include <cmath>

#include "tuning/ga_manager.h"
#include "tuning/genetic_settings.h"

std::vector<float> geneticRecord::cross(std::span<const float> otherKs, engine::Random& random) {
    numberOfSonsCreated += 1.0f;
    // The shortest of the three vectors sets the child's length, so a short parent gives a short
    // child instead of a read past the end.
    const std::size_t n = std::min({myVals.size(), valsAlphas.size(), otherKs.size()});
    std::vector<float> child(n);
    for (std::size_t i = 0; i < n; ++i)
        child[i] = geneticBehaviour::BLXalpha_cross(myVals[i], otherKs[i], valsAlphas[i], random);
    return child;
}

float geneticBehaviour::BLXalpha_cross(float A, float B, float rangeM, engine::Random& random) {
    const float lo = std::min(A, B);
    const float hi = std::max(A, B);
    const float r = random.range(0.0f, (hi - lo) * rangeM);
    return random.range(std::max(lo - r, 0.0f), std::min(hi + r, 1.0f));
}

// The spread is relative to the gene: 0.5 with alpha 0.1 moves by at most 0.05, and a gene of 0
// stays 0.
float geneticBehaviour::BLXalpha_mutation(float A, float alpha, engine::Random& random) {
    const float r = random.range(0.0f, A * alpha);
    return random.range(std::max(A - r, 0.0f), std::min(A + r, 1.0f));
}

void geneticBehaviour::mutateGenes(std::vector<float>& genes, std::span<const float> alphas,
                                   engine::Random& random) {
    const std::size_t n = std::min(genes.size(), alphas.size());
    for (std::size_t i = 0; i < n; ++i)
        genes[i] = BLXalpha_mutation(genes[i], alphas[i] / 5.0f, random);
}

// Null when there is no father or it is another kind of manager, so callers test the result.
GAmanager* geneticBehaviour::manager() const {
    return dynamic_cast<GAmanager*>(father.get());
}

void geneticBehaviour::start() {
    // Must come first: currentRoutePosition reads the tracker found here, and it is evaluated
    // before startOperations runs its own search.
    findDrone();
    startOperations(GeneticSettings::timelimit, hidebody, currentRoutePosition());
}

void geneticBehaviour::update() {
    if (!findDrone()) {
        // A clone that cannot fly cannot end by itself either; it would hold up the generation.
        die(false);
        return;
    }
    // Runs before the end-of-life tests, which read the age and route point it stores.
    updateOperations(currentRoutePosition());
    // Tested before the age, so a clone that leaves the route in the very frame its time runs out
    // still ends without a record.
    if (hasToBeKilled()) {
        die(false);
        return;
    }
    if (isOldDead() || fatherSayIHaveToSendMyData) {
        if (GAmanager* m = manager())
            m->storeDataAboutIndividualLife(*this);
        die(true);
    }
}

// A route progress of 100 with an accumulated distance of 500 gives 1500 - 100 = 1400, which
// scales to 0.64.
float geneticBehaviour::fitness() {
    return GeneticSettings::normalizeFitness(15.0f * distanceMade -
                                             accumulatedDistanceFromRoutePosition / 5.0f);
}

void geneticBehaviour::setKeys(std::span<const float> ks, const engine::Template& waypoint) {
    const std::size_t n = std::min(valsAlphas.size(), ks.size());
    if (n < valsAlphas.size())
        world().log().error("geneticBehaviour on \"" + object().path() + "\": " + std::to_string(ks.size()) +
                            " genes given, " + std::to_string(valsAlphas.size()) + " expected");
    myVals.assign(ks.begin(), ks.begin() + static_cast<std::ptrdiff_t>(n));
    // Mutation comes before the install, so the genes kept in myVals are the ones the drone flies
    // with.
    if (world().random().value() < 0.03f)
        mutate();
    writeKeysOnDMC(myVals, waypoint);
}

void geneticBehaviour::setInitialKs(const engine::Template& waypoint) {
    engine::Random& random = world().random();
    if (fixedValues) {
        if (myVals.size() != valsAlphas.size())
            world().log().error("geneticBehaviour on \"" + object().path() +
                                "\": " + std::to_string(myVals.size()) + " template genes for " +
                                std::to_string(valsAlphas.size()) + " alphas");
        const std::size_t n = std::min(myVals.size(), valsAlphas.size());
        for (std::size_t i = 0; i < n; ++i) {
            // A gene of 0.5 with alpha 0.1 gives m = 0.1, hence a start between 0.4 and 0.6. The
            // absolute value keeps the bounds in order for negative genes.
            const float m = std::fabs(myVals[i] * valsAlphas[i] * 2.0f);
            myVals[i] += random.range(-m, m);
        }
    } else {
        myVals.assign(valsAlphas.size(), 0.0f);
        for (float& g : myVals)
            g = random.range(-1.0f, 1.0f);
    }
    writeKeysOnDMC(myVals, waypoint);
}

void geneticBehaviour::setInitialKs(const engine::Template& waypoint, std::span<const float> vals,
                                    std::span<const float> changes) {
    engine::Random& random = world().random();
    if (vals.size() < myVals.size() || changes.size() < myVals.size())
        world().log().error("geneticBehaviour on \"" + object().path() + "\": the gains file has " +
                            std::to_string(std::min(vals.size(), changes.size())) + " values for " +
                            std::to_string(myVals.size()) + " genes; the others keep the template's");
    // Here the gene count is that of myVals, not of the alphas; genes past the end of either input
    // stay as they were.
    const std::size_t n = std::min({myVals.size(), vals.size(), changes.size()});
    for (std::size_t i = 0; i < n; ++i)
        myVals[i] = vals[i] + random.range(-changes[i], changes[i]);
    writeKeysOnDMC(myVals, waypoint);
}

std::vector<float> geneticBehaviour::cross(std::span<const float> otherKs) {
    geneticRecord self = record();
    std::vector<float> child = self.cross(otherKs, world().random());
    // The crossing counted the child on a temporary record, so the count is copied back or the
    // clone would lose it.
    numberOfSonsCreated = self.numberOfSonsCreated;
    return child;
}

void geneticBehaviour::mutate() {
    mutateGenes(myVals, valsAlphas, world().random());
}

void geneticBehaviour::die(bool fullFitness) {
    if (fullFitness && GeneticSettings::hasToBeSaved(id))
        if (GAmanager* m = manager()) {
            // The order must match the table's columns, lifetime then fitness.
            const float row[] = {age, fitness()};
            m->addDataToDs(row);
        }
    removeDrone();
}

geneticRecord geneticBehaviour::record() {
    geneticRecord r;
    r.myVals = myVals;
    r.valsAlphas = valsAlphas;
    r.fitness = fitness();
    r.id = id;
    r.numberOfSonsCreated = numberOfSonsCreated;
    return r;
}
