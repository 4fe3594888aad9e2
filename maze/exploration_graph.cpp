// The exploration graph: growth, joins, sectors and the search. The node markers live in
// node_marker.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include <fmt/format.h>

#include "maze/maze_explorer.h"
#include "platform/core/world.h"

using engine::Vec3;
using Graph = mazeExplorer::Graph;
using Node = mazeExplorer::Node;

std::int32_t mazeExplorer::Node::nodesID = 0;

// --- Node -------------------------------------------------------------------------------

mazeExplorer::Node::Node(Vec3 pos, const engine::Template& g, std::shared_ptr<engine::Material> deadMaterial,
                         Graph& owner, Node* /*father*/, bool hideMarkers)
    : ID(nodesID + 1), center(pos), graph(&owner), doNotSpawnAnything(hideMarkers),
      deadNodeMaterial(std::move(deadMaterial)) {
    ++nodesID;
    if (!doNotSpawnAnything)
        spawnMarker(g);
}

void mazeExplorer::Node::createConnections() {
    // The degree is checked once: one call may take a node past the limit, and later calls
    // then do nothing.
    if (nrOfSons > maxNrOfSons)
        return;
    std::vector<Node*>& neighbours = graph->m_connectionNeighbours;
    graph->getNeighbors(*this, neighbours);
    for (Node* n : neighbours)
        if (isConnectable(*n)) {
            reJoinWith(*n);
            n->reJoinWith(*this);
        }
}

void mazeExplorer::Node::deactivateNode() {
    active = false;
    if (!doNotSpawnAnything)
        showRetired();
}

void mazeExplorer::Node::initializeForPathFinding() {
    predecessor = nullptr;
    estimation = Graph::kUnreached;
    hasBeenChecked = false;
    isSource = false;
}

void mazeExplorer::Node::relax() {
    graph->relaxFrom(*this, nullptr);
}

void mazeExplorer::Node::relax(Node& u) {
    graph->relaxFrom(*this, &u);
}

bool mazeExplorer::Node::isConnectable(const Node& n) const {
    if (n == *this)
        return false;
    for (const Node* j : joinedNodes)
        if (*j == n)
            return false;
    if (n.nrOfSons > maxNrOfSons)
        return false;
    return graph->areConnectables(*this, n);
}

void mazeExplorer::Node::reJoinWith(Node& n) {
    if (!doNotSpawnAnything)
        drawJoin(2 * nrOfSons + 1, n.center);
    joinedNodes.push_back(&n);
    ++nrOfSons;
}

engine::Object* mazeExplorer::Node::marker() const {
    return phisicalObject.get();
}

