/*
 * Runs the gain search as a state machine that moves at most one state per frame. update() serves
 * save and load requests first, then calls twiddle(), which either launches an experiment or waits
 * for one. startExperiment() hands myVals to the drones, their reports come back through
 * setExperimentResult(), and the last one sets resObtained, which takeResult() clears as it lets
 * the search move on. While a trial flies, myVals contains its change, so readers outside the
 * search should ask bestKnownGains() instead.
 */
#include "tuning/twiddle_manager.h"

#include <cmath>

#include "platform/core/math.h"
#include "sim/quoted_text.h"
#include "tuning/data_reader.h"
#include "tuning/experiment_path.h"
#include "tuning/twiddle_behaviour.h"
#include "tuning/twiddle_settings.h"

void twiddleManager::start() {
    // These values are class-wide, and a drone reads timelimit in its own start(), so they have to
    // be set before the first experiment is launched.
    twiddleSettings::timelimit = startingTime;
    twiddleSettings::step = step;
    twiddleSettings::maxTime = maxExpTime;
    ds.emplace("TwiddleTrend", std::vector<std::string>{"overallFitness"});
    if (potencialChanges.size() != myVals.size()) {
        world().log().error("twiddleManager on \"" + object().path() +
                            "\": " + std::to_string(myVals.size()) + " gains but " +
                            std::to_string(potencialChanges.size()) +
                            " changes; the changes are cut or padded with 0 (a gain whose change is 0 is "
                            "never tried)");
        potencialChanges.resize(myVals.size(), 0.0f);
    }
    if (experiments.empty() || originalIndividual.empty()) {
        world().log().error("twiddleManager on \"" + object().path() +
                            "\" needs a drone template and at least one experiment circuit");
        // With no circuit there would be no drone to report, and the search would wait for its
        // baseline forever. The flag stops the search alone: update() still serves save and load
        // requests.
        m_cannotRun = true;
    }
}

void twiddleManager::update() {
    if (save) {
        // Cleared before the attempt, so a failed write is not retried every frame.
        save = false;
        saveTrend();
    }
    if (readFile) {
        readGainsFile();
        // The frame that loads a file does not step the search; the next one does.
        return;
    }
    if (m_cannotRun)
        return;
    if (twiddle()) {
        m_finished = true;
        world().log().info("Experiment finished");
    }
}

void twiddleManager::readGainsFile() {
    readFile = false;
    const dataReader::Result table =
        dataReader::readFile(world().folders().desktop, joinExperimentName(folder, PathFileToRead));
    if (table.outcome == dataReader::Outcome::Missing) {
        world().log().error("Check the filename");
        return;
    }
    // Collects the reason for refusing the file, whether from the reader or from the checks below.
    // Nothing is copied until it is known to be empty, so a refused file leaves gains and changes
    // untouched.
    std::string problem = table.error;
    if (table.found()) {
        if (!table.hasChanges())
            problem = quotedForMessage(table.path) + " has no row of changes (line 3)";
        else if (table.rows[0].size() > myVals.size())
            problem = quotedForMessage(table.path) + " has " + std::to_string(table.rows[0].size()) +
                      " columns, " + std::to_string(myVals.size()) + " gains are tuned";
    }
    if (!problem.empty()) {
        world().log().error("The gains file cannot be loaded; the gains stay as they were: " + problem);
        return;
    }
    // Row 0 holds the gains and row 1 their changes. Fewer columns than gains are accepted: with 4
    // gains and 3 columns, the fourth gain and its change keep their values.
    for (std::size_t i = 0; i < table.rows[0].size(); ++i) {
        myVals[i] = table.rows[0][i];
        potencialChanges[i] = table.rows[1][i];
    }
    world().log().info("file readed");
    // bestFitness was scored with the old gains, so the search goes back to the first gain and
    // flies a new baseline.
    twiddleStep = -2;
    iPC = 0;
}

void twiddleManager::startExperiment() {
    engine::Vec3 p = transform().position();
    for (const engine::Template& c : experiments) {
        engine::Object& clone = originalIndividual.instantiate(world(), p, engine::quatIdentity());
        if (auto* drone = clone.getComponent<twiddleBehaviour>()) {
            activeDrone(*drone);
            drone->setKeys(myVals, c);
            drone->setFather(this);
        } else {
            world().log().error("twiddleManager: the drone template \"" + originalIndividual.name() +
                                "\" carries no twiddleBehaviour");
        }
        clone.transform().setParent(&transform(), true);
        // The first drone starts at the manager's position, the second 75 units ahead and the
        // third 150.
        p += engine::axis::forward * 75.0f;
    }
    ++actualGeneration;
    world().log().info("Experiment " + std::to_string(actualGeneration) + " started");
}

