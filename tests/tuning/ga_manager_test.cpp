// The genetic algorithm's state machine, driven by clones that fly nothing and report the
// fitness their first gene gives them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tuning/data_reader.h"
#include "tuning/experiment_clock.h"
#include "tuning/ga_manager.h"
#include "tuning/genetic_settings.h"
#include "tuning_test_support.h"

using engine::Vec3;
using tuningtest::countLines;
using tuningtest::ScratchFolder;

namespace {

// The genes of one clone. The saved tables have one column more, because the fitness comes first.
constexpr std::size_t kGenes = 24;

// Fitness = the first gene. Each new clone of the first generation gets a first gene of its own.
class scriptedClone : public geneticBehaviour {
public:
    // Counts the clones given initial genes. It is static and decides their fitness, so it must be
    // set to 0 before each run that relies on known values.
    inline static int madeSoFar = 0;
    // Makes every clone report in its first update, for tests that run through many generations
    // without touching single clones.
    inline static bool reportAtOnce = false;

    void start() override { setID(); }
    // A kill wins over a report, since it returns first and sends nothing. A report is stored
    // before die(), while the clone is still whole. The manager's own request is obeyed just like
    // the test's flags.
    void update() override {
        if (killNow) {
            die(false);
            return;
        }
        if (reportNow || reportAtOnce || fatherSayIHaveToSendMyData) {
            if (auto* m = dynamic_cast<GAmanager*>(father.get()))
                m->storeDataAboutIndividualLife(*this);
            die(true);
        }
    }
    float fitness() override { return myVals.empty() ? 0.0f : myVals[0]; }
    // `keysSet` marks clones that took their genes from the birth list, as opposed to those given
    // initial ones.
    void setKeys(std::span<const float> ks, const engine::Template&) override {
        myVals.assign(ks.begin(), ks.end());
        keysSet = true;
    }
    // The k-th clone gets k / 100 as its first gene, so a generation of 30 has the fitnesses 0.01
    // to 0.30, all different, and the ranking is known in advance.
    void setInitialKs(const engine::Template&) override {
        ++madeSoFar;
        myVals.assign(kGenes, 0.5f);
        myVals[0] = static_cast<float>(madeSoFar) / 100.0f;
    }

    bool killNow = false;
    bool reportNow = false;
    bool keysSet = false;
};

engine::Template scriptedTemplate() {
    return engine::Template("Scripted Clone", [](engine::World& world) -> engine::Object& {
        engine::Object& o = world.createObject("Scripted Clone");
        scriptedClone& c = o.addComponent<scriptedClone>();
        // Clones are made switched off; the manager has to enable them, which the first test
        // checks.
        c.setEnabled(false);
        c.fixedValues = true;
        c.myVals.assign(kGenes, 0.5f);
        // A spread of 0.3 around genes of 0.5 gives the range from 0.2 to 0.8 that the test with
        // no survivors checks.
        c.valsAlphas.assign(kGenes, 0.3f);
        return o;
    });
}

struct GaFixture : ::testing::Test {
    ScratchFolder dir;
    engine::World world{tuningtest::quietSettings(dir.str())};
    GAmanager* manager = nullptr;

    // Settings and clone counters are static, so each test starts by resetting them. The seeded
    // clock makes the random draws repeatable. The manager is fully configured here because its
    // set-up runs in the first frame; a test may still change fields before it calls frame().
    GaFixture() {
        GeneticSettings::restoreDefaults();
        scriptedClone::madeSoFar = 0;
        scriptedClone::reportAtOnce = false;
        world.setClock(std::make_unique<experimentClock>(1));
        engine::Object& o = world.createObject("Genetic Algorithm");
        manager = &o.addComponent<GAmanager>();
        manager->originalIndividual = scriptedTemplate();
        manager->nextPosition = Vec3(10, 3, 20);
        manager->folder = "GA";
    }
    ~GaFixture() override { GeneticSettings::restoreDefaults(); }

