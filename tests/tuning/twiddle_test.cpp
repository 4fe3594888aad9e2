// Twiddle's search table, driven by experiment drones that fly nothing: the test hands the
// manager each drone's result.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/sim/tuning/tuning_content.h"
#include "tuning/data_reader.h"
#include "tuning/twiddle_behaviour.h"
#include "tuning/twiddle_manager.h"
#include "tuning/twiddle_settings.h"
#include "tuning_test_support.h"

using engine::Vec3;
using tuningtest::countLines;
using tuningtest::ScratchFolder;

namespace {

// Stands in for a real drone: it takes its ID at start, does nothing per frame and keeps the gains
// it was given. The fixture reports results to the manager in its place, so a test decides every
// fitness and can follow the search frame by frame.
class scriptedDrone : public twiddleBehaviour {
public:
    void start() override { setID(); }
    void update() override {}
    void setKeys(std::span<const float> ks, const engine::Template&) override {
        // Copied, because a span does not own its values and the test reads the keys after the
        // call has returned.
        keys.assign(ks.begin(), ks.end());
    }
    std::vector<float> keys;
};

engine::Template scriptedDroneTemplate() {
    return engine::Template("Scripted Drone", [](engine::World& world) -> engine::Object& {
        engine::Object& o = world.createObject("Scripted Drone");
        // Left disabled on purpose: the launch test expects the manager to be the one that enables
        // each drone.
        o.addComponent<scriptedDrone>().setEnabled(false);
        return o;
    });
}

// Holds nothing but an object. What matters to these tests is the number of circuits, as it sets
// how many drones fly and how many results complete an experiment.
engine::Template emptyCircuit() {
    return engine::Template(
        "Circuit", [](engine::World& world) -> engine::Object& { return world.createObject("Circuit"); });
}

// The folder is declared before the world because the world's settings take its path. Members are
// destroyed in reverse order, so the folder also outlives the world. The manager pointer owns
// nothing: the component belongs to an object in the world.
struct TwiddleFixture : ::testing::Test {
    ScratchFolder dir;
    engine::World world{tuningtest::quietSettings(dir.str())};
    twiddleManager* manager = nullptr;

    TwiddleFixture() {
        engine::Object& o = world.createObject("Twiddle");
        // Away from the origin, with three different coordinates, so that the launch test can tell
        // drone positions relative to the manager from absolute ones.
        o.transform().setPosition(Vec3(1, 3, 2));
        manager = &o.addComponent<twiddleManager>();
        manager->originalIndividual = scriptedDroneTemplate();
        // Two circuits mean two results per experiment, and these are summed. This is why a test
        // that passes 0.5 per drone sees a fitness of 1.
        manager->experiments = {emptyCircuit(), emptyCircuit()};
        manager->folder = "Twiddle";
        // The experiments keep their duration unless a test grows them, so that no baseline
        // is measured again between the search steps a test follows.
        manager->step = 0.0f;
    }
    // The settings are static and outlive the world. Without this, a duration or limit changed by
    // one test would carry over into the next.
    ~TwiddleFixture() override { twiddleSettings::restoreDefaults(); }

    void frame() { world.step(0.02f); }
    /// Both drones of the running experiment report, each naturally.
    void result(float perDrone) {
        // The last of these calls completes the experiment; the manager acts on the sum in its
        // next frame.
        for (std::size_t k = 0; k < manager->experiments.size(); ++k)
            manager->setExperimentResult(perDrone, true);
    }
    /// The next frame runs the search step that waits for a result.
    void resultAndFrame(float perDrone) {
        // The result must come first, since the frame is what consumes it.
        result(perDrone);
        frame();
    }
    // Rebuilds the order in which gains were tried from the log. The index is followed by more
    // text, as in "0; Experiments duration", and stoi stops at the first character that is not a
    // digit.
    std::vector<int> triedIndices() {
        std::vector<int> out;
        const std::string prefix = "twiddle started on indx ";
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test.
        for (const engine::LogLine& line : world.log().lines())
            if (line.text.rfind(prefix, 0) == 0)
                out.push_back(std::stoi(line.text.substr(prefix.size())));
        return out;
    }
};

} // namespace

