#pragma once
// The maze explorer: senses walls into the shared occupancy grid, grows a graph of reachable
// places over the free cells and flies the drone to the nearest unexplored one.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "maze/data_collector.h"
#include "maze/ia.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace engine {
struct Collision;
class LineRenderer;
class Log;
class Material;
class World;
} // namespace engine

class mazeExplorer : public IA {
public:
    class Graph;
    class Node;

    bool doNotSpawnAnything = false;
    /// The graph's node marker.
    engine::Template NodeObject;
    /// The marker material of retired nodes.
    std::shared_ptr<engine::Material> deadNodeMaterial;
    /// Reach of a sensing ray, world units.
    float raycastDistance = 50.0f;
    /// Physics layers the sensing rays see (all by default).
    std::uint32_t sensedLayers = 0xFFFFFFFFu;
    engine::Ref<dataCollector> dC;

    /// How far, world units, a drone keeps its centre from every other drone's.
    static constexpr float kDroneClearance = 3.5f;
    /// Drones farther apart than this in height, world units, pass each other.
    static constexpr float kVerticalClearance = 1.5f;
    /// How far a drone that has finished settles below its exploring height, world units (it
    /// explores 3 units above the ground).
    static constexpr float kSettleDepth = 2.5f;
    /// A frontier node this close to where another drone is or is bound is left to it.
    static constexpr float kClaimRadius = 6.0f;
    /// Seconds a drone held up by another with a lower ticket waits before it backs off and
    /// plans again.
    static constexpr float kGiveWayAfter = 1.5f;
    /// Seconds a drone held up by another with a higher ticket (which gives way) waits before
    /// it backs off itself, for one that has no room to give way.
    static constexpr float kStandFirmFor = 20.0f;
    /// Nodes reached that a drone remembers, to back off along.
    static constexpr std::size_t kTrailLength = 32;

    /// Number of rays of one sensing step: angles 0, 0.02, ... while below 2π, summed in floats.
    static constexpr int kRaysPerStep = 315;
    /// Length of the steps in which a sensing ray is walked over the grid: one cell width.
    static constexpr float kRayStep = 0.5f;

    mazeExplorer();
    ~mazeExplorer() override;

    /// One sensing ray from the drone along `direction` (horizontal, unit length).
    void raycast(engine::Vec3 direction);
    /// The steering step of one frame.
    void pathManager();
    /// The drone is less than 1 world unit from `destination`.
    bool isArrived(engine::Vec3 destination) const;
    /// The fan of 315 rays of one sensing step.
    void castRays();

    // State, for tools and tests.
    bool isFinished() const { return FINISHED; }
    bool isFollowingPath() const { return pathInitialized; }
    float holdingTimeLeft() const { return initialInterval; }
    std::int32_t sensingSteps() const { return connectionCounter; }
    int getTicket() const { return ticket; }
    Graph* graph() const { return myGraph.get(); }
    Node* getActualDestination() const { return actualDestination; }
    Node* getActualNode() const { return actualNode; }
    Node* getFinalDestination() const { return finalDestination; }
    const std::deque<Node*>& getPath() const { return path; }
    /// Backing off to a clear node after touching a wall or to let another drone by.
    bool isBackingOff() const { return m_retreatTo.has_value(); }
    int wallTouches() const { return m_wallTouches; }

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Vec3 dronePosition() const;
    void walkRay(engine::Vec3 from, engine::Vec3 to, bool markEndAsWall);
    /// The node to plan from (Graph::startNodeFrom); when no node around is in clear sight,
    /// the latest node the drone came by that is, else the sector's nearest after all.
    Node& plannableStart(engine::Vec3 here) const;
    /// Another drone that moving the target point to `point` would take it closer to, inside
    /// the clearance; its ticket, or -1.
    int blockingDrone(engine::Vec3 point) const;
    /// Abandons the path and flies back to the latest node it came by that it can reach in a
    /// clear line, preferring one farther from `away` than the drone is.
    void backOff(engine::Vec3 away);
    void publishPlan();
    void remember(Node* n);

    std::unique_ptr<Graph> myGraph;
    std::int32_t ticket = -1;
    float interval = 0.5f;
    float actualTime = 0.25f;
    std::int32_t connectionCounter = 0;
    bool FINISHED = false;
    bool pathInitialized = false;
    std::deque<Node*> path;
    Node* actualNode = nullptr;
    Node* actualDestination = nullptr;
    Node* finalDestination = nullptr;
    float initialInterval = 5.0f;
    bool started = false;
    std::vector<Node*> m_trail; // nodes reached, the latest last
    std::optional<engine::Vec3> m_retreatTo;
    float m_retreatTime = 0.0f;
    float m_blockedFor = 0.0f;
    int m_wallTouches = 0;
};