    void frame() { world.step(0.02f); }
    // Leaves out objects already marked for removal, so a clone that died in the last frame is not
    // counted although it may still hang under the manager. Do not keep the pointers once their
    // clones have died.
    std::vector<scriptedClone*> clones() {
        std::vector<scriptedClone*> out;
        for (engine::Transform* t : manager->transform().children())
            if (!t->object().pendingRemoval())
                out.push_back(t->object().getComponent<scriptedClone>());
        return out;
    }
    /// Frames until the manager is at `step` (at most `maxFrames`).
    bool untilStep(int step, int maxFrames = 20) {
        // The state is tested before stepping, so a call made while the manager is already at
        // `step` returns at once without a frame. To wait for the same state in the next
        // generation, wait for another state in between.
        for (int k = 0; k < maxFrames; ++k) {
            if (manager->step == step)
                return true;
            frame();
        }
        return manager->step == step;
    }
    // Only sets flags; the reports happen when the world steps next.
    void reportAll() {
        for (scriptedClone* c : clones())
            c->reportNow = true;
    }
    /// Runs one whole generation in which every clone reports at once.
    void generationReportingAll() {
        ASSERT_TRUE(untilStep(-1));
        reportAll();
        // This wait is needed: just after reportAll() the manager is still at -1, and waiting for
        // -1 directly would return without running the generation.
        ASSERT_TRUE(untilStep(0));
        ASSERT_TRUE(untilStep(-1));
    }
};

} // namespace

TEST_F(GaFixture, ThirtyClonesFormSixRowsOfFiveTowardsMinusZ) {
    frame();
    ASSERT_EQ(manager->step, -1);
    EXPECT_EQ(manager->actGeneration, 1);
    const std::vector<scriptedClone*> c = clones();
    ASSERT_EQ(c.size(), 30u);
    for (int k = 0; k < 30; ++k) {
        // Five columns 5 apart along x, then a new row 5 further down z. Clone 7 is in column 2 of
        // row 1, at (20, 3, 15); clone 29 ends at (30, 3, -5).
        const Vec3 expected(10.0f + 5.0f * static_cast<float>(k % 5), 3.0f,
                            20.0f - 5.0f * static_cast<float>(k / 5));
        EXPECT_EQ(manager->population[static_cast<std::size_t>(k)]->transform().position(), expected) << k;
        EXPECT_TRUE(c[static_cast<std::size_t>(k)]->enabled());
    }
    // Placing the clones leaves the start position as it was, ready for the next generation.
    EXPECT_EQ(manager->nextPosition, Vec3(10, 3, 20));
    EXPECT_EQ(manager->sons.size(), 30u);
    // 24 genes and the fitness make 25 columns. The fitness is column 1, so the gene names run
    // from Attr2 to Attr25.
    ASSERT_EQ(manager->attributes.size(), kGenes + 1);
    EXPECT_EQ(manager->attributes.front(), "fitness");
    EXPECT_EQ(manager->attributes[1], "Attr2");
    EXPECT_EQ(manager->attributes.back(), "Attr25");
}

TEST_F(GaFixture, ItWaitsWithFourClonesAliveAndTellsThreeToReport) {
    frame();
    std::vector<scriptedClone*> c = clones();
    // 30 - 26 leaves four, one more than the number at which the manager steps in. The three
    // frames that follow show that it keeps waiting.
    for (std::size_t k = 0; k < 26; ++k)
        c[k]->killNow = true;
    frame();
    frame();
    frame();
    EXPECT_EQ(manager->step, -1);
    ASSERT_EQ(clones().size(), 4u);
    for (scriptedClone* s : clones())
        EXPECT_FALSE(s->fatherSayIHaveToSendMyData);

    // The manager steps before its clones, so this death goes unseen in the same frame; it counts
    // three only in the next one and moves on then.
    c[26]->killNow = true;
    frame();
    EXPECT_EQ(manager->step, -1);
    frame();
    EXPECT_EQ(manager->step, 0);
    EXPECT_EQ(
        countLines(world, "-1 passed - most of the sons died, saved the most adapted to the experiment -"),
        1);
    // Told after the manager's step, they reported on their own step of the same frame.
    EXPECT_TRUE(clones().empty());
    // Three reports were stored; the 27 killed clones left none.
    EXPECT_EQ(manager->fillIndx, 3);

    ASSERT_TRUE(untilStep(1));
    EXPECT_EQ(manager->fillIndx, 3);
    ASSERT_EQ(manager->survivedSons.size(), 3u);
    // Worst first: clones 28, 29, 30 had first genes 0.28, 0.29, 0.30.
    EXPECT_FLOAT_EQ(manager->survivedSons[0]->fitness, 0.28f);
    EXPECT_FLOAT_EQ(manager->survivedSons[2]->fitness, 0.30f);
    ASSERT_EQ(manager->rankedGenerations().size(), 1u);
    EXPECT_EQ(manager->rankedGenerations()[0].reported, 3);
    EXPECT_FLOAT_EQ(manager->rankedGenerations()[0].bestFitness, 0.30f);
}

