// The genetic algorithm's pure parts: BLX-alpha crossover and mutation, the fitness scale,
// and how a clone takes its genes.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "tuning/genetic_behaviour.h"
#include "tuning/genetic_settings.h"
#include "tuning_test_support.h"

namespace {

// Keeps the running minimum and maximum of sampled values. The bounds start inverted, so the first
// sample replaces both. The sampling tests check it twice: outer limits that no draw may pass,
// and, in some tests, inner marks that the samples must pass, so that a range that is too narrow
// fails as well.
struct Spread {
    float lo = 1e9f;
    float hi = -1e9f;
    void add(float v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

} // namespace

// The widened range is 0.2 - 0.12 = 0.08 up to 0.6 + 0.12 = 0.72. The marks at 0.15 and 0.65 lie
// between the parents and those limits, so passing them takes draws from both widened ends. The
// 1e-6 only absorbs float rounding.
TEST(Blx, ACrossOfPointTwoAndPointSixWithAlphaPointThreeStaysWithinTheWidenedParents) {
    engine::Random random(7);
    Spread s;
    for (int k = 0; k < 20000; ++k)
        s.add(geneticBehaviour::BLXalpha_cross(0.2f, 0.6f, 0.3f, random));
    // r is at most (0.6 - 0.2) * 0.3 = 0.12.
    EXPECT_GE(s.lo, 0.2f - 0.12f - 1e-6f);
    EXPECT_LE(s.hi, 0.6f + 0.12f + 1e-6f);
    // Beyond the parents on both sides, as a blend with alpha does.
    EXPECT_LT(s.lo, 0.15f);
    EXPECT_GT(s.hi, 0.65f);
    // The parents' order does not matter, and the two-argument form is alpha 0.3.
    engine::Random a(3);
    // Seeded like a, so both calls see the same draws and can be compared exactly. One shared
    // generator would have moved on before the second call.
    engine::Random b(3);
    EXPECT_EQ(geneticBehaviour::BLXalpha_cross(0.6f, 0.2f, 0.3f, a),
              geneticBehaviour::BLXalpha_cross(0.2f, 0.6f, 0.3f, b));
    engine::Random c(4);
    engine::Random d(4);
    EXPECT_EQ(geneticBehaviour::BLXalpha_cross(0.2f, 0.6f, c),
              geneticBehaviour::BLXalpha_cross(0.2f, 0.6f, 0.3f, d));
}

TEST(Blx, CrossoverAndMutationKeepGenesWithinZeroAndOne) {
    engine::Random random(11);
    Spread cross;
    Spread mutation;
    for (int k = 0; k < 20000; ++k) {
        // With alpha 0.5 the widening is up to 0.5, so an unlimited child could lie anywhere from
        // -0.5 to 1.5. This pair tries both ends of the limit.
        cross.add(geneticBehaviour::BLXalpha_cross(0.0f, 1.0f, 0.5f, random));
        // Here the widening is up to 0.05 * 2 = 0.1, giving 0.85 to 1.1, so only the upper limit
        // comes into play.
        cross.add(geneticBehaviour::BLXalpha_cross(0.95f, 1.0f, 2.0f, random));
        // A mutation moves a gene by up to gene * alpha, here 0.495, so without the limit it could
        // reach 1.485.
        mutation.add(geneticBehaviour::BLXalpha_mutation(0.99f, 0.5f, random));
        mutation.add(geneticBehaviour::BLXalpha_mutation(0.01f, random));
    }
    EXPECT_GE(cross.lo, 0.0f);
    EXPECT_LE(cross.hi, 1.0f);
    EXPECT_GE(mutation.lo, 0.0f);
    EXPECT_LE(mutation.hi, 1.0f);
    // Equal parents give the parent back.
    EXPECT_EQ(geneticBehaviour::BLXalpha_cross(0.4f, 0.4f, 0.3f, random), 0.4f);
}

TEST(Blx, AMutationOfPointNineWithAlphaPointOneStaysWithinPointEightOneAndPointNineNine) {
    engine::Random random(5);
    Spread s;
    for (int k = 0; k < 20000; ++k)
        s.add(geneticBehaviour::BLXalpha_mutation(0.9f, 0.1f, random));
    // The reach is 0.9 * 0.1 = 0.09 to either side. The marks at 0.83 and 0.97 below make sure
    // that mutations really go both up and down.
    EXPECT_GE(s.lo, 0.81f - 1e-6f);
    EXPECT_LE(s.hi, 0.99f + 1e-6f);
    EXPECT_LT(s.lo, 0.83f);
    EXPECT_GT(s.hi, 0.97f);

    // mutate() uses alpha / 5 per gene: alpha 0.5 gives the same bounds.
    std::vector<float> genes(2000, 0.9f);
    // One call over 2000 equal genes takes the place of the repeated sampling above: 0.5 / 5 =
    // 0.1, the alpha used there.
    const std::vector<float> alphas(2000, 0.5f);
    geneticBehaviour::mutateGenes(genes, alphas, random);
    const auto [lo, hi] = std::minmax_element(genes.begin(), genes.end());
    EXPECT_GE(*lo, 0.81f - 1e-6f);
    EXPECT_LE(*hi, 0.99f + 1e-6f);
}

TEST(Blx, ARecordCrossesGeneByGeneWithItsOwnAlphasAndCountsItsChildren) {
    engine::Random random(1);
    geneticRecord r;
    r.myVals = {0.2f, 0.5f, 0.9f};
    // Each gene shows a different case: the first is widened to 0.08..0.72, the second has alpha 0
    // and stays between its parents, and the third has equal parents, so its alpha has nothing to
    // widen.
    r.valsAlphas = {0.3f, 0.0f, 0.3f};
    const std::vector<float> other = {0.6f, 0.1f, 0.9f};
    for (int k = 0; k < 500; ++k) {
        const std::vector<float> child = r.cross(other, random);
        // Asserted rather than expected, because the checks below index the child.
        ASSERT_EQ(child.size(), 3u);
        EXPECT_GE(child[0], 0.08f - 1e-6f);
        EXPECT_LE(child[0], 0.72f + 1e-6f);
        EXPECT_GE(child[1], 0.1f); // alpha 0: between the parents
        EXPECT_LE(child[1], 0.5f);
        EXPECT_EQ(child[2], 0.9f);
    }
    EXPECT_EQ(r.numberOfSonsCreated, 500.0f);
}

TEST(GeneticSettings, FitnessIsScaledFromMinusToPlusFiveThousandAndEveryCloneIsRecorded) {
    // The three points lie on (fitness + 5000) / 10000, the formula the fitness test below spells
    // out by hand.
    EXPECT_EQ(GeneticSettings::normalizeFitness(0.0f), 0.5f);
    EXPECT_EQ(GeneticSettings::normalizeFitness(-5000.0f), 0.0f);
    EXPECT_EQ(GeneticSettings::normalizeFitness(5000.0f), 1.0f);
    for (int id : {0, 1, 7, 123456, -3})
        EXPECT_TRUE(GeneticSettings::hasToBeSaved(id)) << id;
}

// The world is never stepped here, so fitness() works from the values set by hand. A fifth of the
// distance sum is subtracted: 1500 / 5 = 300, and (5000 - 300) / 10000 = 0.47.
TEST(GeneticBehaviour, ACloneWhoseRoutePointNeverMovesScoresByItsDistanceSumAlone) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    geneticBehaviour& ge = world.createObject("clone").addComponent<geneticBehaviour>();
    ge.setEnabled(false);
    ge.accumulatedDistanceFromRoutePosition = 1500.0f;
    EXPECT_FLOAT_EQ(ge.fitness(), (5000.0f - 1500.0f / 5.0f) / 10000.0f);
    // Distance made counts 15 per unit: 10 units add 150, which lifts the score from 0.47 to
    // 0.485.
    ge.distanceMade = 10.0f;
    EXPECT_FLOAT_EQ(ge.fitness(), (5000.0f + 150.0f - 300.0f) / 10000.0f);
}

TEST(GeneticBehaviour, FirstGenesSpreadAroundTheTemplateOrAreRandomInMinusOneToOne) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    const engine::Template none;
    Spread fixedSpread;
    Spread randomSpread;
    for (int k = 0; k < 400; ++k) {
        geneticBehaviour& ge = world.createObject("clone").addComponent<geneticBehaviour>();
        ge.setEnabled(false);
        // The second alpha is 0, so with fixed values the second gene must come back exactly as
        // 0.7.
        ge.valsAlphas = {0.25f, 0.0f};
        ge.myVals = {0.4f, 0.7f};
        ge.fixedValues = true;
        ge.setInitialKs(none);
        ASSERT_EQ(ge.myVals.size(), 2u);
        fixedSpread.add(ge.myVals[0]);
        EXPECT_EQ(ge.myVals[1], 0.7f);
        // The same clone is initialised again without fixed values. Genes now come from -1..1,
        // whatever the template values and alphas were.
        ge.fixedValues = false;
        ge.setInitialKs(none);
        for (float g : ge.myVals)
            randomSpread.add(g);
    }
    // |0.4 * 0.25 * 2| = 0.2 either way.
    EXPECT_GE(fixedSpread.lo, 0.2f - 1e-6f);
    EXPECT_LE(fixedSpread.hi, 0.6f + 1e-6f);
    EXPECT_LT(fixedSpread.lo, 0.25f);
    EXPECT_GT(fixedSpread.hi, 0.55f);
    EXPECT_GE(randomSpread.lo, -1.0f);
    EXPECT_LE(randomSpread.hi, 1.0f);
    EXPECT_LT(randomSpread.lo, -0.9f);
    EXPECT_GT(randomSpread.hi, 0.9f);
}