/// A way-place of the exploration graph. Owned by its graph; pointers stay valid for the
/// graph's life.
class mazeExplorer::Node {
public:
    /// Nodes made so far, over all graphs.
    static std::int32_t nodesID;
    /// The degree above which a node takes no new joins and retires.
    static constexpr std::int32_t maxNrOfSons = 8;
    /// Vertices of a marker's spoke line: the center, then one spoke per join up to 8.
    static constexpr int kLineVertices = 16;

    /// `father` is not used; the marker is made when the graph shows markers.
    Node(engine::Vec3 pos, const engine::Template& g, std::shared_ptr<engine::Material> deadMaterial,
         Graph& owner, Node* father, bool hideMarkers);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// Joins this node, both ways, to each neighbour that accepts (degree checked once first).
    void createConnections();
    bool acceptMoreSons() const { return nrOfSons <= maxNrOfSons; }
    void deactivateNode();
    void initializeForPathFinding();
    /// Makes this node the source of a search and relaxes the graph from it.
    void relax();
    /// Reaches this node from `u` and relaxes onward, nearest node first, to the shortest path
    /// lengths the depth-first correction reaches.
    void relax(Node& u);
    engine::Vec3 getCenter() const { return center; }
    bool isActive() const { return active; }
    bool isConnectable(const Node& n) const;
    void reJoinWith(Node& n);
    float getEstimation() const { return estimation; }
    Node* getPredecessor() const { return predecessor; }
    bool hasBeenCheckedBySearch() const { return hasBeenChecked; }
    bool isSearchSource() const { return isSource; }

    std::int32_t getID() const { return ID; }
    std::int32_t getNrOfSons() const { return nrOfSons; }
    const std::vector<Node*>& getJoinedNodes() const { return joinedNodes; }
    engine::Object* marker() const;
    engine::LineRenderer* line() const;

    /// Equal exactly when the centers are equal component by component.
    bool operator==(const Node& other) const { return center == other.center; }
    std::size_t hash() const;

private:
    friend class Graph;
    void spawnMarker(const engine::Template& g);
    void drawJoin(int vertex, engine::Vec3 to);
    void showRetired();

    std::int32_t ID;
    std::int32_t nrOfSons = 0;
    engine::Vec3 center;
    std::vector<Node*> joinedNodes;
    Graph* graph;
    bool doNotSpawnAnything;
    engine::Ref<engine::Object> phisicalObject;
    std::shared_ptr<engine::Material> deadNodeMaterial;
    engine::Ref<engine::LineRenderer> lr;
    bool active = true;
    float estimation = 0.0f;
    bool hasBeenChecked = false;
    bool isSource = false;
    Node* predecessor = nullptr;
};

/// The exploration graph over the occupancy grid, with a 20 × 20 sector index.
class mazeExplorer::Graph {
public:
    /// Radius handed to the grid's neighbourhood test for a candidate (11 × 11 cells).
    static constexpr int minimumFreeCellsRadiusToCreateANode = 10;
    /// Least distance, world units, between a new node and the nodes of neighbouring sectors.
    static constexpr float minimumDistanceBetweenCells = 5.0f;
    static constexpr float sectorPercentualWidth = 0.05f;
    /// Distance of a candidate from the node it grows from, world units.
    static constexpr float kGrowthDistance = 5.5f;
    /// Longest join, world units.
    static constexpr float kMaxJoinDistance = 9.0f;
    /// Half the width of the band beside a line of flight (a join, or a parent-to-candidate
    /// line) that must hold no wall cell: the drone's half-width and its tracking error.
    static constexpr float kFlightClearance = 1.5f;
    static constexpr float kProbeSpacing = 0.5f;
    /// Estimate of a node the last search did not reach (2^31).
    static constexpr float kUnreached = 2.1474836e9f;
    /// Start value of the minimum searches.
    static constexpr float kSearchStart = 3.4028235e38f;

    bool stoppedGrowing = false;