TEST_F(GaFixture, WhenAllAreKilledTheGenerationEndsWithNothingReportedAndTheRunGoesOn) {
    frame();
    for (scriptedClone* c : clones())
        c->killNow = true;
    ASSERT_TRUE(untilStep(0));
    EXPECT_EQ(countLines(world, "-1 passed - All sons have lived until their limit and sent the data -"), 1);
    ASSERT_TRUE(untilStep(1));
    EXPECT_EQ(manager->fillIndx, 0);
    // With no report there is no best fitness, and NaN keeps that apart from a real fitness of 0.
    EXPECT_TRUE(std::isnan(manager->rankedGenerations()[0].bestFitness));
    // The empty generation still passes through all the later states, and breeding has to cope
    // with having no parents.
    ASSERT_TRUE(untilStep(-1));
    EXPECT_EQ(countLines(world, "breeding cannot fill the birth list (no clone reported in generation 1); "
                                "filling it with fresh genes"),
              1);
    EXPECT_EQ(manager->actGeneration, 2);
    ASSERT_EQ(clones().size(), 30u);
    // Fresh genes are drawn as the first generation's were: around the template's, within 2 alpha.
    for (scriptedClone* c : clones()) {
        ASSERT_EQ(c->myVals.size(), kGenes);
        for (float g : c->myVals) {
            EXPECT_GE(g, 0.5f - 0.3f - 1e-6f);
            EXPECT_LE(g, 0.5f + 0.3f + 1e-6f);
        }
    }
    // Killed clones add no row to the life table.
    EXPECT_EQ(manager->ds->counter, 0);
}

