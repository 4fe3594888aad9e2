/*
 * Runs a genetic algorithm over cloned drones as a state machine that update advances by at most
 * one stage per call. While clones fly (step -1) their records are gathered by
 * storeDataAboutIndividualLife. Steps 0 to 4 then rank the records, pick the best, save and
 * requeue the elite, breed the rest into ksList and reset placement and time limit; step 5 turns
 * ksList into clones and returns to -1. Later stages rely on the ascending fitness order made in
 * stepRank. storeSons raises hasReachedMaximum to end breeding, and
 * generatePopulationFromStoredGenes lowers it again.
 */
#include "tuning/ga_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/math.h"
#include "sim/quoted_text.h"
#include "tuning/data_reader.h"
#include "tuning/experiment_path.h"
#include "tuning/genetic_settings.h"

namespace {
// Frames the ranking waits for clones that were told to report. Each reports on its own next
// step, in the same frame when it runs after the manager, in the next one otherwise; the limit
// is only reached by a clone that does not run at all.
constexpr int kMaxRankWaitFrames = 10;
} // namespace

void GAmanager::setExperimentResult(float, bool) {}

void GAmanager::start() {
    // Stays at -2 unless initializeRndPopulation reaches its last line, so an early return there
    // leaves update with no stage to run.
    step = -2;
    // Has to be taken before cloning starts, because advancePlacement moves nextPosition and later
    // generations start again from this point.
    storeInitialPos = nextPosition;
    reseedFromClock();
    initializeRndPopulation();
    initializeds();
    timeStepLevel = GeneticSettings::timelimit;
    const int slots = transform().childCount();
    sons.assign(static_cast<std::size_t>(slots), nullptr);
    fitnesses.assign(static_cast<std::size_t>(slots), 0.0f);
    fillIndx = 0;
    std::size_t genes = 0;
    if (slots > 0)
        if (auto* first = transform().child(0).object().getComponent<geneticBehaviour>())
            genes = first->valsAlphas.size();
    // Column names for SaveStats, whose rows hold the fitness and then the genes. The number is
    // the column's position counted from 1: three genes give "fitness", "Attr2", "Attr3", "Attr4".
    // dataReader::Result::gains looks for "fitness" in first place to skip it.
    attributes.assign(1, "fitness");
    for (std::size_t i = 0; i < genes; ++i)
        attributes.push_back("Attr" + std::to_string(i + 2));
}

void GAmanager::reseedFromClock() {
    // The tick count cut to its low 32 bits.
    const auto ticks = static_cast<std::uint32_t>(world().clock().ticks());
    world().random().seed(static_cast<std::int32_t>(ticks));
}

// Lays clones out in a grid. With rowLength 5, k from 0 to 3 moves along x, and k = 4 goes back to
// the starting x and one row down in z, so clones 0 to 4 share a row and 5 to 9 the next.
void GAmanager::advancePlacement(int k) {
    if ((k + 1) % rowLength != 0) {
        nextPosition.x += distanceBetweenClones;
    } else {
        nextPosition.x = storeInitialPos.x;
        nextPosition.z -= distanceBetweenClones;
    }
}

void GAmanager::initializePopulationVector(bool firstTime) {
    if (!firstTime)
        population.clear();
    population.assign(populationSize, engine::Ref<engine::Object>());
    nOfSonsAlive = 0;
    rowLength = 5;
}

