#pragma once
// The tuning experiments' content: drone templates built on the simulated drone that carry a
// tuner's component with the controller's default gains, the circuits the experiments fly,
// and the two experiment scenes (the genetic algorithm's grid of 30 clones and twiddle's row
// of drones, one per circuit).
#include <string>
#include <vector>

#include "content/sim/sim_content.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace engine {
class World;
class Object;
} // namespace engine
class GAmanager;
class twiddleManager;

/// The physics layer of experiment drones. It ignores itself: the clones of one experiment fly
/// through each other, each as if alone, and still land on the ground.
inline constexpr int kExperimentLayer = 8;

/// The drone build of the experiments: the simulated drone with still rotors (the spin is only
/// drawn, and nobody watches a headless run).
SimDroneDesign experimentDroneDesign();

/// The spread (alpha) of each gene of the default gain vector for the genetic algorithm: the
/// first generation starts within +-2 alpha of each default gain, crossover reaches alpha of
/// the parents' distance beyond them, mutation alpha / 5. The unused gene 21 has 0.
std::vector<float> defaultGeneAlphas();
/// Twiddle's first step per gain: a tenth of each default gain (0 for the unused gene 21, so
/// it is never tried).
std::vector<float> defaultTwiddleChanges();

/// "Genetic Drone": the simulated drone with a geneticBehaviour (disabled until the manager
/// enables it) holding the default gains as genes with fixedValues and defaultGeneAlphas().
/// The whole tree is on kExperimentLayer.
/// With `hidebody` the clones hide their hull and rotors when they start.
engine::Template geneticDroneTemplate(const SimDroneDesign& design = experimentDroneDesign(),
                                      bool hidebody = false);
/// "Twiddle Drone": the simulated drone with a twiddleBehaviour, on kExperimentLayer.
engine::Template twiddleDroneTemplate(const SimDroneDesign& design = experimentDroneDesign(),
                                      bool hidebody = false);

/// The genetic algorithm's circuit: a square of side 30 (a 120-unit loop), first leg along +z.
engine::Template geneticCircuitTemplate();
/// Twiddle's experiment circuits, all different and all going +z first: a square, a long
/// rectangle, a triangle and a pentagon with a sharp bend.
std::vector<engine::Template> twiddleCircuitTemplates();

struct GeneticExperimentSetup {
    /// Where the first clone goes (the manager's nextPosition); later generations start 5 units
    /// higher. Clones below height 1 are killed, so this is in the air.
    engine::Vec3 gridOrigin{0.0f, 3.0f, 0.0f};
    /// Statistics files for the elite of each generation.
    bool autoSave = true;
    /// Folder of the statistics files and of the gains file below the desktop folder.
    std::string folder = "GA";
    bool readFile = false;
    std::string PathFileToRead;
    bool hideBodies = false;
};
struct GeneticExperiment {
    engine::Ref<engine::Object> managerObject;
    engine::Ref<GAmanager> manager;
};
/// Ground, light, camera and the GAmanager with the genetic drone and circuit. The manager
/// makes its clones when it starts (on the first frame).
GeneticExperiment buildGeneticExperimentScene(engine::World& world, const GeneticExperimentSetup& setup = {});

struct TwiddleExperimentSetup {
    /// Where the first drone of each experiment goes; the others follow 75 units apart along +z.
    engine::Vec3 origin{0.0f, 3.0f, 0.0f};
    /// The gains to start from and their first steps.
    std::vector<float> gains;
    std::vector<float> changes;
    /// Experiment durations, seconds.
    float startingTime = 3.0f;
    float step = 0.25f;
    float maxExpTime = 30.0f;
    /// Statistics files at the start of each pass over the gains.
    bool autoSave = true;
    std::string folder = "Twiddle";
    bool readFile = false;
    std::string PathFileToRead;
    bool hideBodies = false;
};
struct TwiddleExperiment {
    engine::Ref<engine::Object> managerObject;
    engine::Ref<twiddleManager> manager;
};
/// Ground, light, camera and the twiddleManager with the twiddle drone and every circuit of
/// twiddleCircuitTemplates(). Empty gains or changes mean the defaults.
TwiddleExperiment buildTwiddleExperimentScene(engine::World& world, const TwiddleExperimentSetup& setup = {});

/// Registers kGeneticExperimentScene and kTwiddleExperimentScene with the default setups.
void registerTuningScenes(engine::World& world);
inline const std::string kGeneticExperimentScene = "GeneticExperiment";
inline const std::string kTwiddleExperimentScene = "TwiddleExperiment";