TEST_F(GaFixture, TheEliteIsReinjectedBestFirstAndSavedWithItsStatisticsFiles) {
    // Must be set before the elite is handled, which is when the statistics files are written.
    manager->autoSave = true;
    frame();
    reportAll();
    ASSERT_TRUE(untilStep(3));
    EXPECT_EQ(manager->fillIndx, 30);
    EXPECT_EQ(manager->bestIndividual.size(), 20u);
    // The best 20 of 30 are kept, worst first, so the list runs from 0.11 to 0.30.
    EXPECT_FLOAT_EQ(manager->bestIndividual.front()->fitness, 0.11f);
    ASSERT_EQ(manager->ksList.size(), 5u);
    // The records outlive their clones: every clone is gone, the genes are in the birth list.
    EXPECT_TRUE(clones().empty());
    const float bestFirst[] = {0.30f, 0.29f, 0.28f, 0.27f, 0.26f};
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(manager->ksList[k][0], bestFirst[k]) << k;
    EXPECT_EQ(countLines(world, "generatedReinjectedSon"), 5);
    EXPECT_EQ(countLines(world, "2 passed - elité sons have been reinjected in the birth-list and saved -"),
              1);

    // Saved worst first: Stat0 is the fifth best.
    EXPECT_EQ(manager->statisticsFilesWritten(), 5);
    EXPECT_EQ(manager->indxSaving, 5);
    // The name is made of the index, the generation and the fitness; index 4 is the best of the
    // five.
    const auto best = dataReader::readFile(dir.str(), "GA\\Stat4.gen 1.fit #0.3#");
    ASSERT_TRUE(best.found()) << best.path;
    ASSERT_EQ(best.rows.size(), 1u);
    ASSERT_EQ(best.rows[0].size(), kGenes + 1);
    EXPECT_FLOAT_EQ(best.rows[0][0], 0.3f);
    // A saved row is the fitness followed by the genes, and those must equal the genes at the
    // front of the birth list.
    EXPECT_EQ(std::vector<float>(best.rows[0].begin() + 1, best.rows[0].end()), manager->ksList[0]);
    const std::string text = tuningtest::readText(dir.path() / "GA" / "Stat0.gen 1.fit #0.26#.csv");
    std::string header = "fitness, ";
    for (int i = 2; i <= 25; ++i)
        header += "Attr" + std::to_string(i) + ", ";
    EXPECT_EQ(text.substr(0, text.find('\n')), header);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

    // Breeding fills the list past 32; 30 clones are born from its front, 3 wait.
    ASSERT_TRUE(untilStep(4));
    // 5 reinjected and 28 bred make 33.
    EXPECT_EQ(manager->ksList.size(), 33u);
    EXPECT_TRUE(manager->hasReachedMaximum);
    EXPECT_EQ(countLines(world, "generatedNewSon"), 28);
    // Copied now, because the births take entries off the front of the list.
    const std::vector<float> firstBorn = manager->ksList.front();
    ASSERT_TRUE(untilStep(-1));
    // 33 - 30 leaves three gene sets, which stay in the list for later births.
    EXPECT_EQ(manager->ksList.size(), 3u);
    EXPECT_FALSE(manager->hasReachedMaximum);
    EXPECT_FLOAT_EQ(manager->ksList[0][0], 0.28f);
    const std::vector<scriptedClone*> born = clones();
    ASSERT_EQ(born.size(), 30u);
    EXPECT_EQ(born[0]->myVals, firstBorn);
    for (scriptedClone* c : born)
        EXPECT_TRUE(c->keysSet);
    // Later generations stand 5 units higher.
    EXPECT_EQ(manager->population[0]->transform().position(), Vec3(10, 8, 20));
    // The last place of the grid: x = 10 + 4 * 5, z = 20 - 5 * 5, and y = 3 + 5 for the second
    // generation.
    EXPECT_EQ(manager->population[29]->transform().position(), Vec3(30, 8, -5));
    EXPECT_EQ(manager->sons.size(), 30u);
    EXPECT_EQ(manager->fillIndx, 0);
    EXPECT_EQ(
        countLines(world, "5 passed - new population has been generated. Next experiment duration:20 -"), 1);

    // Checks the order of the messages, with other lines allowed between them: `next` moves on
    // only when the awaited text begins a line. Since only the beginning counts, "1 passed" is not
    // mistaken for "-1 passed".
    const char* order[] = {"-1 passed", "0 passed", "1 passed", "2 passed",
                           "3 passed",  "4 passed", "5 passed"};
    std::size_t next = 0;
    for (const engine::LogLine& line : world.log().lines())
        if (next < std::size(order) && line.text.rfind(order[next], 0) == 0)
            ++next;
    EXPECT_EQ(next, std::size(order));
}

TEST_F(GaFixture, FlightTimesGrowEveryFiveGenerationsTo40Then60Point75Then82Then103Point75) {
    scriptedClone::reportAtOnce = true;
    std::vector<float> times;
    int lives = 0;
    for (int g = 1; g <= 20; ++g) {
        // Read in two stops: the life count at step 4, and the time limit at step 5, once this
        // generation's change has been made. times[g - 1] is therefore the limit after generation
        // g, and the first rise shows in times[4].
        ASSERT_TRUE(untilStep(4, 40)) << g;
        lives = manager->ds->counter;
        ASSERT_TRUE(untilStep(5)) << g;
        times.push_back(GeneticSettings::timelimit);
    }
    // Every clone's life went into "geneticData".
    EXPECT_EQ(lives, 20 * 30);
    EXPECT_EQ(times[3], 20.0f);
    EXPECT_EQ(times[4], 40.0f);
    EXPECT_EQ(times[8], 40.0f);
    EXPECT_EQ(times[9], 60.75f);
    EXPECT_EQ(times[14], 82.0f);
    EXPECT_EQ(times[19], 103.75f);
    ASSERT_TRUE(untilStep(-1));
    // The limit of 40 is announced after generations 5 to 9 and 60.75 after 10 to 14, five times
    // each; 103.75 appears only after generation 20.
    EXPECT_EQ(countLines(world, "Next experiment duration:40 -"), 5);
    EXPECT_EQ(countLines(world, "Next experiment duration:60.75 -"), 5);
    EXPECT_EQ(countLines(world, "Next experiment duration:103.75 -"), 1);
    EXPECT_EQ(manager->actGeneration, 21);
    EXPECT_EQ(manager->actualLevel, 5);
}