void GAmanager::initializeRndPopulation() {
    initializePopulationVector(true);
    if (originalIndividual.empty()) {
        world().log().error("GAmanager on \"" + object().path() + "\" has no drone template to clone");
        return;
    }
    // Filled for the first clone and reused for the others, so one set-up reads the file once and
    // gives all its clones the same rows.
    std::optional<dataReader::Result> gains;
    for (int k = 0; k < populationSize; ++k) {
        engine::Object& clone = originalIndividual.instantiate(world(), nextPosition, engine::quatIdentity());
        population[static_cast<std::size_t>(k)] = engine::Ref<engine::Object>(clone);
        advancePlacement(k);
        geneticBehaviour* ge = clone.getComponent<geneticBehaviour>();
        if (ge == nullptr) {
            world().log().error("GAmanager on \"" + object().path() + "\": the drone template \"" +
                                originalIndividual.name() + "\" carries no geneticBehaviour");
            world().destroy(clone);
            return;
        }
        activeDrone(*ge);
        // Copied before setInitialKs runs on this clone, so freshGenes can later start from the
        // template's own values.
        if (k == 0) {
            m_templateGenes = ge->myVals;
            m_templateAlphas = ge->valsAlphas;
            m_templateFixedValues = ge->fixedValues;
        }
        bool fromFile = false;
        if (readFile) {
            const std::string name = joinExperimentName(folder, PathFileToRead);
            if (!gains)
                gains = dataReader::readFile(world().folders().desktop, name);
            if (gains->outcome == dataReader::Outcome::Missing) {
                world().log().error("Check the filename");
                readFile = false;
                return;
            }
            std::string problem;
            if (gains->outcome == dataReader::Outcome::Unreadable)
                problem = gains->error;
            else if (!gains->hasChanges())
                problem = quotedForMessage(gains->path) + " has no row of changes (line 3)";
            else if (gains->rows[0].size() < ge->myVals.size())
                problem = quotedForMessage(gains->path) +
                          ", line 2: " + std::to_string(gains->rows[0].size()) + " values for " +
                          std::to_string(ge->myVals.size()) + " genes";
            if (!problem.empty()) {
                // Like a missing file, the set-up stops: a run the user asked to start from a
                // file does not quietly start from somewhere else.
                world().log().error("The gains file cannot be read: " + problem);
                readFile = false;
                return;
            }
            ge->setInitialKs(waypointCircuit, gains->rows[0], gains->rows[1]);
            fromFile = true;
        }
        if (!fromFile)
            ge->setInitialKs(waypointCircuit);
        ge->setFather(this);
        // Parenting is what makes a clone count: liveChildren and stepFlying find clones through
        // this transform's children, not through `population`.
        clone.transform().setParent(&transform(), true);
        ++nOfSonsAlive;
    }
    nextPosition = storeInitialPos;
    actGeneration = 1;
    step = -1;
}

// Makes at most howMany clones per call and returns true once the population is full or the list
// is empty; false means call again. The test comes before each clone, so with a population of 40,
// a long enough list and 20 per call, the third call makes none and returns true.
bool GAmanager::generatePopulationFromStoredGenes(int howMany) {
    while (howMany > 0) {
        if (nOfSonsAlive >= populationSize || ksList.empty()) {
            nextPosition = storeInitialPos;
            hasReachedMaximum = false;
            return true;
        }
        // Moved out before pop_front destroys the entry. storeSons adds at the front as well, so
        // the genes stored last are cloned first.
        const std::vector<float> genes = std::move(ksList.front());
        ksList.pop_front();
        engine::Object& clone = originalIndividual.instantiate(
            world(), nextPosition + engine::Vec3(0.0f, 5.0f, 0.0f), engine::quatIdentity());
        // nOfSonsAlive doubles as the index of the next free slot; the check at the top of the
        // loop keeps it inside `population`.
        population[static_cast<std::size_t>(nOfSonsAlive)] = engine::Ref<engine::Object>(clone);
        advancePlacement(nOfSonsAlive);
        if (geneticBehaviour* ge = clone.getComponent<geneticBehaviour>()) {
            activeDrone(*ge);
            ge->setKeys(genes, waypointCircuit);
            ge->setFather(this);
        }
        clone.transform().setParent(&transform(), true);
        ++nOfSonsAlive;
        --howMany;
    }
    return false;
}

// Children already marked for removal can still be in the list, so they are left out of the count.
int GAmanager::liveChildren() const {
    int n = 0;
    for (const engine::Transform* child : transform().children())
        if (!child->object().pendingRemoval())
            ++n;
    return n;
}

void GAmanager::storeDataAboutIndividualLife(geneticBehaviour& ge) {
    if (ge.object().pendingRemoval())
        return;
    // The tables were sized by the number of children, and grow when more records than that come
    // in. Entries from fillIndx on are null, so readers must stop at fillIndx.
    if (fillIndx >= static_cast<int>(sons.size())) {
        sons.resize(static_cast<std::size_t>(fillIndx) + 1);
        fitnesses.resize(static_cast<std::size_t>(fillIndx) + 1);
    }
    // The record is an object of its own, so it outlives the clone. `sons`, survivedSons and
    // bestIndividual share it by pointer: a change made through one list shows in the others.
    auto record = std::make_shared<geneticRecord>(ge.record());
    fitnesses[static_cast<std::size_t>(fillIndx)] = record->fitness;
    sons[static_cast<std::size_t>(fillIndx)] = std::move(record);
    ++fillIndx;
}