std::size_t mazeExplorer::Node::hash() const {
    const std::hash<float> h;
    std::size_t seed = h(center.x);
    seed ^= h(center.y) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= h(center.z) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

// --- Graph ------------------------------------------------------------------------------

mazeExplorer::Graph::Graph(Vec3 rootPosition, std::shared_ptr<dataCollector::Data> grid,
                           engine::Template nodeTemplate, std::shared_ptr<engine::Material> deadMaterial,
                           bool hideMarkers, engine::World* world)
    : data(std::move(grid)), nodeObj(std::move(nodeTemplate)), deadNodeMaterial(std::move(deadMaterial)),
      doNotSpawnAnything(hideMarkers), m_world(world) {
    if (!doNotSpawnAnything && (m_world == nullptr || nodeObj.empty())) {
        if (m_world != nullptr)
            m_world->log().error("mazeExplorer: node markers are asked for but no node template is set; "
                                 "the graph runs without markers");
        doNotSpawnAnything = true;
    }

    m_owned.push_back(
        std::make_unique<Node>(rootPosition, nodeObj, deadNodeMaterial, *this, nullptr, doNotSpawnAnything));
    root = m_owned.back().get();
    activeNodes.push_back(root);
    allNodes.push_back(root);

    const Vec3 zeroPoint = data->getZeroPoint();
    const dataCollector::indx zeroInData = data->getZeroPointInData();
    const float c = data->getMaxExplorableDistance() / static_cast<float>(data->getArraySize());
    upperLeftPoint = Vec3(zeroPoint.x - c * static_cast<float>(zeroInData.x), zeroPoint.y,
                          zeroPoint.z - c * static_cast<float>(zeroInData.z));
    sectorsDim = 20;
    sectorWidth = std::fabs(upperLeftPoint.x -
                            (zeroPoint.x + c * static_cast<float>(data->getArraySize() - zeroInData.x - 1))) *
                  sectorPercentualWidth;
    sectors.assign(static_cast<std::size_t>(sectorsDim * sectorsDim), {});
    assignNodeToSector(*root);
}

mazeExplorer::Graph::~Graph() = default;

void mazeExplorer::Graph::reportOutside(Vec3 pos) const {
    if (m_reportedOutside)
        return;
    m_reportedOutside = true;
    const std::string text =
        fmt::format("mazeExplorer: a node at ({}, {}, {}) lies outside the occupancy grid or "
                    "the sector area; it is ignored (reported once)",
                    pos.x, pos.y, pos.z);
    if (m_world != nullptr)
        m_world->log().error(text);
    else
        std::fprintf(stderr, "[error] %s\n", text.c_str());
}

bool mazeExplorer::Graph::insideArea(Vec3 pos) const {
    return data->contains(pos) && getSectorIndxs(pos, upperLeftPoint).has_value();
}

std::optional<glm::ivec2> mazeExplorer::Graph::getSectorIndxs(Vec3 pos, Vec3 zeroPoint) const {
    // A sector excludes its lower edge and includes its upper edge; the comparisons are kept
    // in this form so that a position on an edge falls where it always did.
    auto find = [&](float origin, float p) {
        for (int i = 0; i < sectorsDim; ++i)
            if (origin + sectorWidth * static_cast<float>(i) < p &&
                p <= origin + sectorWidth * static_cast<float>(i + 1))
                return i;
        return -1;
    };
    const int i = find(zeroPoint.x, pos.x);
    const int j = find(zeroPoint.z, pos.z);
    if (i < 0 || j < 0)
        return std::nullopt;
    return glm::ivec2(i, j);
}

void mazeExplorer::Graph::assignNodeToSector(Node& n) {
    const auto s = getSectorIndxs(n.center, upperLeftPoint);
    if (!s) {
        reportOutside(n.center);
        return;
    }
    sectors[static_cast<std::size_t>(s->x * sectorsDim + s->y)].push_back(&n);
}

std::vector<Node*> mazeExplorer::Graph::getCloseNeighbors(Vec3 pos) const {
    const auto s = getSectorIndxs(pos, upperLeftPoint);
    if (!s) {
        reportOutside(pos);
        return {};
    }
    return sector(s->x, s->y);
}

void mazeExplorer::Graph::getNeighbors(const Node& n, std::vector<Node*>& out) const {
    getNeighbors(n.center, out);
}

void mazeExplorer::Graph::getNeighbors(Vec3 pos, std::vector<Node*>& out) const {
    out.clear();
    const auto s = getSectorIndxs(pos, upperLeftPoint);
    if (!s)
        return;
    const int i0 = std::max(s->x - 1, 0), i1 = std::min(s->x + 1, sectorsDim - 1);
    const int j0 = std::max(s->y - 1, 0), j1 = std::min(s->y + 1, sectorsDim - 1);
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            const std::vector<Node*>& list = sector(i, j);
            out.insert(out.end(), list.begin(), list.end());
        }
}

std::vector<Node*> mazeExplorer::Graph::getNeighbors(const Node& n) const {
    std::vector<Node*> out;
    getNeighbors(n, out);
    return out;
}

Node* mazeExplorer::Graph::startNodeFrom(Vec3 pos) const {
    Node& nearest = nearestTo(pos, getCloseNeighbors(pos));
    if (noWallsBetween(pos, nearest.center))
        return &nearest;
    // A drone flying straight at that node would hit the wall between.
    std::vector<Node*> around;
    getNeighbors(pos, around);
    std::stable_sort(around.begin(), around.end(), [&](const Node* a, const Node* b) {
        return glm::distance(a->center, pos) < glm::distance(b->center, pos);
    });
    for (Node* n : around)
        if (clearLine(pos, n->center))
            return n;
    return nullptr;
}