    /// `world` places the markers and receives errors; it may be null for a graph without
    /// markers (errors then go to the standard error stream).
    Graph(engine::Vec3 rootPosition, std::shared_ptr<dataCollector::Data> grid, engine::Template nodeTemplate,
          std::shared_ptr<engine::Material> deadMaterial, bool hideMarkers, engine::World* world = nullptr);
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    Node& getRoot() const { return *root; }
    /// One growth step of the whole frontier.
    void expandGraph();
    /// Re-tries joins for every node, in creation order.
    void recreateConnections();
    /// A copy of the node list of the sector holding `pos` (empty outside the sector area).
    std::vector<Node*> getCloseNeighbors(engine::Vec3 pos) const;
    /// The node of `nodes` nearest `pos` (first of equals), or the root for an empty list.
    Node& nearestTo(engine::Vec3 pos, const std::vector<Node*>& nodes) const;
    /// Runs the search from `initialNode` and returns the first frontier node with the
    /// smallest path length, or null for an empty frontier.
    Node* getNearestDestination(Node& initialNode);
    /// The same, passing over frontier nodes that `taken` refuses, unless it refuses them all.
    Node* getNearestDestination(Node& initialNode, const std::function<bool(const Node&)>& taken);
    /// The nodes of the 3 × 3 sectors around the one holding `pos` (empty outside the area).
    void getNeighbors(engine::Vec3 pos, std::vector<Node*>& out) const;
    /// The node to plan from at `pos`: the nearest node of its sector (the root when the sector
    /// holds none), unless a wall stands between it and `pos`; then the nearest node around
    /// `pos` that a drone can reach in a clear line, or none.
    Node* startNodeFrom(engine::Vec3 pos) const;
    /// The path after the source up to `nearestNode` (empty when it is the source or was not
    /// reached), or none for none.
    std::optional<std::deque<Node*>> getPathTo(Node* nearestNode) const;

    void assignNodeToSector(Node& n);
    /// Sector column and row of `pos`, counted from `zeroPoint`; none outside the 20 × 20 area.
    std::optional<glm::ivec2> getSectorIndxs(engine::Vec3 pos, engine::Vec3 zeroPoint) const;
    /// The nodes of the 3 × 3 sectors around n's, n included.
    std::vector<Node*> getNeighbors(const Node& n) const;
    void getNeighbors(const Node& n, std::vector<Node*>& out) const;
    /// Grows `node` in 13 directions; the new nodes, newest first (valid until the next call).
    const std::vector<Node*>& expandNode(Node& node);
    bool noWallsBetween(engine::Vec3 v1, engine::Vec3 v2) const;
    bool areConnectables(const Node& n1, const Node& n2) const;
    bool areConnectables(engine::Vec3 v1, engine::Vec3 v2) const;
    /// A drone can fly the straight line from v1 to v2: every cell along it (walked in steps
    /// of a cell width) is known free and no wall lies within the flight clearance beside it.
    bool clearLine(engine::Vec3 v1, engine::Vec3 v2) const;

    const std::vector<Node*>& getActiveNodes() const { return activeNodes; }
    const std::vector<Node*>& getAllNodes() const { return allNodes; }
    const std::vector<Node*>& sector(int i, int j) const {
        return sectors[static_cast<std::size_t>(i * sectorsDim + j)];
    }
    dataCollector::Data& grid() const { return *data; }
    engine::Vec3 getUpperLeftPoint() const { return upperLeftPoint; }
    float getSectorWidth() const { return sectorWidth; }
    int getSectorsDim() const { return sectorsDim; }
    engine::World* world() const { return m_world; }
    bool showsMarkers() const { return !doNotSpawnAnything; }

private:
    friend class Node;
    void relaxFrom(Node& start, Node* from);
    /// A node of the current expansion's neighbourhood lies closer than the least spacing.
    bool isCrowded(engine::Vec3 candidate) const;
    /// Unit vector across the line from v1 to v2 in the ground plane (zero for no line).
    static engine::Vec3 sideStep(engine::Vec3 v1, engine::Vec3 v2);
    bool wallBeside(engine::Vec3 p, engine::Vec3 side) const;
    void reportOutside(engine::Vec3 pos) const;
    bool insideArea(engine::Vec3 pos) const;

    Node* root = nullptr;
    std::vector<Node*> activeNodes; // the frontier, front first
    std::vector<Node*> allNodes;
    std::shared_ptr<dataCollector::Data> data;
    engine::Template nodeObj;
    std::shared_ptr<engine::Material> deadNodeMaterial;
    std::vector<std::vector<Node*>> sectors; // [i * sectorsDim + j]
    engine::Vec3 upperLeftPoint{0.0f};
    float sectorWidth = 0.0f;
    int sectorsDim = 20;
    bool doNotSpawnAnything = true;

    engine::World* m_world = nullptr;
    std::vector<std::unique_ptr<Node>> m_owned; // creation order
    mutable bool m_reportedOutside = false;
    // Scratch buffers reused by the growth step and the search, so that they allocate
    // only while the graph grows beyond its largest size so far.
    std::vector<Node*> m_frontierCopy;
    std::vector<Node*> m_frontierPushes;
    std::vector<Node*> m_expansionResult;
    std::vector<Node*> m_expansionNeighbours;
    mutable std::vector<Node*> m_connectionNeighbours;
    struct RelaxEntry {
        float estimation;
        std::uint64_t order;
        Node* node;
    };
    std::vector<RelaxEntry> m_relaxQueue;
};