void GAmanager::addDataToDs(std::span<const float> data) {
    if (!ds)
        initializeds();
    // The flag keeps the message to one; without it each further life would log the same error.
    if (!ds->addLine(data) && !m_reportedTableFull) {
        m_reportedTableFull = true;
        world().log().error("GAmanager: the \"geneticData\" table is full (" +
                            std::to_string(dataSaver::maxRows) + " rows); later lives are not recorded");
    }
}

void GAmanager::storeSons(std::span<const float> ks) {
    ksList.emplace_front(ks.begin(), ks.end());
    // The flag goes up when the list exceeds the target: with birthListTarget 40, on the 41st
    // entry. The loops in breed and fillBirthList end on it.
    if (static_cast<int>(ksList.size()) > birthListTarget)
        hasReachedMaximum = true;
}

// With autoSave off, writtenPath is left as it was, so the caller has to clear it beforehand.
void GAmanager::SaveStats(std::span<const float> keys, float fitness, std::string* writtenPath) {
    if (!autoSave)
        return;
    // indxSaving 3 in generation 2 gives a name starting "Stat3.gen 2.fit #". The dots do no harm,
    // because experimentFilePath appends ".csv" instead of replacing an extension.
    const std::string name = joinExperimentName(folder, "Stat" + std::to_string(indxSaving) + ".gen " +
                                                            std::to_string(actGeneration) + ".fit #" +
                                                            engine::formatFloat(fitness) + "#");
    dataSaver stats(name, attributes);
    std::vector<float> row;
    row.reserve(keys.size() + 1);
    row.push_back(fitness);
    row.insert(row.end(), keys.begin(), keys.end());
    std::string error;
    if (!stats.addLine(row))
        error = "the row has " + std::to_string(row.size()) + " values for " +
                std::to_string(attributes.size()) + " columns";
    else if (stats.saveOnFile(world().folders().desktop, &error, writtenPath))
        ++m_statsWritten;
    // saveOnFile fills the path before it writes, so after a failure it is emptied again: a path
    // handed back stands for a file that was written.
    if (!error.empty() && writtenPath != nullptr)
        writtenPath->clear();
    if (!error.empty())
        world().log().error("GAmanager: the statistics file \"" + name + "\" was not written: " + error);
    ++indxSaving;
}

void GAmanager::initializeds() {
    // emplace replaces an existing table, so its rows are dropped. Two columns mean that
    // addDataToDs takes at most two values per life.
    ds.emplace("geneticData", std::vector<std::string>{"lifetime", "fitness"});
}

bool GAmanager::saveGeneticData(std::string* writtenPath) {
    if (!ds)
        initializeds();
    std::string error;
    if (ds->saveOnFile(world().folders().desktop, &error, writtenPath))
        return true;
    world().log().error("GAmanager: \"geneticData\" was not written: " + error);
    return false;
}

void GAmanager::update() {
    // A one-time request, cleared before the write so that a failing save is not tried again on
    // every update.
    if (save) {
        save = false;
        saveGeneticData();
    }
    switch (step) {
    case -1:
        stepFlying();
        break;
    case 0:
        stepRank();
        break;
    case 1:
        stepSelect();
        break;
    case 2:
        stepElite();
        break;
    case 3:
        stepBreed();
        break;
    case 4:
        stepPrepare();
        break;
    case 5:
        stepGenerate();
        break;
    default:
        break; // -2: the set-up did not finish
    }
}

// With no clone left, ranking can start. With one to three left, they are told to report and
// ranking waits for them in stepRank; with more, the generation flies on.
void GAmanager::stepFlying() {
    const int alive = liveChildren();
    m_rankWaitFrames = 0;
    if (alive == 0) {
        step = 0;
        world().log().info("-1 passed - All sons have lived until their limit and sent the data -");
    } else if (alive <= 3) {
        for (engine::Transform* child : transform().children())
            if (!child->object().pendingRemoval())
                if (auto* ge = child->object().getComponent<geneticBehaviour>())
                    ge->fatherSayIHaveToSendMyData = true;
        step = 0;
        world().log().info("-1 passed - most of the sons died, saved the most adapted to the experiment -");
    }
}