TEST(GeneticBehaviour, SetKeysTakesAsManyGenesAsThereAreAlphasAndSometimesMutates) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    const engine::Template none;
    // One key more than there are alphas. The surplus 0.99 must be dropped, and it would also
    // stand out among the equal 0.5 genes.
    const std::vector<float> ks = {0.5f, 0.5f, 0.5f, 0.99f};
    int mutated = 0;
    const int clones = 4000;
    for (int k = 0; k < clones; ++k) {
        geneticBehaviour& ge = world.createObject("clone").addComponent<geneticBehaviour>();
        ge.setEnabled(false);
        ge.valsAlphas = {0.5f, 0.5f, 0.5f};
        ge.setKeys(ks, none);
        ASSERT_EQ(ge.myVals.size(), 3u);
        // All the keys taken are equal, so a clone with any other value has been mutated.
        if (ge.myVals != std::vector<float>(3, 0.5f))
            ++mutated;
        if (k % 500 == 499) // keep the world small
            world.step(0.02f);
    }
    // Probability 0.03.
    EXPECT_GT(mutated, clones * 0.015);
    EXPECT_LT(mutated, clones * 0.05);
}

TEST(GeneticBehaviour, GenesFromAGainsFileStayWithinTheirChanges) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    const engine::Template none;
    geneticBehaviour& ge = world.createObject("clone").addComponent<geneticBehaviour>();
    ge.setEnabled(false);
    ge.valsAlphas = {0.1f, 0.1f};
    for (int k = 0; k < 300; ++k) {
        // Reset in each round, so that no round starts from the genes of the one before.
        ge.myVals = {0.0f, 0.0f};
        // The file's change is an amount, not a fraction: 0.5 with change 0.1 may give 0.4 to 0.6.
        // The second gene has change 0 and stays at 2, so values from a file are not limited to 1.
        // The third column has no alpha and is dropped.
        ge.setInitialKs(none, std::vector<float>{0.5f, 2.0f, 9.0f}, std::vector<float>{0.1f, 0.0f, 9.0f});
        EXPECT_GE(ge.myVals[0], 0.4f - 1e-6f);
        EXPECT_LE(ge.myVals[0], 0.6f + 1e-6f);
        EXPECT_EQ(ge.myVals[1], 2.0f);
        EXPECT_EQ(ge.myVals.size(), 2u);
    }
}
