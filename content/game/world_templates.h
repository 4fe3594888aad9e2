#pragma once
// The field world's pieces as the level templates place them, one function per piece: task
// zones and sets, checkpoints and destination markers, the cuttable crop field with its card
// volume and the way a harvester drives through it, the silo's unloading point, route tracks on the
// ground and in the air, heaps to clear, fords, farm gates, the ground path; and what the
// players and the HUD carry for the field world (the farmer's action relay and tools' effects,
// the cutter's dust and sound, the drone's sparks, the harvester hint).
//
// Object paths below a piece's own root:
//   task set      Zone <k> (TaskToDo; Patches/Patch <n>, Work, Props), from 1
//   crop field    Plot/Row <r>/Crop <n> (tagged "Crops"), Card (FieldInfoController), Entry,
//                 Pass 1 .. Pass 4 (the lanes' ends in driving order)
//   silo          Point (UnloadCropsToTruck; Pipe, Stream), Silo
//   track         Gate <k> (Detector, NeonPipes, lights), Ceiling (tagged "DroneHeight")
#include <string>
#include <vector>

#include "content/game/map_layout.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "state/enums.h"

namespace engine {
class Object;
class World;
} // namespace engine
class CropCollection;
class GateTrigger;
class HudMenuManager;
class MInimapItemController;
class TaskController;
class TaskToDo;
class TPSPositionChange;
class TrackManager;
class TriggerAction;
class UnloadCropsToTruck;
class VehiclePositionChange;

class WorkedPatches;

namespace content {

struct PlayerTemplates;

namespace work {

/// Who works a task set: the farmer on foot, or the drone from above.
enum class Worker { Farmer, Drone };

/// A set of zones of one kind of work at `points` (x, z), each taking `actions` actions. The
/// set raises its waypoint when done (wire it to the next stage), or, as the level's last,
/// ends the level with `message`.
TaskController& taskSet(engine::Object& parent, std::string name, TaskType type, Worker worker,
                        const std::vector<engine::Vec2>& points, int actions, bool endsLevel,
                        const std::string& message);

/// The ground a tractor works from `from` to `to` (both on the ground): a strip of patches,
/// dry soil until it turns, all at once, ploughed (`works` "plough") or sown ("sow").
WorkedPatches& workedStrip(engine::Object& parent, std::string name, engine::Vec3 from, engine::Vec3 to,
                           std::string_view works);

/// A checkpoint volume at `at` (its floor at `at`'s height) with its role; on the minimap.
MInimapItemController& checkpoint(engine::Object& parent, std::string name, engine::Vec3 at, float size,
                                  int role);

/// A destination marker: the minimap's route leads to it, the minimap highlights it.
engine::Object& destinationMarker(engine::Object& parent, std::string name, engine::Vec3 at);

/// The cuttable field of `type` where `layout` puts the map's field of that type: rows of
/// capsule-trigger plants tagged "Crops" (cropCount(type) of them, in one lane a harvester cuts
/// in one pass, running `laneHeading` degrees clockwise from north), the card volume round it
/// and the points to drive through.
CropCollection& cropField(engine::Object& parent, FieldType type, const FieldLayout& layout,
                          float laneHeading, const std::string& owner);
/// Plants of the cuttable field of `type`: between 96 and 150 (under 200, so that 100 % needs
/// the last plant).
int cropCount(FieldType type);

/// The silo's unloading point at `at`, the vehicle's way in facing `heading`.
UnloadCropsToTruck& unloadingPoint(engine::Object& parent, engine::Vec3 at, float heading);

/// A ring of gates at `points`, each turned to `headings`, `height` above the ground; with
/// `ceiling` above 0, a "DroneHeight" ceiling over the whole track at that height.
TrackManager& track(engine::Object& parent, const std::vector<engine::Vec2>& points,
                    const std::vector<float>& headings, float height, float ceiling);

/// The lap's time and the best lap over the screen for `track`: "LapBoard/LapTime", "BestLap".
void lapBoard(engine::Object& parent, TrackManager& track);

/// A heap of `look` ("Hay Bale" or "Snow Bank") at `at` that a vehicle clears by driving in.
TriggerAction& clearHeap(engine::Object& parent, engine::Vec3 at, float heading, const std::string& look);

/// A ford: a volume of `size` (width, depth) at `at` that puts a vehicle at `to` facing
/// `heading`, with `message`.
VehiclePositionChange& ford(engine::Object& parent, engine::Vec3 at, engine::Vec2 size, engine::Vec3 to,
                            float heading, const std::string& message);

/// A viewpoint: a volume at `at` that blinks the screen and puts the farmer at `to` facing
/// `heading`, looking at `look`, with `message`; he is put back at `back` after 3 x `delay` s.
TPSPositionChange& viewpoint(engine::Object& parent, engine::Vec3 at, engine::Vec3 to, float heading,
                             engine::Vec3 look, engine::Vec3 back, const std::string& message, float delay);

/// A farm gate at `at` facing `heading`, opening for the player ("Open", "Close").
GateTrigger& farmGate(engine::Object& parent, engine::Vec3 at, float heading);

/// The ground path from the player to a destination, kept at the player.
engine::Object& pathLine(engine::Object& parent);

/// The drone's collision sparks.
engine::Template sparks();

/// The players' field-world parts: the farmer's action relay and the effects of his tools,
/// the cutter's dust and sound, the drone's sparks.
void equipPlayerTemplates(PlayerTemplates& templates);
/// The HUD's harvester hint (it holds the harvester until the cutter is on).
void equipLevelHud(HudMenuManager& hud);

} // namespace work
} // namespace content