TEST_F(GaFixture, TheFlightTimeStopsAtItsCap) {
    // Set after the fixture's constructor has restored the defaults; its destructor undoes it.
    GeneticSettings::maxTime = 50.0f;
    scriptedClone::reportAtOnce = true;
    // Both waits are needed: without going back to -1, the next pass would find the manager still
    // at step 5 and count the same generation again.
    for (int g = 1; g <= 10; ++g)
        ASSERT_TRUE(untilStep(5, 40) && untilStep(-1)) << g;
    // The second rise, after generation 10, would give 60.75 and is held at 50.
    EXPECT_EQ(GeneticSettings::timelimit, 50.0f);
}

TEST_F(GaFixture, OneSurvivorBreedsWithItselfUntilItHasThirtyChildrenThenTheEliteFillsTheList) {
    frame();
    std::vector<scriptedClone*> c = clones();
    // One clone is left, below the limit of three, so the manager tells it to report and it
    // becomes the only parent.
    for (std::size_t k = 0; k < 29; ++k)
        c[k]->killNow = true;
    ASSERT_TRUE(untilStep(1));
    EXPECT_EQ(manager->fillIndx, 1);
    ASSERT_TRUE(untilStep(-1));
    // A parent stops at 30 children, so breeding alone cannot go on to the 33 entries seen in a
    // full generation.
    EXPECT_EQ(countLines(world, "generatedNewSon"), 30);
    EXPECT_EQ(countLines(world, "every parent has fathered 30 children"), 1);
    EXPECT_EQ(manager->survivedSons[0]->numberOfSonsCreated, 30.0f);
    EXPECT_EQ(clones().size(), 30u);
}

TEST_F(GaFixture, AFrozenClockRepeatsEveryDrawButTheBreedingStillEnds) {
    // Replaces the seeded clock before the first frame, so no draw has been made from the old one.
    world.setClock(std::make_unique<engine::ManualClock>());
    frame();
    reportAll();
    ASSERT_TRUE(untilStep(0));
    // The bound on the frames turns a manager that stays in one state into a failed test.
    ASSERT_TRUE(untilStep(-1, 40));
    EXPECT_EQ(manager->actGeneration, 2);
    EXPECT_EQ(clones().size(), 30u);
}

TEST_F(GaFixture, ASeededClockGivesTheSameBirthListEveryTime) {
    // Each call builds a world, clock and manager of its own, so the only thing that differs
    // between calls is the seed.
    auto birthList = [](std::int32_t seed) {
        ScratchFolder unused;
        engine::World w(tuningtest::quietSettings(unused.str()));
        w.setClock(std::make_unique<experimentClock>(seed));
        GAmanager& m = w.createObject("GA").addComponent<GAmanager>();
        m.originalIndividual = scriptedTemplate();
        // Without this reset the second call's clones would start at 0.31, and equal seeds would
        // give different lists.
        scriptedClone::madeSoFar = 0;
        scriptedClone::reportAtOnce = true;
        // Six frames take the manager from its set-up through -1, 0, 1, 2 and 3 to 4, where the
        // birth list is full and nobody has been born from it yet.
        for (int k = 0; k < 6; ++k)
            w.step(0.02f);
        EXPECT_EQ(m.step, 4);
        scriptedClone::reportAtOnce = false;
        // Copied out because the world and its manager end with this call.
        return std::vector<std::vector<float>>(m.ksList.begin(), m.ksList.end());
    };
    const auto a = birthList(5);
    EXPECT_EQ(a.size(), 33u);
    EXPECT_EQ(birthList(5), a);
    EXPECT_NE(birthList(6), a);
}