TEST_F(TwiddleFixture, WithAllChangesZeroTheSearchHasEndedAndNothingIsLaunched) {
    manager->myVals = {0.5f, 0.5f};
    manager->potencialChanges = {0.0f, 0.0f};
    frame();
    frame();
    // One line per frame: a finished search says so again each time it is stepped.
    EXPECT_EQ(countLines(world, "Experiment finished"), 2);
    EXPECT_TRUE(manager->searchFinished());
    EXPECT_EQ(manager->actualGeneration, 0);
    EXPECT_EQ(manager->transform().childCount(), 0);
    // A direct call returns true as well, which tells the caller that the search is over.
    EXPECT_TRUE(manager->twiddle());
}

TEST_F(TwiddleFixture, TinyChangesAreSkippedSoOnlyGainThreeIsEverTried) {
    manager->myVals = std::vector<float>(6, 0.3f);
    manager->potencialChanges = std::vector<float>(6, 1e-7f);
    // The only change large enough to be worth a trial; the other five are far below the minimum.
    manager->potencialChanges[3] = 0.5f;
    frame();
    float fitness = 1.0f;
    for (int k = 0; k < 12; ++k) {
        resultAndFrame(fitness);
        // The results run 1.0, 1.5, 1.3, 1.1, 1.6 and so on, mixing rises and falls, so the search
        // is led through both improvements and failures while it looks for its next gain.
        fitness += k % 3 == 0 ? 0.5f : -0.2f;
    }
    const std::vector<int> tried = triedIndices();
    // Makes sure the loop below has something to check.
    ASSERT_GE(tried.size(), 4u);
    for (int i : tried)
        EXPECT_EQ(i, 3);
    EXPECT_FALSE(manager->searchFinished());
}

TEST_F(TwiddleFixture, EveryChangeBelowTheMinimumEndsTheSearch) {
    manager->myVals = std::vector<float>(3, 0.3f);
    // Not zero, yet still below the minimum, so the search ends in its first frame just as it does
    // with zero changes.
    manager->potencialChanges = std::vector<float>(3, 5e-7f);
    frame();
    EXPECT_TRUE(manager->searchFinished());
    EXPECT_EQ(manager->actualGeneration, 0);
}

TEST_F(TwiddleFixture, AKilledDroneCountsWithAFiftiethOfItsFitness) {
    manager->myVals = {0.5f};
    manager->potencialChanges = {0.1f};
    frame();
    manager->setExperimentResult(0.6f, true);
    // One of two drones has reported, so the experiment is still open.
    EXPECT_FALSE(manager->resObtained);
    manager->setExperimentResult(0.5f, false);
    EXPECT_TRUE(manager->resObtained);
    // The natural result counts in full and the killed one by a fiftieth: 0.6 + 0.5 / 50 = 0.61.
    EXPECT_FLOAT_EQ(manager->tmpFitness, 0.61f);
    // The count of reports is back at zero for the next experiment, and the sum is already in the
    // table, before any further frame has run.
    EXPECT_EQ(manager->expCounter, 0);
    ASSERT_EQ(manager->experimentsFinished(), 1);
    EXPECT_FLOAT_EQ(manager->ds->value(0, 0), 0.61f);
    frame();
    // The baseline is logged as experiment -1. The frame that takes its result also makes it the
    // best fitness so far.
    EXPECT_EQ(countLines(world, "obteined results of exp -1, initial fitness [0.61]"), 1);
    EXPECT_FLOAT_EQ(manager->bestFitness, 0.61f);
}