Node& mazeExplorer::Graph::nearestTo(Vec3 pos, const std::vector<Node*>& nodes) const {
    Node* best = root;
    float bestDistance = kSearchStart;
    for (Node* n : nodes) {
        const float d = glm::distance(n->center, pos);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return *best;
}

void mazeExplorer::Graph::expandGraph() {
    if (activeNodes.empty()) {
        stoppedGrowing = true;
        return;
    }
    m_frontierCopy.assign(activeNodes.begin(), activeNodes.end());
    // Every node of the new frontier is put at its front, so the pushes are collected in
    // order and reversed at the end.
    m_frontierPushes.clear();
    for (Node* n : m_frontierCopy) {
        const std::vector<Node*>& made = expandNode(*n);
        for (Node* m : made) {
            m_frontierPushes.push_back(m);
            allNodes.push_back(m);
        }
        if (n->active)
            m_frontierPushes.push_back(n);
    }
    activeNodes.assign(m_frontierPushes.rbegin(), m_frontierPushes.rend());
}

const std::vector<Node*>& mazeExplorer::Graph::expandNode(Node& node) {
    m_expansionResult.clear();
    getNeighbors(node, m_expansionNeighbours);
    bool retire = true;
    // 13 directions, 0 to 6.0 radians; the angle is summed in floats like every other
    // angle of the explorer.
    for (float theta = 0.0f; theta < 6.2831855f; theta += 0.5f) {
        const Vec3 candidate =
            node.center + glm::normalize(Vec3(std::cos(theta), 0.0f, std::sin(theta))) * kGrowthDistance;
        // The spacing test runs before the wall test: both only skip the direction, and the
        // spacing test is the cheaper one and rejects most directions of a grown graph.
        if (isCrowded(candidate) || !noWallsBetween(node.center, candidate))
            continue;
        const int around = data->areAllFree(candidate, minimumFreeCellsRadiusToCreateANode);
        if (around == 2) {
            retire = false;
        } else if (around == 0) {
            if (!insideArea(candidate)) {
                reportOutside(candidate);
                continue;
            }
            m_owned.push_back(std::make_unique<Node>(candidate, nodeObj, deadNodeMaterial, *this, &node,
                                                     doNotSpawnAnything));
            Node& made = *m_owned.back();
            assignNodeToSector(made);
            node.createConnections();
            m_expansionResult.insert(m_expansionResult.begin(), &made);
            // The new node must count in the spacing test of the next directions.
            getNeighbors(node, m_expansionNeighbours);
        }
    }
    if (retire || node.nrOfSons > Node::maxNrOfSons)
        node.deactivateNode();
    return m_expansionResult;
}

bool mazeExplorer::Graph::isCrowded(Vec3 candidate) const {
    // Squared distances settle all but the pairs within a hair of the limit without a square
    // root; those take the exact test, so the answer is that of comparing distances.
    constexpr float kLimit = minimumDistanceBetweenCells;
    constexpr float kSureInside = kLimit * kLimit * 0.999f, kSureOutside = kLimit * kLimit * 1.001f;
    for (const Node* n : m_expansionNeighbours) {
        const Vec3 d = n->center - candidate;
        const float squared = glm::dot(d, d);
        if (squared < kSureInside)
            return true;
        if (squared < kSureOutside && glm::distance(n->center, candidate) < kLimit)
            return true;
    }
    return false;
}

Vec3 mazeExplorer::Graph::sideStep(Vec3 v1, Vec3 v2) {
    const Vec3 d(v2.x - v1.x, 0.0f, v2.z - v1.z);
    const float length = glm::length(d);
    if (!(length > 0.0f))
        return Vec3(0.0f);
    return Vec3(-d.z, 0.0f, d.x) / length;
}

bool mazeExplorer::Graph::wallBeside(Vec3 p, Vec3 side) const {
    // A line may pass a wall's end closer than the drone is wide. Wall cells are only the
    // faces the rays hit, so the band beside the line is probed every half cell.
    if (side == Vec3(0.0f))
        return false;
    for (float d = kProbeSpacing; d <= kFlightClearance + 1e-4f; d += kProbeSpacing)
        if (data->getValue(p + side * d) == dataCollector::kWall ||
            data->getValue(p - side * d) == dataCollector::kWall)
            return true;
    return false;
}

bool mazeExplorer::Graph::noWallsBetween(Vec3 v1, Vec3 v2) const {
    const Vec3 starts[5] = {v1, v1 + Vec3(0.5f, 0.0f, 0.0f), v1 + Vec3(0.0f, 0.0f, 0.5f),
                            v1 - Vec3(0.5f, 0.0f, 0.0f), v1 - Vec3(0.0f, 0.0f, 0.5f)};
    const Vec3 side = sideStep(v1, v2);
    bool centre = true;
    for (Vec3 p : starts) {
        // Each walk ends: moveTowards lands exactly on v2 once within a unit, and a point
        // that is not finite reads a wall outside the grid.
        for (;;) {
            p = engine::moveTowards(p, v2, 1.0f);
            if (p == v2)
                break;
            if (data->getValue(p) == dataCollector::kWall || (centre && wallBeside(p, side)))
                return false;
        }
        centre = false;
    }
    return true;
}

bool mazeExplorer::Graph::areConnectables(Vec3 v1, Vec3 v2) const {
    if (glm::distance(v1, v2) > kMaxJoinDistance)
        return false;
    const Vec3 side = sideStep(v1, v2);
    Vec3 p = v1;
    for (;;) {
        p = engine::moveTowards(p, v2, 1.0f);
        if (p == v2)
            return true;
        if (data->getValue(p) != dataCollector::kFree || wallBeside(p, side))
            return false;
    }
}

bool mazeExplorer::Graph::clearLine(Vec3 v1, Vec3 v2) const {
    // Steps of one cell width: a wall one cell thick is not stepped over.
    const Vec3 side = sideStep(v1, v2);
    Vec3 p = v1;
    for (;;) {
        p = engine::moveTowards(p, v2, kProbeSpacing);
        if (p == v2)
            return true;
        if (data->getValue(p) != dataCollector::kFree || wallBeside(p, side))
            return false;
    }
}

bool mazeExplorer::Graph::areConnectables(const Node& n1, const Node& n2) const {
    return areConnectables(n1.center, n2.center);
}

void mazeExplorer::Graph::recreateConnections() {
    for (Node* n : allNodes)
        n->createConnections();
}

void mazeExplorer::Graph::relaxFrom(Node& start, Node* from) {
    // The relaxation reaches the one fixed point of "no join shortens a node's path": every
    // node reachable from the source with its shortest path length (summed outward from the
    // source, in floats) and a predecessor on such a path. Corrected depth first, as the
    // recursion would, a node is corrected again each time a shorter way to one of its
    // ancestors turns up, and the work grows far faster than the graph (185 ms for a graph
    // of 2,100 nodes). Taking the nodes nearest first settles each one once and reaches the
    // same estimates and predecessors.
    start.hasBeenChecked = true;
    if (from == nullptr) {
        start.estimation = 0.0f;
        start.isSource = true;
    } else {
        start.predecessor = from;
        start.estimation = glm::distance(start.center, from->center) + from->estimation;
    }
    m_relaxQueue.clear();
    std::uint64_t pushed = 0;
    // A min-heap on (estimation, order pushed): among equal estimates, the one reached first.
    auto later = [](const RelaxEntry& a, const RelaxEntry& b) {
        return a.estimation != b.estimation ? a.estimation > b.estimation : a.order > b.order;
    };
    m_relaxQueue.push_back({start.estimation, pushed++, &start});
    while (!m_relaxQueue.empty()) {
        std::pop_heap(m_relaxQueue.begin(), m_relaxQueue.end(), later);
        const RelaxEntry entry = m_relaxQueue.back();
        m_relaxQueue.pop_back();
        Node* c = entry.node;
        if (entry.estimation != c->estimation)
            continue; // reached by a shorter way since
        for (Node* d : c->joinedNodes)
            if (!d->hasBeenChecked || d->estimation > c->estimation + glm::distance(c->center, d->center)) {
                d->hasBeenChecked = true;
                d->predecessor = c;
                d->estimation = glm::distance(d->center, c->center) + c->estimation;
                m_relaxQueue.push_back({d->estimation, pushed++, d});
                std::push_heap(m_relaxQueue.begin(), m_relaxQueue.end(), later);
            }
    }
}

Node* mazeExplorer::Graph::getNearestDestination(Node& initialNode) {
    return getNearestDestination(initialNode, {});
}

Node* mazeExplorer::Graph::getNearestDestination(Node& initialNode,
                                                 const std::function<bool(const Node&)>& taken) {
    for (Node* n : allNodes)
        n->initializeForPathFinding();
    initialNode.relax();
    Node* best = nullptr;
    Node* bestFree = nullptr;
    float bestEstimation = kSearchStart;
    float bestFreeEstimation = kSearchStart;
    for (Node* n : activeNodes) {
        if (n->estimation < bestEstimation) {
            bestEstimation = n->estimation;
            best = n;
        }
        if (taken && n->estimation < bestFreeEstimation && !taken(*n)) {
            bestFreeEstimation = n->estimation;
            bestFree = n;
        }
    }
    return bestFree != nullptr ? bestFree : best;
}

std::optional<std::deque<Node*>> mazeExplorer::Graph::getPathTo(Node* nearestNode) const {
    if (nearestNode == nullptr)
        return std::nullopt;
    std::deque<Node*> found;
    // Predecessors form a tree (every edge is longer than zero), so the walk ends; the bound
    // only guards against a graph searched from a node of another graph.
    std::size_t bound = m_owned.size();
    for (Node* n = nearestNode; n->predecessor != nullptr && bound > 0; n = n->predecessor, --bound)
        found.push_front(n);
    return found;
}
