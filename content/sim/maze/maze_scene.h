#pragma once
// The maze scene: a walled maze generated from a seed on a ground plane, exploring drones with
// their circuit and single-point templates, the object tagged "dataCollector" with the grid
// owner and the map drawer, and the node markers.
#include <memory>
#include <string>
#include <vector>

#include "content/sim/maze/maze_layout.h"
#include "maze/data_collector.h"
#include "maze/maze_explorer.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace engine {
class Material;
class Scenes;
class World;
struct Collision;
} // namespace engine

class dataDrawer;

/// Counts the physics contacts of an exploring drone: with the maze's walls (objects tagged
/// "Wall") and with the other drones (objects carrying a mazeContacts of their own).
class mazeContacts : public engine::Component {
public:
    int wallContacts() const { return m_wallContacts; }
    int droneContacts() const { return m_droneContacts; }
    bool touchingWall() const { return m_touchingWalls > 0; }
    bool touchingDrone() const { return m_touchingDrones > 0; }

    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

private:
    int m_wallContacts = 0;
    int m_droneContacts = 0;
    int m_touchingWalls = 0;
    int m_touchingDrones = 0;
};

/// Keeps the drone's explorer switched off while the drone climbs to the target point that
/// the explorer's set-up placed above it, then switches it on: the explorer starts (and fixes
/// the grid and the graph's root) at the hover height, not on the ground.
class mazeLaunch : public engine::Component {
public:
    engine::Ref<mazeExplorer> explorer;
    /// Height error and vertical speed under which the drone counts as hovering.
    float tolerance = 0.15f;
    /// Seconds after which the explorer starts whatever the drone does.
    float timeout = 15.0f;
    bool launched() const { return m_launched; }

    void update() override;

private:
    bool m_launched = false;
    engine::Vec3 m_last{0.0f};
    bool m_hasLast = false;
};

struct MazeSceneSettings {
    MazeLayoutSettings layout{};
    /// Exploring drones, 1 to 10; the first starts in the middle cell, the others in the cells
    /// around it. Each starts on the ground and explores at the height its explorer's point is
    /// made at (3 units up).
    int drones = 1;
    /// Node markers with their join lines.
    bool showMarkers = true;
    /// The scale model of the grid beside the maze (bricks and pins).
    bool drawMap = true;
};

struct MazeScene {
    MazeLayout layout;
    engine::Ref<dataCollector> collector;
    engine::Ref<dataDrawer> drawer;
    std::vector<engine::Ref<mazeExplorer>> explorers;
    std::vector<engine::Ref<mazeContacts>> contacts;
    bool ok() const { return !layout.empty() && collector && !explorers.empty(); }
};

/// The scene's name for the scene list.
inline constexpr const char* kMazeSceneName = "Maze";

/// Builds the maze scene into `world` (added to what is there). Refuses bad settings: `error`
/// says why and nothing is built.
MazeScene buildMazeScene(engine::World& world, const MazeSceneSettings& settings,
                         std::string* error = nullptr);
/// Registers the scene under kMazeSceneName with the given settings.
void registerMazeScene(engine::Scenes& scenes, MazeSceneSettings settings = {});

// Templates of the scene, also used on their own.
/// The drones' circuit: "Waypoint 000" and "Waypoint 001" a unit apart.
engine::Template mazeCircuitTemplate();
/// A node marker: a small sphere in `material`.
engine::Template mazeNodeMarkerTemplate(std::shared_ptr<engine::Material> material);
/// A wall brick of the map: a thin cube 0.2 units wide.
engine::Template mazeWallBrickTemplate(std::shared_ptr<engine::Material> material);
/// A drone pin of the map.
engine::Template mazeDronePinTemplate(std::shared_ptr<engine::Material> material);