TEST_F(TwiddleFixture, AnExperimentPutsOneDronePerCircuit75UnitsApartWithTheCurrentGains) {
    manager->myVals = {0.5f, 0.25f};
    manager->potencialChanges = {0.1f, 0.1f};
    // A third circuit, so that the spacing is checked over more than one gap.
    manager->experiments.push_back(emptyCircuit());
    frame();
    EXPECT_EQ(countLines(world, "Launched experiment -1 "), 1);
    EXPECT_EQ(countLines(world, "Experiment 1 started"), 1);
    ASSERT_EQ(manager->transform().childCount(), 3);
    for (int k = 0; k < 3; ++k) {
        engine::Object& d = manager->transform().child(k).object();
        // Drones are lined up along z from the manager's own position: 2, 77 and 152.
        EXPECT_EQ(d.transform().position(), Vec3(1, 3, 2 + 75.0f * static_cast<float>(k)));
        auto* drone = d.getComponent<scriptedDrone>();
        EXPECT_TRUE(drone->enabled());
        // The drones fly the manager's gains unchanged, since the baseline is measured before any
        // change is tried.
        EXPECT_EQ(drone->keys, manager->myVals);
        EXPECT_EQ(drone->father.get(), manager);
    }
}

// Only a strictly higher fitness counts as an improvement. With a tie throughout, gain 0 goes
// through the whole cycle: 0.5 + 0.1 = 0.6, then 0.5 - 0.1 = 0.4, then back to 0.5 with its change
// cut to nine tenths.
TEST_F(TwiddleFixture, AResultEqualToTheBestIsNoImprovement) {
    manager->myVals = {0.5f, 0.5f};
    manager->potencialChanges = {0.1f, 0.1f};
    frame();
    resultAndFrame(0.5f); // baseline: best = 1
    frame();              // trial of gain 0 at 0.6
    EXPECT_FLOAT_EQ(manager->myVals[0], 0.6f);
    resultAndFrame(0.5f);
    EXPECT_EQ(countLines(world, "no improvements  [1<->1]. revert & repeat experiment"), 1);
    // Step 2 waits for the result of the opposite change, which the same frame has already
    // launched.
    EXPECT_EQ(manager->twiddleStep, 2);
    EXPECT_FLOAT_EQ(manager->myVals[0], 0.4f);
    resultAndFrame(0.5f);
    EXPECT_EQ(countLines(world, "no improvements  [1<->1]. reset changes & next iPC"), 1);
    EXPECT_FLOAT_EQ(manager->myVals[0], 0.5f);
    // 0.1 * 0.9 = 0.09, so the next pass searches closer to the current value.
    EXPECT_FLOAT_EQ(manager->potencialChanges[0], 0.09f);
    EXPECT_EQ(manager->iPC, 1);
    EXPECT_EQ(manager->twiddleStep, 0);
}

TEST_F(TwiddleFixture, ImprovementsGrowTheStepAndAFullPassMeasuresANewBaseline) {
    manager->myVals = {0.5f, 0.5f};
    manager->potencialChanges = {0.1f, 0.2f};
    frame();
    resultAndFrame(0.5f); // baseline 1
    frame();              // gain 0 + 0.1
    resultAndFrame(1.0f); // 2 > 1
    EXPECT_EQ(countLines(world, "IMPROVED  [2<->1]. increase & next iPC"), 1);
    EXPECT_FLOAT_EQ(manager->bestFitness, 2.0f);
    // An improvement keeps the trial value and enlarges the change by a tenth, from 0.1 to 0.11.
    EXPECT_FLOAT_EQ(manager->myVals[0], 0.6f);
    EXPECT_FLOAT_EQ(manager->potencialChanges[0], 0.11f);
    EXPECT_EQ(manager->iPC, 1);
    EXPECT_EQ(manager->twiddleStep, 0);
    frame(); // gain 1 + 0.2
    EXPECT_FLOAT_EQ(manager->myVals[1], 0.7f);
    resultAndFrame(0.5f); // worse: try 0.3
    // The opposite change is measured from the value before the trial: 0.5 - 0.2 = 0.3, not 0.7 -
    // 0.2.
    EXPECT_FLOAT_EQ(manager->myVals[1], 0.3f);
    resultAndFrame(1.5f); // 3 > 2 on the opposite change
    EXPECT_EQ(countLines(world, "IMPROVED  [3<->2]. increase & next iPC"), 1);
    EXPECT_FLOAT_EQ(manager->myVals[1], 0.3f);
    // Success in the opposite direction enlarges the change in the same way: 0.2 * 1.1 = 0.22.
    EXPECT_FLOAT_EQ(manager->potencialChanges[1], 0.22f);
    // That was the last gain: a new baseline with the longer experiments.
    EXPECT_EQ(manager->twiddleStep, -2);
    frame();
    EXPECT_EQ(countLines(world, "Launched experiment -1 "), 2);
    // The index returns to the first gain when the baseline is launched.
    EXPECT_EQ(manager->iPC, 0);
}

