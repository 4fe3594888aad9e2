#pragma once
// Twiddle: a coordinate-wise search over the gain vector. It changes one gain at a time by
// its own step, keeps the change if the experiment scores better, tries the opposite change if
// not, and grows (x 1.1) or shrinks (x 0.9) each step according to success. One experiment
// flies the same gains on every circuit of `experiments` at once, one drone per circuit, and
// sums their fitness; experiments grow longer as the search goes on.
//
// Search states (twiddleStep): -2 launch a baseline, -1 wait for it, 0 try gain iPC + change
// (after measuring the baseline again when the experiments have grown longer), 1 wait for that
// trial, 2 wait for the trial of the opposite change, 3 wait for the baseline measured again.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/template.h"
#include "tuning/data_saver.h"
#include "tuning/optimization_manager.h"

class twiddleManager : public OptimizationManager {
public:
    void start() override;
    void update() override;

    /// Clones one drone per circuit of `experiments`, 75 units apart along the world's forward
    /// axis from the manager, each flying the current gains.
    void startExperiment();
    /// Adds a drone's fitness to the running experiment (a fiftieth of it for a killed drone);
    /// with the last drone the result is ready and goes into the trend table.
    void setExperimentResult(float fitness, bool naturalDeath) override;
    /// Writes a statistics file (the gains and the changes); `writtenPath` gets its path when it
    /// was written.
    void SaveStats(std::span<const float> stats, std::span<const float> pc,
                   std::string* writtenPath = nullptr);
    /// One step of the search; true once it has finished.
    bool twiddle();
    /// Writes the "TwiddleTrend" file now; false (error in the log) if that fails.
    bool saveTrend(std::string* writtenPath = nullptr);

    /// The gains as they stand outside a running trial: the current vector with the trial's
    /// change taken back.
    std::vector<float> bestKnownGains() const;
    /// Experiments whose result is in.
    int experimentsFinished() const { return ds ? ds->counter : 0; }
    int statisticsFilesWritten() const { return m_statsWritten; }
    /// The search has ended: every change has shrunk below its bounds.
    bool searchFinished() const { return m_finished; }

    /// The drone to clone; it carries a twiddleBehaviour.
    engine::Template originalIndividual;
    /// Experiments started.
    int actualGeneration = 0;
    /// Experiment durations, seconds: the first, the current, the cap and the growth per trial.
    float startingTime = 3.0f;
    float actualTime = 0.0f;
    float maxExpTime = 30.0f;
    float step = 0.25f;
    /// One circuit per drone of an experiment.
    std::vector<engine::Template> experiments;
    /// The current gain vector.
    std::vector<float> myVals;
    /// The current step of each gain.
    std::vector<float> potencialChanges;
    bool resObtained = false;
    /// The summed fitness of the running or last experiment.
    float tmpFitness = 0.0f;
    /// Drones of the running experiment that reported.
    int expCounter = 0;
    /// The gains file to load (in `folder`, without ".csv") and whether to load it now.
    std::string PathFileToRead;
    bool readFile = false;
    /// Write a statistics file at the start of each pass over the gains.
    bool autoSave = false;
    /// Folder of the gains file and the statistics files below the desktop folder.
    std::string folder;
    /// Writes the "TwiddleTrend" file on the next frame when set.
    bool save = false;
    /// The "TwiddleTrend" table.
    std::optional<dataSaver> ds;
    int indxSaving = 0;
    float bestFitness = -50.0f;
    float threshold = 1e-7f;
    float minimumValueToCorrect = 1e-6f;
    int twiddleStep = -2;
    int iPC = 0;

private:
    bool takeResult();
    void improved(const char* tail);
    /// Tries gain iPC + its change.
    void startTrial();
    void readGainsFile();

    int m_statsWritten = 0;
    bool m_reportedTableFull = false;
    bool m_cannotRun = false;
    bool m_finished = false;
    /// The experiment duration at which bestFitness was measured, seconds.
    float m_bestMeasuredAt = 0.0f;
};
