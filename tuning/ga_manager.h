#pragma once
// The genetic algorithm. It clones the drone template in a grid of 30, gives each clone a gene
// vector, waits until nearly all have died (left the route, fallen, or lived out the
// generation's time), ranks them by fitness, keeps the best five as elite, breeds the rest of
// the next population by BLX-alpha crossover of randomly drawn pairs, and lengthens the flight
// time every five generations. It runs as a state machine with one step per frame:
//   -2 set-up did not finish, -1 generation flying, 0 rank, 1 select the best, 2 re-inject and
//   save the elite, 3 breed, 4 prepare the next generation and its time, 5 make its clones.
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "tuning/data_saver.h"
#include "tuning/genetic_behaviour.h"
#include "tuning/optimization_manager.h"

class GAmanager : public OptimizationManager {
public:
    /// Clones per generation.
    static constexpr int populationSize = 30;
    /// The birth list is full when it holds more than this many gene vectors.
    static constexpr int birthListTarget = 32;
    /// A record that fathered this many children is not drawn as first parent again.
    static constexpr int maxSonsPerParent = 30;
    /// Consecutive breeding draws without a child after which the breeding gives up.
    static constexpr int maxFailedDraws = 1000;

    void start() override;
    void update() override;

    /// The genetic algorithm takes no per-drone results this way.
    void setExperimentResult(float fitness, bool naturalDeath) override;
    /// Keeps the record of a clone that lived its time (or was told to report), unless the
    /// clone is already gone.
    void storeDataAboutIndividualLife(geneticBehaviour& ge);
    /// Adds a row to the "geneticData" table (refused with an error once it is full).
    void addDataToDs(std::span<const float> data);
    /// Puts a copy of `ks` at the front of the birth list.
    void storeSons(std::span<const float> ks);
    /// With autoSave, writes a statistics file of one row (fitness, keys...); `writtenPath`
    /// gets its path when it was written.
    void SaveStats(std::span<const float> keys, float fitness, std::string* writtenPath = nullptr);
    /// A new "geneticData" table with the columns "lifetime" and "fitness".
    void initializeds();
    void initializePopulationVector(bool firstTime);
    /// The first generation: 30 clones with their first genes.
    void initializeRndPopulation();
    /// Makes up to `howMany` clones from the birth list; true once the population is complete
    /// or the list is used up.
    bool generatePopulationFromStoredGenes(int howMany);
    /// Writes the "geneticData" file now; false (error in the log) if that fails.
    bool saveGeneticData(std::string* writtenPath = nullptr);

    /// What one ranked generation gave.
    struct GenerationResult {
        int generation = 0;
        /// Clones that reported.
        int reported = 0;
        /// The best fitness among them; NaN when none reported.
        float bestFitness = 0.0f;
        /// Life time of the generation's clones, seconds.
        float timelimit = 0.0f;
        /// The genes of the best clone; empty when none reported.
        std::vector<float> bestGenes;
        /// The statistics file written for the best clone, once its elite is saved; empty
        /// before that or without autoSave.
        std::string bestStatisticsFile;
    };
    /// Every generation ranked so far, in order.
    const std::vector<GenerationResult>& rankedGenerations() const { return m_ranked; }
    /// Statistics files written so far.
    int statisticsFilesWritten() const { return m_statsWritten; }
    /// Clones of the manager not yet removed.
    int liveChildren() const;

    /// The drone to clone; it carries a geneticBehaviour.
    engine::Template originalIndividual;
    /// The circuit each clone flies (each gets its own copy).
    engine::Template waypointCircuit;
    std::vector<engine::Ref<engine::Object>> population;
    /// Grid spacing, world units.
    float distanceBetweenClones = 5.0f;
    /// Clones per grid row.
    int rowLength = 5;
    engine::Vec3 storeInitialPos{0.0f};
    /// Where the next clone goes; its value at start is the grid origin.
    engine::Vec3 nextPosition{0.0f};
    /// Gene vectors waiting to be born, newest first.
    std::deque<std::vector<float>> ksList;
    bool hasReachedMaximum = false;
    /// The "geneticData" table.
    std::optional<dataSaver> ds;
    /// Writes the "geneticData" file on the next frame when set.
    bool save = false;
    int indxSaving = 0;
    /// The gains file to start from, in `folder`, without ".csv".
    std::string PathFileToRead;
    bool readFile = false;
    /// Write a statistics file for each elite clone.
    bool autoSave = false;
    /// Folder of the gains file and the statistics files below the desktop folder.
    std::string folder;
    /// The statistics files' column names.
    std::vector<std::string> attributes;
    int nOfSonsAlive = 0;
    /// The per-level flight time, seconds.
    float timeStepLevel = 0.0f;
    int actualLevel = 1;
    int generationsEachLevel = 5;
    int actGeneration = 0;
    int step = -2;
    std::vector<std::shared_ptr<geneticRecord>> sons;
    std::vector<float> fitnesses;
    int fillIndx = 0;
    /// The reported records sorted by fitness, worst first.
    std::vector<std::shared_ptr<geneticRecord>> survivedSons;
    /// The best up to 20 of them, worst first.
    std::vector<std::shared_ptr<geneticRecord>> bestIndividual;

private:
    void advancePlacement(int k);
    void reseedFromClock();
    std::vector<std::shared_ptr<geneticRecord>> elite() const;
    void breed();
    void fillBirthList(const std::string& why);
    std::vector<float> freshGenes();
    void stepFlying();
    void stepRank();
    void stepSelect();
    void stepElite();
    void stepBreed();
    void stepPrepare();
    void stepGenerate();

    // The template's own genes, taken from the first clone before it got its first genes.
    std::vector<float> m_templateGenes;
    std::vector<float> m_templateAlphas;
    bool m_templateFixedValues = false;
    std::vector<GenerationResult> m_ranked;
    int m_statsWritten = 0;
    bool m_reportedTableFull = false;
    int m_rankWaitFrames = 0;
};