TEST_F(GaFixture, StartingFromAGainsFileSpreadsTheGenesWithinItsChanges) {
    std::string values;
    std::string changes;
    // All genes are 0.25; only the first has a change, 0.05, and the others have 0.
    for (std::size_t i = 0; i < kGenes; ++i) {
        values += "0.25, ";
        changes += i == 0 ? "0.05, " : "0, ";
    }
    tuningtest::writeText(dir.path() / "GA" / "start.csv", "header, \n" + values + "\n" + changes + "\n");
    manager->readFile = true;
    manager->PathFileToRead = "start";
    frame();
    ASSERT_EQ(manager->step, -1);
    ASSERT_EQ(clones().size(), 30u);
    for (scriptedClone* c : clones()) {
        // The first gene may lie anywhere in 0.25 ± 0.05, with a little room for float rounding. A
        // gene whose change is 0 has to come through exactly.
        EXPECT_GE(c->myVals[0], 0.2f - 1e-6f);
        EXPECT_LE(c->myVals[0], 0.3f + 1e-6f);
        EXPECT_EQ(c->myVals[5], 0.25f);
    }
}

TEST_F(GaFixture, AMissingGainsFileStopsTheSetUpAfterTheFirstClone) {
    manager->readFile = true;
    manager->PathFileToRead = "nothing";
    // Five frames, to show that the manager neither tries again nor goes on: the state stays at -2
    // and the message appears once.
    for (int k = 0; k < 5; ++k)
        frame();
    EXPECT_EQ(manager->step, -2);
    EXPECT_FALSE(manager->readFile);
    EXPECT_EQ(countLines(world, "Check the filename"), 1);
    // The file is read when the first clone exists but before the second is made, so exactly one
    // place in the population is filled.
    EXPECT_TRUE(manager->population[0].valid());
    EXPECT_FALSE(manager->population[1].valid());
}

TEST_F(GaFixture, ADamagedGainsFileStopsTheSetUpLikeAMissingOne) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"h, \n0.1, zz, \n0.1, 0.1, \n", "bad.csv\", line 2: field 2 (\"zz\") is not a number"},
        {"h, \n0.1, 0.2, \n", "bad.csv\" has no row of changes (line 3)"},
        {"h, \n0.1, 0.2, \n0.1, 0.2, \n", "bad.csv\", line 2: 2 values for 24 genes"},
        {"h, \n0.1, NaN, \n0.1, 0.1, \n", "bad.csv\", line 2: field 2 (\"NaN\") is not a finite number"},
    };
    for (const Case& c : cases) {
        // A folder and a world for each case, so that each message is counted in a log of its own.
        ScratchFolder folder;
        engine::World w(tuningtest::quietSettings(folder.str()));
        tuningtest::writeText(folder.path() / "bad.csv", c.text);
        GAmanager& m = w.createObject("GA").addComponent<GAmanager>();
        m.originalIndividual = scriptedTemplate();
        m.readFile = true;
        m.PathFileToRead = "bad";
        w.step(0.02f);
        // The run the user asked for cannot start: the set-up stops after the first clone.
        EXPECT_EQ(m.step, -2) << c.text;
        EXPECT_FALSE(m.readFile);
        EXPECT_EQ(countLines(w, c.error), 1) << c.text;
        EXPECT_LE(m.liveChildren(), 1);
    }
}

TEST_F(GaFixture, GeneticDataIsWrittenOnRequestAndNoStatisticsWithoutAutoSave) {
    frame();
    // Two clones report and one is killed, so exactly two rows are due.
    std::vector<scriptedClone*> c = clones();
    c[0]->reportNow = true;
    c[1]->reportNow = true;
    c[2]->killNow = true;
    frame();
    // A request, not a mode: the manager writes the file in the next frame and clears the flag.
    manager->save = true;
    frame();
    EXPECT_FALSE(manager->save);
    const std::string text = tuningtest::readText(dir.path() / "geneticData.csv");
    // The lifetime is 0 because the scripted update() never advances the clone's age.
    EXPECT_EQ(text, "lifetime, fitness, \n0, 0.01, \n0, 0.02, \n");
    generationReportingAll();
    EXPECT_EQ(manager->statisticsFilesWritten(), 0);
    // Without autoSave not even the folder for the statistics is made.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "GA"));
}

TEST_F(GaFixture, AReportFromACloneAlreadyRemovedIsIgnored) {
    frame();
    scriptedClone& c = *clones()[0];
    // The clone is only marked for removal at first, so it can still be passed to the manager,
    // which must recognise the mark and store nothing.
    world.destroy(c.object());
    manager->storeDataAboutIndividualLife(c);
    EXPECT_EQ(manager->fillIndx, 0);
}
