#pragma once
// The layout of one map's level scene, as a designer writes it: one JSON file per map
// (content/game/maps/*.json, compiled into the game) with the ground, roads, buildings, trees,
// the five crop fields and the map's levels (who plays, where they start, where the work is
// and what is said there). readMapLayout checks it whole and names every bad value by its
// place in the file.
//
// Coordinates are metres on the ground: x to the east, z to the north, the map's centre at
// (0, 0); a heading is in degrees clockwise from north (0 faces +z, 90 faces +x).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "state/enums.h"

namespace content {

/// Who the player is in a level: the farmer on foot, or the vehicle or drone.
enum class PlayerKind { Foot, Tractor, Harvester, Pickup, Loader, Drone };

/// "foot", "tractor", "harvester", "pickup", "loader", "drone".
std::string_view playerKindName(PlayerKind kind);
/// The letter of the level tables: F, T, H, P, L, D.
char playerKindLetter(PlayerKind kind);
/// The LevelManager values of a kind.
LevelType levelTypeOf(PlayerKind kind);
/// The vehicle of a vehicle or drone level (Tractor for the farmer, whom no vehicle carries).
VehicleType vehicleTypeOf(PlayerKind kind);

/// The FieldType members as they are written in the layout: "Wheat", "Corn", "pumpkin",
/// "Watermellon", "Mix".
std::string_view fieldTypeName(FieldType type);
inline constexpr int kFieldTypes = 5;

/// Leafy trees of the lowlands or pines of the uplands.
enum class TreeKind { Leafy, Pine };

/// The kinds of building a layout may place; each has its own model and footprint.
enum class BuildingKind { Barn, House, Silo, Shed, Greenhouse, Stable, Garage, Windmill };
std::string_view buildingKindName(BuildingKind kind);
/// Width (x), height and depth (z) of the building's box before it is turned, metres.
engine::Vec3 buildingSize(BuildingKind kind);

struct Placement {
    engine::Vec2 at{0.0f};
    float heading = 0.0f; ///< degrees clockwise from north
};

struct RoadLayout {
    engine::Vec2 from{0.0f};
    engine::Vec2 to{0.0f};
    float width = 6.0f;
};

struct BuildingLayout {
    BuildingKind kind = BuildingKind::Barn;
    Placement place;
};

/// A crop field: a rectangle of rows, `size` metres across (x) and deep (z) before turning.
struct FieldLayout {
    Placement place;
    engine::Vec2 size{30.0f, 20.0f};
};

/// A fence from one post to another; solid for players and the navigation mesh.
struct FenceLayout {
    engine::Vec2 from{0.0f};
    engine::Vec2 to{0.0f};
};

/// A stretch of water beyond the fence, seen but never reached.
struct WaterLayout {
    engine::Vec2 at{0.0f};
    engine::Vec2 size{40.0f, 10.0f};
};

/// How a conversation ends: nothing more, the trigger's own level end (needLevelComplete), or
/// its end event calling LevelManager.LevelComplete(3).
enum class TalkEnd { Nothing, NeedLevelComplete, OnCompleteEvent };

/// A conversation started by the player entering a trigger volume.
struct TalkLayout {
    engine::Vec2 at{0.0f};
    /// The volume's width, height and depth (metres), standing on the ground; by default 3 m
    /// across for the farmer, 9 m for a vehicle, 9 m and 14 m tall for the drone.
    engine::Vec3 size{3.0f, 3.0f, 3.0f};
    std::vector<std::string> lines;
    TalkEnd ends = TalkEnd::NeedLevelComplete;
    /// A cut-scene conversation: a camera shows the place while the lines run.
    bool cutscene = false;
    /// The farmer turns to look at this point while talking.
    std::optional<engine::Vec3> lookAt;
};

struct LevelLayout {
    PlayerKind kind = PlayerKind::Foot;
    /// The level opens with a cut scene of its work site.
    bool cutscene = false;
    FieldType field = FieldType::Wheat;
    /// The drone carries a trailer load.
    bool trailer = false;
    Placement spawn;
    /// Where the work is: the route's destination and its marker.
    engine::Vec2 site{0.0f};
    std::vector<TalkLayout> talks;
};

struct MapLayout {
    std::string name;
    /// The level scene's name.
    std::string scene;
    /// Width (x) and depth (z) of the ground; a fence runs round its edge.
    engine::Vec2 size{200.0f, 200.0f};
    engine::Color groundColour{0.35f, 0.6f, 0.3f, 1.0f};
    engine::Color skyColour{0.6f, 0.8f, 1.0f, 1.0f};
    /// The hills beyond the fence; a shade darker than the ground unless given.
    std::optional<engine::Color> hillColour;
    /// Height of the highest hill beyond the fence, metres.
    float hillHeight = 28.0f;
    /// The sun's height above the horizon and its bearing, degrees.
    engine::Vec2 sun{50.0f, 150.0f};
    std::vector<RoadLayout> roads;
    std::vector<BuildingLayout> buildings;
    TreeKind treeKind = TreeKind::Leafy;
    std::vector<engine::Vec2> trees;
    std::vector<FenceLayout> fences;
    std::vector<WaterLayout> water;
    /// Where the farm's goods appear (with a flash of the screen) when a level is won.
    engine::Vec2 goods{0.0f};
    /// One per FieldType, by its value.
    std::array<FieldLayout, kFieldTypes> fields{};
    std::vector<LevelLayout> levels;
};

/// The outcome of reading a layout: the layout, or every fault found, each naming the file
/// and the value's place ("green_valley.json: levels[2].spawn.at: ...").
struct MapLayoutRead {
    std::optional<MapLayout> layout;
    std::vector<std::string> errors;
};

/// Deepest nesting of arrays and objects a layout may have; deeper text is refused before it
/// is parsed.
inline constexpr int kMaxLayoutDepth = 8;

/// Reads and checks a layout. `source` names the file in the messages.
MapLayoutRead readMapLayout(std::string_view text, std::string_view source);

/// The levels of `map` that nothing can win, one message each naming `source` and the level's
/// place. Level i is won by its field work when `wonByWork[i]` is true (a level past the end
/// has none), or else by a conversation that ends it.
std::vector<std::string> unwinnableLevels(const MapLayout& map, const std::vector<bool>& wonByWork,
                                          std::string_view source);

/// A layout file compiled into the game.
struct MapLayoutFile {
    std::string_view name; ///< "green_valley.json"
    std::string_view text;
};
/// The maps' layout files, in map order.
const std::vector<MapLayoutFile>& mapLayoutFiles();

} // namespace content
