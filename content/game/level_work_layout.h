#pragma once
// The field work of each level of a map, as a designer writes it: one JSON file per map
// (content/game/work/*.json, compiled into the game), a list of levels in the map's order, each
// a list of stages played one after another (the last one wins the level) and pieces that are
// there throughout. readLevelWork checks it whole and names every bad value by its place.
//
//   {"map": "Green Valley", "levels": [
//     {"stages": [{"kind": "tasks", "task": "Seeding", "zones": [[x, z], ...], "actions": 2},
//                 {"kind": "checkpoints", "points": [[x, z], ...]}],
//      "pieces": [{"kind": "ford", "at": [x, z], "size": [w, d], "to": [x, z], "heading": 90}]}]}
//
// Stages: "tasks" (task zones of one TaskType at "zones", each taking "actions" actions; on foot
// the farmer works them, in a drone level the drone: sowing and spraying wait for the action
// button, a melon pickup takes its load on entry), "checkpoints" (a chain to drive, walk or
// fly through at "points", at "height" for the drone; a tractor's chain may "works" the ground
// on its way, "plough" or "sow": a strip from each checkpoint to the next turns ploughed or
// sown as the next is reached), "harvest" (the level's crop field, cut
// whole in one lane running "heading", 90 by default), "unload" (the unloading point at "at",
// facing "heading"), "track" (a ring of "gates" [x, z, heading], "laps" of it; "height" above
// the ground and a ceiling at "ceiling" for the drone), "clear" (a heap of "look" at "at" that
// the vehicle clears by driving in: hay bales, snow). A track stage ends its level: it
// comes last; so does a harvest stage, unless an unload stage follows it (the field cut whole
// goes on to the trailer); an unload stage does not end its level.
// Pieces: "ford" (a volume at "at" of "size" that puts a vehicle at "to" facing "heading", with
// "message"), "gate" (a farm gate at "at" facing "heading"), "viewpoint" (a volume at "at" that
// puts the farmer at "to" facing "heading", looking at "look", with "message", and back at
// "back" after three times "delay" seconds).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "state/enums.h"

namespace content {

enum class StageKind { Tasks, Checkpoints, Harvest, Unload, Track, Clear };
std::string_view stageKindName(StageKind kind);
std::string_view taskTypeName(TaskType type);

struct StageLayout {
    StageKind kind = StageKind::Checkpoints;
    /// Zones, checkpoints, or gates (x, z).
    std::vector<engine::Vec2> points;
    /// Track gates: degrees clockwise from north, one per gate.
    std::vector<float> headings;
    TaskType task = TaskType::Seeding;
    /// Actions each zone takes.
    int actions = 2;
    /// Text shown when the stage's task set is done.
    std::string message;
    /// Checkpoints and gates: metres above the ground (the drone's); 0 on the ground.
    float height = 0.0f;
    /// Track: the "DroneHeight" ceiling's height, 0 for none.
    float ceiling = 0.0f;
    int laps = 1;
    /// Unload and clear.
    engine::Vec2 at{0.0f};
    float heading = 0.0f;
    /// Clear: "Hay Bale" or "Snow Bank".
    std::string look;
    /// Checkpoints: the ground worked between them, "plough" or "sow"; empty for none.
    std::string works;
};

enum class PieceKind { Ford, Gate, Viewpoint };

struct PieceLayout {
    PieceKind kind = PieceKind::Gate;
    engine::Vec2 at{0.0f};
    engine::Vec2 size{8.0f, 8.0f};
    engine::Vec2 to{0.0f};
    float heading = 0.0f;
    std::string message;
    /// Viewpoint: what the farmer looks at, where he is put back, and the seconds to the
    /// delayed moment (he is back after three times as long).
    engine::Vec2 look{0.0f};
    engine::Vec2 back{0.0f};
    float delay = 2.0f;
};

struct LevelWorkLayout {
    std::vector<StageLayout> stages;
    std::vector<PieceLayout> pieces;
};

struct MapWorkLayout {
    std::string map;
    std::vector<LevelWorkLayout> levels;
};

struct MapWorkRead {
    std::optional<MapWorkLayout> layout;
    std::vector<std::string> errors;
};

/// Reads and checks one map's work. `source` names the file in the messages; points must lie
/// within ±`halfSize` (the map's fenced ground).
MapWorkRead readLevelWork(std::string_view text, std::string_view source, engine::Vec2 halfSize);

struct LevelWorkFile {
    std::string_view name; ///< "green_valley.json"
    std::string_view text;
};
/// The work files compiled into the game, in map order.
const std::vector<LevelWorkFile>& levelWorkFiles();

} // namespace content