void twiddleManager::setExperimentResult(float fitness, bool naturalDeath) {
    // The first report of an experiment clears the previous sum here and not at launch, so
    // tmpFitness stays readable until then.
    if (expCounter == 0)
        tmpFitness = 0.0f;
    // A score of 100 adds 100 after a natural death but only 2 after a kill, which turns the
    // search away from gains that lose the drone.
    tmpFitness += naturalDeath ? fitness : fitness / 50.0f;
    ++expCounter;
    if (expCounter == static_cast<int>(experiments.size())) {
        // Back to zero so that the next experiment's first report starts a new sum.
        expCounter = 0;
        resObtained = true;
        const float row[] = {tmpFitness};
        if (!ds)
            ds.emplace("TwiddleTrend", std::vector<std::string>{"overallFitness"});
        // A full table costs only the record: the result has already been flagged, so the search
        // goes on, and the error is logged once.
        if (!ds->addLine(row) && !m_reportedTableFull) {
            m_reportedTableFull = true;
            world().log().error("twiddleManager: the \"TwiddleTrend\" table is full (" +
                                std::to_string(dataSaver::maxRows) +
                                " rows); later experiments are not recorded");
        }
    }
}

// Writes `stats` as the first row and `pc` as the second, the same order in which readGainsFile()
// takes gains and changes.
void twiddleManager::SaveStats(std::span<const float> stats, std::span<const float> pc,
                               std::string* writtenPath) {
    const std::string name = joinExperimentName(folder, "Stat" + std::to_string(indxSaving) + ".fit #" +
                                                            engine::formatFloat(bestFitness) + "#");
    std::vector<std::string> columns;
    for (std::size_t i = 0; i < myVals.size(); ++i)
        columns.push_back("Attr" + std::to_string(i + 1));
    dataSaver file(name, std::move(columns));
    std::string error;
    // A row that does not fit stops the chain, so nothing is written to disk and m_statsWritten
    // stays as it was.
    if (!file.addLine(stats) || !file.addLine(pc))
        error = "more values than the " + std::to_string(myVals.size()) + " columns";
    else if (file.saveOnFile(world().folders().desktop, &error, writtenPath))
        ++m_statsWritten;
    // Leaves the caller an empty path after a failure.
    if (!error.empty() && writtenPath != nullptr)
        writtenPath->clear();
    if (!error.empty())
        world().log().error("twiddleManager: the statistics file \"" + name + "\" was not written: " + error);
    // Advances after a failure too, so a number is not used again.
    ++indxSaving;
}

bool twiddleManager::saveTrend(std::string* writtenPath) {
    if (!ds)
        ds.emplace("TwiddleTrend", std::vector<std::string>{"overallFitness"});
    std::string error;
    if (ds->saveOnFile(world().folders().desktop, &error, writtenPath))
        return true;
    world().log().error("twiddleManager: \"TwiddleTrend\" was not written: " + error);
    return false;
}

std::vector<float> twiddleManager::bestKnownGains() const {
    std::vector<float> v = myVals;
    // iPC can equal the number of gains between the end of a pass and the next twiddle() call, so
    // it is checked before it is used as an index.
    if (iPC >= 0 && iPC < static_cast<int>(v.size()) && iPC < static_cast<int>(potencialChanges.size())) {
        // With a gain of 1.0 and a change of 0.2, the vector holds 1.2 in state 1 and 0.8 in state
        // 2; both branches give back 1.0.
        if (twiddleStep == 1)
            v[static_cast<std::size_t>(iPC)] -= potencialChanges[static_cast<std::size_t>(iPC)];
        else if (twiddleStep == 2)
            v[static_cast<std::size_t>(iPC)] += potencialChanges[static_cast<std::size_t>(iPC)];
    }
    return v;
}

// Consumes the result, so one finished experiment causes one state change.
bool twiddleManager::takeResult() {
    if (!resObtained)
        return false;
    resObtained = false;
    return true;
}

void twiddleManager::startTrial() {
    const auto i = static_cast<std::size_t>(iPC);
    world().log().info("twiddle started on indx " + std::to_string(iPC) + "; Experiments duration ->" +
                       engine::formatFloat(actualTime));
    // The change must be in myVals before the launch, because startExperiment() passes that vector
    // to the drones.
    myVals[i] += potencialChanges[i];
    startExperiment();
    twiddleStep = 1;
}

