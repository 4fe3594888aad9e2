// Whole experiments on flying drones: seeded runs repeat exactly, and their files read back.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "content/sim/tuning/tuning_content.h"
#include "tuning/data_reader.h"
#include "tuning/experiment_clock.h"
#include "tuning/experiment_run.h"
#include "tuning/ga_manager.h"
#include "tuning/gain_vector.h"
#include "tuning/genetic_settings.h"
#include "tuning/twiddle_manager.h"
#include "tuning/twiddle_settings.h"
#include "tuning_test_support.h"

using tuningtest::ScratchFolder;

namespace {

// Maps each file's path, relative to `root`, to its whole content. Relative keys let the output of
// two runs in different scratch folders be compared with one ==, names and bytes together.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            out[std::filesystem::relative(entry.path(), root).string()] = tuningtest::readText(entry.path());
    return out;
}

// A short genetic run: generations of 3-second flights, until `generations` have saved their
// elite. Returns the manager's ranked generations.
std::vector<GAmanager::GenerationResult> shortGeneticRun(const std::string& desktop, std::int32_t seed,
                                                         int generations,
                                                         std::vector<std::vector<float>>* elite = nullptr) {
    // The settings are static and shared by the whole process, so they are reset before the run as
    // well as after it. The shorter time limit has to be set after this reset.
    GeneticSettings::restoreDefaults();
    GeneticSettings::timelimit = 3.0f;
    experimentRunSettings settings;
    settings.seed = seed;
    settings.desktop = desktop;
    experimentRun run(settings);
    const GeneticExperiment scene = buildGeneticExperimentScene(run.world());
    GAmanager& manager = *scene.manager;
    // The predicate does two jobs: it copies the elite's genes when it first sees step 3, and it
    // ends the run. Step 3 is required as well as the count, because a generation is ranked before
    // its elite is saved.
    const bool done = run.runUntil(
        [&] {
            // The check for an empty `elite` keeps the first generation's genes; later generations
            // do not overwrite them.
            if (manager.step == 3 && elite != nullptr && elite->empty())
                for (const auto& r : manager.bestIndividual)
                    elite->push_back(r->myVals);
            return static_cast<int>(manager.rankedGenerations().size()) >= generations && manager.step == 3;
        },
        nullptr);
    EXPECT_TRUE(done);
    EXPECT_TRUE(manager.saveGeneticData());
    EXPECT_EQ(run.errorCount(), 0) << run.lastError();
    GeneticSettings::restoreDefaults();
    return manager.rankedGenerations();
}

} // namespace

TEST(GeneticExperiment, ASeededRunRepeatsByteForByteAndItsStatisticsReadBackAsItsGenes) {
    ScratchFolder first;
    ScratchFolder second;
    ScratchFolder other;
    std::vector<std::vector<float>> elite;
    // Seed 42 twice and 43 once: equal seeds must give equal files, and the third run shows that
    // the comparison can fail.
    const auto ranked = shortGeneticRun(first.str(), 42, 2, &elite);
    shortGeneticRun(second.str(), 42, 2);
    shortGeneticRun(other.str(), 43, 2);
    ASSERT_EQ(ranked.size(), 2u);
    // The default gains with their spreads fly: most of the first generation lives its time.
    EXPECT_GE(ranked[0].reported, 20);

    const auto a = filesBelow(first.path());
    // Two generations with five statistics files each, plus geneticData.csv, make 11 files.
    EXPECT_EQ(a.size(), 2u * 5u + 1u);
    EXPECT_EQ(a, filesBelow(second.path()));
    EXPECT_NE(a, filesBelow(other.path()));

    // The first generation's five statistics files hold its elite, worst first.
    ASSERT_GE(elite.size(), 5u);
    int matched = 0;
    for (const auto& [name, text] : a) {
        // The dot after the generation number is part of the match, so "gen 1" would not also pick
        // up "gen 10".
        if (name.rfind("GA/Stat", 0) != 0 || name.find(".gen 1.") == std::string::npos)
            continue;
        const auto table = dataReader::readText(text, name);
        ASSERT_TRUE(table.found()) << table.error;
        // The first column is the fitness; the genes begin at the second.
        const std::vector<float> genes(table.rows[0].begin() + 1, table.rows[0].end());
        // "GA/Stat" is 7 characters long, so the digits start at position 7, and stoi stops at the
        // dot: "GA/Stat3.gen 1..." gives 3.
        const std::size_t index = static_cast<std::size_t>(std::stoi(name.substr(7)));
        // The files hold the last five records of a list sorted worst first. With 20 records,
        // Stat0 is elite[15] and Stat4, the best, is elite[19].
        EXPECT_EQ(genes, elite[elite.size() - 5 + index]) << name;
        EXPECT_EQ(genes.size(), gainVector::count);
        ++matched;
    }
    // Without this the test would pass even if no name had matched in the loop.
    EXPECT_EQ(matched, 5);
    const auto lives = dataReader::readText(a.at("geneticData.csv"), "geneticData");
    ASSERT_TRUE(lives.found());
    // The first stored life lasted about the 3 seconds that shortGeneticRun() allows.
    EXPECT_NEAR(lives.rows[0][0], 3.0f, 0.03f);
}