void GAmanager::stepRank() {
    // Rank only once the clones told to report are all in.
    if (liveChildren() > 0 && ++m_rankWaitFrames <= kMaxRankWaitFrames)
        return;
    // Only the filled part is copied, as the sort reads through each pointer. The best record ends
    // up last, and equal fitnesses keep their order of arrival, which keeps runs repeatable.
    survivedSons.assign(sons.begin(), sons.begin() + fillIndx);
    std::stable_sort(survivedSons.begin(), survivedSons.end(),
                     [](const auto& a, const auto& b) { return a->fitness < b->fitness; });
    // A generation without records is still entered, with NaN as its best fitness and no genes.
    // The last field is empty until stepElite fills in the statistics file.
    m_ranked.push_back(
        {actGeneration,
         fillIndx,
         survivedSons.empty() ? std::numeric_limits<float>::quiet_NaN() : survivedSons.back()->fitness,
         GeneticSettings::timelimit,
         survivedSons.empty() ? std::vector<float>{} : survivedSons.back()->myVals,
         {}});
    step = 1;
    world().log().info("0 passed - Sons are stored and sorted -");
}

void GAmanager::stepSelect() {
    // The best are at the back, so the last 20 are taken: of 50 records, positions 30 to 49. Fewer
    // than 20 are taken whole.
    const std::size_t n = std::min<std::size_t>(20, survivedSons.size());
    bestIndividual.assign(survivedSons.end() - static_cast<std::ptrdiff_t>(n), survivedSons.end());
    step = 2;
    world().log().info("1 passed - best sons have been selected -");
}

std::vector<std::shared_ptr<geneticRecord>> GAmanager::elite() const {
    // bestIndividual keeps the ascending order, so its last five are the top five, best at the
    // end.
    const std::size_t n = std::min<std::size_t>(5, bestIndividual.size());
    return {bestIndividual.end() - static_cast<std::ptrdiff_t>(n), bestIndividual.end()};
}

void GAmanager::stepElite() {
    // Best last: the last file written is the best clone's.
    std::string written;
    for (const auto& record : elite()) {
        storeSons(record->myVals);
        // Cleared each time round, so that a save that is switched off or fails for the best
        // record leaves an empty name and not that of a weaker one.
        written.clear();
        SaveStats(record->myVals, record->fitness, &written);
        world().log().info("generatedReinjectedSon");
    }
    if (!m_ranked.empty())
        m_ranked.back().bestStatisticsFile = written;
    step = 3;
    world().log().info("2 passed - elité sons have been reinjected in the birth-list and saved -");
}

void GAmanager::stepBreed() {
    // The elite alone may already have filled the list, in which case no child is bred.
    if (!hasReachedMaximum)
        breed();
    step = 4;
    world().log().info("3 passed - the rest of the population has been queued in the birth-list -");
}

// Parents are drawn from all of survivedSons, not just from bestIndividual. The loop has three
// ways out: the list is full, no record is below maxSonsPerParent, or too many draws in a row have
// failed. The last two hand over to fillBirthList, so the list gets filled either way.
void GAmanager::breed() {
    engine::Random& random = world().random();
    const bool singleBest = bestIndividual.size() == 1;
    int failedDraws = 0;
    while (!hasReachedMaximum) {
        const bool anyParent = std::any_of(survivedSons.begin(), survivedSons.end(), [](const auto& r) {
            return r->numberOfSonsCreated < static_cast<float>(maxSonsPerParent);
        });
        if (!anyParent) {
            fillBirthList(survivedSons.empty()
                              ? "no clone reported in generation " + std::to_string(actGeneration)
                              : "every parent has fathered " + std::to_string(maxSonsPerParent) +
                                    " children");
            return;
        }
        if (failedDraws >= maxFailedDraws) {
            fillBirthList("no pair of parents in " + std::to_string(maxFailedDraws) + " draws");
            return;
        }
        // Every draw depends on the clock's tick count at this moment, so the clock has to move
        // between passes; otherwise a failed draw would repeat itself.
        reseedFromClock();
        const int n = static_cast<int>(survivedSons.size());
        geneticRecord& a = *survivedSons[static_cast<std::size_t>(random.range(0, n))];
        const geneticRecord& b = *survivedSons[static_cast<std::size_t>(random.range(0, n))];
        // Two different records are required, except when there is just one: every draw then gives
        // a equal to b, and singleBest lets it be crossed with itself. The limit on children is
        // checked for a alone.
        if ((a.id != b.id || singleBest) && a.numberOfSonsCreated < static_cast<float>(maxSonsPerParent)) {
            storeSons(a.cross(b.myVals, random));
            world().log().info("generatedNewSon");
            // Reset by each success, so maxFailedDraws limits failures in a row, not in total.
            failedDraws = 0;
        } else {
            ++failedDraws;
        }
    }
}