// Accepts the running trial: myVals already holds the better gain, so only the score, its duration
// and the step are updated. A step of 0.2 grows to 0.22. iPC may now equal the number of gains;
// twiddle() wraps it on its next call.
void twiddleManager::improved(const char* tail) {
    world().log().info("IMPROVED  [" + engine::formatFloat(tmpFitness) + "<->" +
                       engine::formatFloat(bestFitness) + "]. " + tail);
    bestFitness = tmpFitness;
    m_bestMeasuredAt = actualTime;
    potencialChanges[static_cast<std::size_t>(iPC)] *= 1.1f;
    ++iPC;
}

bool twiddleManager::twiddle() {
    const int n = static_cast<int>(myVals.size());
    float sum = 0.0f;
    // Absolute values, so that changes of opposite sign do not cancel out and end the search
    // early.
    for (float c : potencialChanges)
        sum += std::fabs(c);
    if (n == 0 || sum < threshold)
        return true;
    // Tested before the wrap below, since iPC may still be n here. State 0 is left within the same
    // call, so waiting frames do not write the file again.
    if (autoSave && iPC % n == 0 && twiddleStep == 0) {
        SaveStats(myVals, potencialChanges);
        world().log().info("Saved Individual on file " + std::to_string(iPC));
    }
    iPC %= n;
    const int begin = iPC;
    // Skips gains whose step is too small to matter, and ends the search after a full circle
    // without a usable one. With steps 0, 0.2, 0 and iPC at 2, it passes 0 and stops at 1. During
    // a trial the step at iPC is unchanged, so the index stays put.
    while (std::fabs(potencialChanges[static_cast<std::size_t>(iPC)]) < minimumValueToCorrect) {
        iPC = (iPC + 1) % n;
        if (iPC == begin)
            return true;
    }
    const auto i = static_cast<std::size_t>(iPC);
    switch (twiddleStep) {
    case -2:
        world().log().info("Launched experiment -1 ");
        startExperiment();
        m_bestMeasuredAt = twiddleSettings::timelimit;
        twiddleStep = -1;
        break;
    case -1:
        if (!takeResult())
            break;
        world().log().info("obteined results of exp -1, initial fitness [" + engine::formatFloat(tmpFitness) +
                           "]");
        bestFitness = tmpFitness;
        twiddleStep = 0;
        break;
    case 0:
        // With the default settings the first trial raises 3.0 s to 3.25 s, which differs from the
        // baseline's duration and leads to state 3. Once the cap is reached the duration stops
        // changing, and trials start directly.
        actualTime = twiddleSettings::increaseTimeLimit();
        // Fitness grows with flight time: a trial is compared with the current gains flown
        // for as long, so the baseline is measured again whenever the duration has changed.
        if (actualTime != m_bestMeasuredAt) {
            world().log().info("baseline measured again for the new duration ->" +
                               engine::formatFloat(actualTime));
            startExperiment();
            twiddleStep = 3;
            break;
        }
        startTrial();
        break;
    case 3:
        if (!takeResult())
            break;
        world().log().info("obteined results of the baseline at " + engine::formatFloat(actualTime) + " s [" +
                           engine::formatFloat(tmpFitness) + "<->" + engine::formatFloat(bestFitness) + "]");
        bestFitness = tmpFitness;
        m_bestMeasuredAt = actualTime;
        startTrial();
        break;
    case 1:
        if (!takeResult())
            break;
        // A tie counts as no improvement.
        if (tmpFitness > bestFitness) {
            improved("increase & next iPC");
            twiddleStep = 0;
        } else {
            world().log().info("no improvements  [" + engine::formatFloat(tmpFitness) + "<->" +
                               engine::formatFloat(bestFitness) + "]. revert & repeat experiment");
            // Twice the change, because the failed trial has already added it once: 1.2 - 2 * 0.2
            // = 0.8.
            myVals[i] -= 2.0f * potencialChanges[i];
            startExperiment();
            twiddleStep = 2;
        }
        break;
    case 2:
        if (!takeResult())
            break;
        if (tmpFitness > bestFitness) {
            improved("increase & next iPC");
        } else {
            world().log().info("no improvements  [" + engine::formatFloat(tmpFitness) + "<->" +
                               engine::formatFloat(bestFitness) + "]. reset changes & next iPC");
            // Neither direction helped, so the gain returns from 0.8 to 1.0 and its step shrinks
            // from 0.2 to 0.18.
            myVals[i] += potencialChanges[i];
            potencialChanges[i] *= 0.9f;
            ++iPC;
        }
        // iPC equal to n means the pass is over, and the next one opens with a fresh baseline;
        // otherwise the next gain is tried.
        twiddleStep = iPC == n ? -2 : 0;
        break;
    default:
        break;
    }
    return false;
}