// The counterpart of the test above. There the last gain improved on its opposite change and the
// search went to step -2; here it improves on the first change, stays at step 0 and carries on
// with the best fitness it has.
TEST_F(TwiddleFixture, AnImprovementOnTheLastGainWrapsToTheFirstWithoutANewBaseline) {
    manager->myVals = {0.5f, 0.5f};
    manager->potencialChanges = {0.1f, 0.1f};
    frame();
    resultAndFrame(0.5f); // baseline 1
    frame();
    resultAndFrame(0.75f); // gain 0 improved: 1.5
    frame();
    resultAndFrame(1.0f); // gain 1 improved: 2
    // One past the last gain: the index stays out of range until the next frame wraps it, so code
    // that reads it between frames must allow for that.
    EXPECT_EQ(manager->iPC, 2);
    EXPECT_EQ(manager->twiddleStep, 0);
    frame();
    EXPECT_EQ(countLines(world, "Launched experiment -1 "), 1);
    EXPECT_EQ(triedIndices(), (std::vector<int>{0, 1, 0}));
}

TEST_F(TwiddleFixture, ExperimentsStartAtThreeSecondsTheFirstTrialFlies3Point25AndTheyStopGrowingAt30) {
    manager->step = 0.25f;
    manager->myVals = {0.5f};
    manager->potencialChanges = {0.1f};
    frame();
    // The first frame has put the starting duration, the manager's step and the ceiling into the
    // static settings.
    EXPECT_EQ(twiddleSettings::timelimit, 3.0f);
    EXPECT_EQ(twiddleSettings::step, 0.25f);
    EXPECT_EQ(twiddleSettings::maxTime, 30.0f);
    resultAndFrame(0.5f);
    // The duration grows to 3.25 here, so this frame launches the baseline again instead of the
    // first trial.
    frame();
    resultAndFrame(0.5f); // the baseline again, at the new duration
    EXPECT_EQ(countLines(world, "twiddle started on indx 0; Experiments duration ->3.25"), 1);
    EXPECT_EQ(manager->actualTime, 3.25f);

    float last = 0.0f;
    // From 3.25 it takes (30 - 3.25) / 0.25 = 107 increases to reach 30; the remaining calls must
    // leave it there.
    for (int k = 0; k < 200; ++k)
        last = twiddleSettings::increaseTimeLimit();
    EXPECT_EQ(last, 30.0f);
    EXPECT_EQ(twiddleSettings::timelimit, 30.0f);
}