TEST(TwiddleExperiment, ARunOfSixExperimentsWritesATrendOfSixRowsAndRepeats) {
    // Runs one full experiment in its own world and returns its best fitness. The static settings
    // are restored on both sides, so the second call starts from the same state as the first.
    auto runOnce = [](const std::string& desktop) {
        twiddleSettings::restoreDefaults();
        experimentRunSettings settings;
        settings.seed = 9;
        settings.desktop = desktop;
        experimentRun run(settings);
        TwiddleExperimentSetup setup;
        setup.startingTime = 2.0f;
        const TwiddleExperiment scene = buildTwiddleExperimentScene(run.world(), setup);
        twiddleManager& manager = *scene.manager;
        EXPECT_TRUE(run.runUntil([&] { return manager.experimentsFinished() >= 6; }));
        EXPECT_TRUE(manager.saveTrend());
        EXPECT_EQ(manager.experiments.size(), 4u);
        EXPECT_EQ(run.errorCount(), 0) << run.lastError();
        twiddleSettings::restoreDefaults();
        return manager.bestFitness;
    };
    ScratchFolder first;
    ScratchFolder second;
    const float best = runOnce(first.str());
    // Compared exactly: with the same seed even the last bit of the result has to repeat.
    EXPECT_EQ(runOnce(second.str()), best);
    const std::string trend = tuningtest::readText(first.path() / "TwiddleTrend.csv");
    EXPECT_EQ(trend.substr(0, trend.find('\n')), "overallFitness, ");
    // Seven line ends: the header and one row for each of the six experiments.
    EXPECT_EQ(std::count(trend.begin(), trend.end(), '\n'), 7);
    EXPECT_EQ(trend, tuningtest::readText(second.path() / "TwiddleTrend.csv"));
    EXPECT_EQ(filesBelow(first.path()), filesBelow(second.path()));
    // Four drones that all lived their time score about 4 * 0.5.
    EXPECT_GT(best, 1.5f);
}

TEST(ExperimentClock, EachReadingMovesItOnByATickAndTheSeedSetsTheStart) {
    experimentClock a(0);
    experimentClock b(0);
    experimentClock later(1);
    const std::int64_t t0 = a.ticks();
    // Reading the clock is itself a change of state: two readings of one clock never give the same
    // tick, while `b` keeps a count of its own.
    EXPECT_EQ(a.ticks(), t0 + 1);
    EXPECT_EQ(b.ticks(), t0);
    // 0.02 seconds are 200,000 ticks below, so one step of the seed moves the start by 10,000,000
    // ticks, a whole second.
    EXPECT_EQ(later.ticks(), t0 + 10'000'000);
    a.advanceSeconds(0.02);
    // Two readings of `a` came before this one, hence the 2 on top of the advance.
    EXPECT_EQ(a.ticks(), t0 + 2 + 200'000);
    EXPECT_EQ(a.localOffsetSeconds(a.now()), 0);
}

TEST(ExperimentScenes, BothScenesLoadByNameAndStartTheirTuners) {
    engine::World world(tuningtest::quietSettings("/nonexistent-tuning-scenes"));
    registerTuningScenes(world);
    ASSERT_TRUE(world.scenes().loadNow(kGeneticExperimentScene));
    world.step(0.02f);
    GAmanager* ga = world.findObjectOfType<GAmanager>();
    ASSERT_NE(ga, nullptr);
    // One step is enough for the set-up: the manager has made its whole population and waits in
    // state -1.
    EXPECT_EQ(ga->step, -1);
    EXPECT_EQ(ga->liveChildren(), GAmanager::populationSize);
    EXPECT_TRUE(ga->autoSave);

    ASSERT_TRUE(world.scenes().loadNow(kTwiddleExperimentScene));
    world.step(0.02f);
    // Loading the second scene replaces the first, so the genetic manager must be gone.
    EXPECT_EQ(world.findObjectOfType<GAmanager>(), nullptr);
    twiddleManager* tw = world.findObjectOfType<twiddleManager>();
    ASSERT_NE(tw, nullptr);
    EXPECT_EQ(tw->twiddleStep, -1);
    EXPECT_EQ(tw->transform().childCount(), 4);
    EXPECT_EQ(tw->myVals, gainVector::defaults());
    // Restores the static settings of both tuners, so that later tests do not depend on this one.
    GeneticSettings::restoreDefaults();
    twiddleSettings::restoreDefaults();
}