// With fixed values each gene is spread around the template's: gene 0.5 with alpha 0.1 gives a
// margin of 0.1, so 0.4 to 0.6. fabs keeps the bounds in order for negative genes. Otherwise there
// is one gene per alpha, between -1 and 1.
std::vector<float> GAmanager::freshGenes() {
    engine::Random& random = world().random();
    std::vector<float> genes;
    if (m_templateFixedValues) {
        genes = m_templateGenes;
        const std::size_t n = std::min(genes.size(), m_templateAlphas.size());
        for (std::size_t i = 0; i < n; ++i) {
            const float m = std::fabs(genes[i] * m_templateAlphas[i] * 2.0f);
            genes[i] += random.range(-m, m);
        }
    } else {
        genes.assign(m_templateAlphas.size(), 0.0f);
        for (float& g : genes)
            g = random.range(-1.0f, 1.0f);
    }
    return genes;
}

void GAmanager::fillBirthList(const std::string& why) {
    const auto best = elite();
    world().log().error("GAmanager: breeding cannot fill the birth list (" + why + "); filling it with " +
                        (best.empty() ? std::string("fresh genes") : std::string("mutated elite genes")));
    reseedFromClock();
    engine::Random& random = world().random();
    std::size_t k = 0;
    // Ends because each pass stores one entry, and storeSons raises the flag once the target is
    // exceeded. Nothing here depends on the limits that stopped breed.
    while (!hasReachedMaximum) {
        if (best.empty()) {
            storeSons(freshGenes());
        } else {
            // Best first, round and round.
            const geneticRecord& r = *best[best.size() - 1 - k % best.size()];
            std::vector<float> genes = r.myVals;
            geneticBehaviour::mutateGenes(genes, r.valsAlphas, random);
            storeSons(genes);
        }
        ++k;
    }
}

void GAmanager::stepPrepare() {
    nextPosition = storeInitialPos;
    initializePopulationVector(false);
    // actGeneration is still the generation that has just flown: with generationsEachLevel 10 the
    // level rises after generations 10 and 20. The first test also keeps a zero out of the modulo.
    if (generationsEachLevel > 0 && actGeneration % generationsEachLevel == 0) {
        ++actualLevel;
        // Both factors grow, so the limit rises faster than linearly: with timeStepLevel 10 and
        // actualLevel reaching 2 the limit is 20, and at level 3 it is 10.25 * 3 = 30.75. maxTime
        // caps the result.
        GeneticSettings::timelimit = timeStepLevel * static_cast<float>(actualLevel);
        timeStepLevel += 0.25f;
        GeneticSettings::timelimit = std::min(GeneticSettings::timelimit, GeneticSettings::maxTime);
    }
    step = 5;
    world().log().info("4 passed - inizialized variables and setted time -");
}

void GAmanager::stepGenerate() {
    // Spreads cloning over several updates, 20 at a time; step stays 5 until the population is
    // complete.
    if (!generatePopulationFromStoredGenes(20))
        return;
    // Starts the record tables afresh for the new clones; the old records live on through
    // survivedSons and bestIndividual until the next ranking replaces those.
    fillIndx = 0;
    const int slots = liveChildren();
    sons.assign(static_cast<std::size_t>(slots), nullptr);
    fitnesses.assign(static_cast<std::size_t>(slots), 0.0f);
    ++actGeneration;
    step = -1;
    world().log().info("5 passed - new population has been generated. Next experiment duration:" +
                       engine::formatFloat(GeneticSettings::timelimit) + " -");
}