// Fitness grows with flight time, so a trial is compared with the current gains flown for as
// long: a longer duration measures the baseline again first.
TEST_F(TwiddleFixture, ALongerDurationMeasuresTheBaselineAgainBeforeTheTrial) {
    manager->step = 0.25f;
    manager->myVals = {0.5f, 0.5f};
    manager->potencialChanges = {0.1f, 0.1f};
    frame();
    resultAndFrame(0.5f); // baseline at 3 s: 1
    frame();              // 3.25 s: the baseline again, with the gains as they are
    // Step 3 waits for the repeated baseline. The gains are still untouched, as the trial's change
    // is applied only after that result.
    EXPECT_EQ(manager->twiddleStep, 3);
    EXPECT_EQ(manager->myVals, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(countLines(world, "baseline measured again for the new duration ->3.25"), 1);
    // This one frame both takes the new baseline and starts the trial, which is why the step is
    // already 1 and gain 0 already 0.6 below.
    resultAndFrame(0.6f); // the same gains score 1.2 over the longer flight
    EXPECT_EQ(countLines(world, "obteined results of the baseline at 3.25 s [1.2<->1]"), 1);
    EXPECT_FLOAT_EQ(manager->bestFitness, 1.2f);
    EXPECT_EQ(manager->twiddleStep, 1);
    EXPECT_FLOAT_EQ(manager->myVals[0], 0.6f);
    // The trial scores 1.1: more than the old baseline, less than the new one.
    resultAndFrame(0.55f);
    EXPECT_EQ(countLines(world, "no improvements  [1.1<->1.2]. revert & repeat experiment"), 1);
    // The opposite change flies the same 3.25 s: no new baseline for it.
    EXPECT_EQ(manager->twiddleStep, 2);
    // 0.7 from each drone makes 1.4, which beats the new baseline of 1.2, so gain 0 is settled and
    // the search moves on.
    resultAndFrame(0.7f);
    EXPECT_EQ(countLines(world, "IMPROVED  [1.4<->1.2]. increase & next iPC"), 1);
    frame(); // gain 1 at 3.5 s: the baseline again
    EXPECT_EQ(countLines(world, "baseline measured again for the new duration ->3.5"), 1);
    EXPECT_EQ(manager->twiddleStep, 3);

    // At the longest duration the baseline stands.
    twiddleManager& m = *manager;
    // Lowers the ceiling to the duration already reached. It can no longer grow, so later trials
    // need no repeated baseline.
    twiddleSettings::maxTime = 3.5f;
    resultAndFrame(0.7f); // the baseline at 3.5 s: 1.4; gain 1's trial starts
    EXPECT_EQ(m.twiddleStep, 1);
    resultAndFrame(0.8f); // 1.6: improved, on to gain 0
    // Remembered so that the next frame can be shown to launch exactly one experiment, the trial
    // itself.
    const int launched = m.actualGeneration;
    frame(); // gain 0, still at 3.5 s: the trial starts at once
    EXPECT_EQ(m.twiddleStep, 1);
    EXPECT_EQ(m.actualGeneration, launched + 1);
    EXPECT_EQ(countLines(world, "baseline measured again for the new duration ->3.5"), 1);
}

TEST_F(TwiddleFixture, AutoSaveWritesAGainsFileAtTheStartOfEachPass) {
    manager->myVals = std::vector<float>(24, 0.5f);
    manager->potencialChanges = std::vector<float>(24, 0.01f);
    // The last gain differs from the others, so that a shifted or shortened row would show up when
    // the file is read back.
    manager->myVals[23] = 0.75f;
    manager->autoSave = true;
    frame();
    resultAndFrame(0.3f);
    frame();
    EXPECT_EQ(countLines(world, "Saved Individual on file 0"), 1);
    EXPECT_EQ(manager->statisticsFilesWritten(), 1);
    // The name carries the file number and the best fitness: 0.3 from each of two drones makes
    // 0.6.
    const std::filesystem::path file = dir.path() / "Twiddle" / "Stat0.fit #0.6#.csv";
    const std::string text = tuningtest::readText(file);
    std::string header;
    for (int i = 1; i <= 24; ++i)
        header += "Attr" + std::to_string(i) + ", ";
    EXPECT_EQ(text.substr(0, text.find('\n')), header);
    // Three lines: the header, the gains and their changes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    // It is itself a gains file: the gains before the trial, and the changes.
    const auto table = dataReader::readFile(dir.str(), "Twiddle\\Stat0.fit #0.6#");
    ASSERT_TRUE(table.found() && table.hasChanges()) << table.error;
    // The running trial has already moved gain 0 to 0.5 + 0.01 = 0.51, but the file holds the
    // value from before it.
    EXPECT_EQ(table.rows[0][0], 0.5f);
    EXPECT_EQ(table.rows[0][23], 0.75f);
    EXPECT_EQ(table.rows[1], std::vector<float>(24, 0.01f));
    // Not again until the next pass.
    resultAndFrame(0.1f);
    resultAndFrame(0.1f);
    // Both directions of gain 0 have failed with 0.2 against 0.6, so this frame starts gain 1.
    // That is still the same pass, and no second file is due.
    frame();
    EXPECT_EQ(manager->statisticsFilesWritten(), 1);
}

TEST_F(TwiddleFixture, TheTrendFileHasAHeaderAndARowPerExperiment) {
    manager->myVals = {0.5f};
    manager->potencialChanges = {0.1f};
    frame();
    resultAndFrame(0.25f);
    frame();
    resultAndFrame(0.5f);
    // A request that the next frame carries out.
    manager->save = true;
    frame();
    // Each row is the sum over the two drones: 0.25 * 2 = 0.5 for the baseline and 0.5 * 2 = 1 for
    // the first trial.
    EXPECT_EQ(tuningtest::readText(dir.path() / "TwiddleTrend.csv"), "overallFitness, \n0.5, \n1, \n");
}

TEST_F(TwiddleFixture, AGainsFileRestartsTheSearchFromItsBaselineAtGainZero) {
    manager->myVals = {0.5f, 0.5f, 0.5f};
    manager->potencialChanges = {0.1f, 0.1f, 0.1f};
    frame();
    resultAndFrame(0.5f);
    frame();
    // A trial is in flight, so the file has to replace gains that are changed at this moment.
    ASSERT_EQ(manager->twiddleStep, 1);
    // Two columns for three gains: the file sets the first two, and the third keeps its value and
    // its change.
    tuningtest::writeText(dir.path() / "Twiddle" / "gains.csv", "Attr1, Attr2, \n0.9, 0.8, \n0.05, 0.04, \n");
    manager->readFile = true;
    manager->PathFileToRead = "gains";
    const int started = manager->actualGeneration;
    frame();
    EXPECT_EQ(countLines(world, "file readed"), 1);
    // The flag is a single request and is cleared once handled, otherwise every frame would load
    // the file and restart the search.
    EXPECT_FALSE(manager->readFile);
    EXPECT_EQ(manager->myVals, (std::vector<float>{0.9f, 0.8f, 0.5f}));
    EXPECT_EQ(manager->potencialChanges, (std::vector<float>{0.05f, 0.04f, 0.1f}));
    EXPECT_EQ(manager->twiddleStep, -2);
    EXPECT_EQ(manager->iPC, 0);
    EXPECT_EQ(manager->actualGeneration, started); // no search step in that frame
}

TEST_F(TwiddleFixture, AGainsFileThatCannotBeLoadedChangesNothing) {
    struct Case {
        const char* name;
        const char* text;
        const char* log;
    };
    // A null text means that no file is written. The others have more columns than there are
    // gains, a field that is not a number, and no second data row for the changes.
    const Case cases[] = {
        {"missing", nullptr, "Check the filename"},
        {"wide", "h\n1, 2, 3, 4, \n1, 2, 3, 4, \n", "wide.csv\" has 4 columns, 3 gains are tuned"},
        {"bad", "h\n1, x, \n1, 2, \n", "bad.csv\", line 2: field 2 (\"x\") is not a number"},
        {"single", "h\n1, 2, \n", "single.csv\" has no row of changes"},
    };
    for (const Case& c : cases) {
        if (c.text != nullptr)
            tuningtest::writeText(dir.path() / "Twiddle" / (std::string(c.name) + ".csv"), c.text);
        // Set afresh for each case, so that the comparison after the frame shows what this file
        // alone has done.
        manager->myVals = {0.5f, 0.5f, 0.5f};
        manager->potencialChanges = {0.1f, 0.1f, 0.1f};
        manager->readFile = true;
        manager->PathFileToRead = c.name;
        frame();
        // The log keeps the lines of earlier cases, so each expected text has to belong to one
        // case only for the count to be 1.
        EXPECT_EQ(countLines(world, c.log), 1) << c.name;
        EXPECT_FALSE(manager->readFile);
        EXPECT_EQ(manager->myVals, std::vector<float>(3, 0.5f)) << c.name;
        EXPECT_EQ(manager->potencialChanges, std::vector<float>(3, 0.1f)) << c.name;
    }
    EXPECT_EQ(countLines(world, "file readed"), 0);
}

TEST_F(TwiddleFixture, TheGainsReachedTakeARunningTrialBack) {
    manager->myVals = {0.5f, 0.5f};
    manager->potencialChanges = {0.1f, 0.1f};
    frame();
    resultAndFrame(0.5f);
    frame();
    // Gain 0 is flying at 0.6, yet the reported gains leave the trial's change out.
    EXPECT_EQ(manager->bestKnownGains(), (std::vector<float>{0.5f, 0.5f}));
    resultAndFrame(0.1f);
    ASSERT_EQ(manager->twiddleStep, 2);
    // Now the opposite change is flying at 0.4, and the answer is still 0.5. It is compared as a
    // float because adding and taking back 0.1 may round.
    EXPECT_FLOAT_EQ(manager->bestKnownGains()[0], 0.5f);
}

namespace {

// Keeps every report in order, so that a test can tell one report from two and see whether each
// was counted as a natural death.
class recordingManager : public OptimizationManager {
public:
    void setExperimentResult(float fitness, bool naturalDeath) override {
        results.emplace_back(fitness, naturalDeath);
    }
    std::vector<std::pair<float, bool>> results;
};

} // namespace

TEST(TwiddleBehaviour, ADroneKilledAsItsTimeRunsOutReportsOnceAsKilled) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    recordingManager& m = world.createObject("manager").addComponent<recordingManager>();
    // With no flight time allowed, the limit is already reached when the drone first runs.
    twiddleSettings::timelimit = 0.0f;
    engine::Object& d = twiddleDroneTemplate().instantiate(world, Vec3(0, 0.5f, 0), engine::quatIdentity());
    // The drone is expected to be destroyed during the steps, after which d and drone must not be
    // used. This handle can still be asked whether the object exists.
    const engine::Ref<engine::Object> ref(d);
    auto& drone = *d.getComponent<twiddleBehaviour>();
    // Enabling the drone and giving it its father are done by hand here, as no twiddleManager
    // launches it.
    drone.setEnabled(true);
    drone.setFather(&m);
    world.step(0.02f);
    // A second frame, so that a repeated report would have a chance to appear.
    world.step(0.02f);
    // This test does not use the fixture, so it restores the static settings itself, and does so
    // before the assertion, which would leave the test early on failure.
    twiddleSettings::restoreDefaults();
    ASSERT_EQ(m.results.size(), 1u);
    EXPECT_FALSE(m.results[0].second);
    EXPECT_FALSE(ref.valid());
    // Without a route the drone is its own route point: no distance sum, and the route
    // point moved only as far as the drone fell in one frame.
    EXPECT_NEAR(m.results[0].first, 0.5f, 1e-4f);
    EXPECT_EQ(countLines(world, "Something is wrong"), 0);
}

TEST(TwiddleBehaviour, GainsAreTheManagersBusinessNotTheDrones) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    twiddleBehaviour& d = world.createObject("d").addComponent<twiddleBehaviour>();
    d.setEnabled(false);
    // getKeys() still returns one value, so a caller gets a list that is not empty.
    EXPECT_EQ(d.getKeys().size(), 1u);
    d.setInitialKs(engine::Template());
    // One line for getKeys() and one for setInitialKs(): both only log that they should not have
    // been called on this kind of drone.
    EXPECT_EQ(countLines(world, "Something is wrong. You shouldn't be here!"), 2);
}
