#pragma once
// The field work of a level template, built from its map's work file (level_work_layout.h)
// into the level's "World" object. Paths below World:
//   Stage <k>        the k-th stage (from 1), shown once the one before is done: Tasks/Zone <n>,
//                    Checkpoint <n> (with Approach, a mark on the way in short of it), Field,
//                    Unloading, Track, Heap; Marker (where the stage's work begins: the
//                    minimap's route leads there)
//   Cart             a grain cart for a vehicle that unloads without a trailer of its own
//   Pieces           Ford, FordExit, FarmGate, Viewpoint, ViewSpot, LookAt, BackSpot
//   PathLine         the ground path to the stage at hand (not in drone levels)
// The level's WorkSite beacon is moved to where the route leads.
// A level with work is won by its last stage (and the farm's goods, which a winning
// conversation shows, come with the work's win); its conversations, as its map writes them,
// are talk along the way.
#include <cstddef>
#include <optional>
#include <vector>

#include "content/game/level_work_layout.h"
#include "content/game/map_layout.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/enums.h"

namespace engine {
class Object;
}
class LevelManager;
class NavmeshPathDraw;

// The stages of a level's work, shown one after another, and the ground path leading to the
// stage at hand.
class LevelWork : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> stages;
    /// Where each stage's work begins.
    std::vector<engine::Ref<engine::Object>> targets;
    engine::Ref<NavmeshPathDraw> path;
    /// The work of each stage's task zones (none for stages without zones): in a drone level
    /// the drone's zone load shows the one of the stage at hand.
    std::vector<std::optional<TaskType>> zoneWork;
    /// The level's work-site beacon: it stands where the HUD's route leads (the stage at hand,
    /// a checkpoint after another), so that it never draws the player elsewhere.
    engine::Ref<engine::Object> site;

    void start() override;
    /// Once the work has won the level (the level end is asked for with the win), the farm's
    /// goods appear, as they do at every win. The drone, once there, carries the load of the
    /// stage at hand; the beacon follows the route.
    void update() override;
    /// Shows the stage after the last one shown.
    void NextStage();
    /// Stage `index` (from 0) is shown: the path leads to its target.
    void StageShown(int index);
    int Current() const { return current; }

private:
    void showDroneLoad();
    void moveSiteToRoute();

    int current = 0;
    bool goodsShown = false;
    /// The drone and the stage whose load it was last given.
    const engine::Object* loadedDrone = nullptr;
    int loadedFor = -1;
};

namespace content {

/// The work of level `index` of `map` into `worldRoot` (the level's "World"); false when the
/// map has none for it (its conversations still end it).
bool buildLevelWork(engine::Object& worldRoot, LevelManager& level, const MapLayout& map, std::size_t index);

/// The work read for `map`, or null when its file is missing or faulty (each fault in the log
/// of `world`, once per run).
const MapWorkLayout* levelWorkOf(engine::World& world, const MapLayout& map);

/// For each level of `map`: whether its work (from `work`, which may be null) wins it.
std::vector<bool> wonByWork(const MapWorkLayout* work, const MapLayout& map);

/// Registers the operations of the content's own components ("LevelWork.NextStage", ...).
void registerWorldContentOperations();

} // namespace content
