#include "maze/maze_explorer.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

using engine::Vec3;

mazeExplorer::mazeExplorer() = default;
mazeExplorer::~mazeExplorer() = default;

Vec3 mazeExplorer::dronePosition() const {
    return transform().position();
}

void mazeExplorer::start() {
    engine::Object* holder = world().findWithTag("dataCollector");
    dataCollector* collector = holder != nullptr ? holder->getComponent<dataCollector>() : nullptr;
    if (collector == nullptr) {
        // Without the grid owner nothing can be sensed or planned; the explorer stays put
        // rather than failing on every frame.
        world().log().error(
            "mazeExplorer: the scene has no object tagged \"dataCollector\" with a dataCollector; "
            "the explorer on \"" +
            object().name() + "\" does nothing");
        FINISHED = true;
        return;
    }
    dC = collector;
    ticket = collector->initialize(dronePosition());
    setSinglePointcommandResponsive(false);
    lockSinglePoint();
    setDistanceOfPointToLookAt(1000.0f);
    myGraph = std::make_unique<Graph>(dronePosition(), collector->data, NodeObject, deadNodeMaterial,
                                      doNotSpawnAnything, &world());
}

void mazeExplorer::update() {
    if (FINISHED || !myGraph)
        return;
    actualTime -= time().deltaTime();
    if (actualTime < 0.0f) {
        castRays();
        actualTime += interval;
        if (dataCollector* collector = dC.get())
            collector->updatePosition(ticket, dronePosition());
        myGraph->expandGraph();
        ++connectionCounter;
        if (connectionCounter % 100 == 0)
            myGraph->recreateConnections();
    }
    pathManager();
}

void mazeExplorer::castRays() {
    // The angle is summed in floats: 315 rays, the last a little short of a full turn.
    for (float a = 0.0f; a < 6.2831855f; a += 0.02f)
        raycast(Vec3(std::cos(a), 0.0f, std::sin(a)));
}

void mazeExplorer::raycast(Vec3 direction) {
    dataCollector* collector = dC.get();
    if (collector == nullptr || !collector->isInitialized())
        return;
    const Vec3 origin = dronePosition();
    engine::RaycastHit hit;
    auto& physics = world().service<engine::PhysicsWorld>();
    if (physics.raycast(origin, direction, hit, raycastDistance, sensedLayers))
        walkRay(origin, hit.point, true);
    else
        walkRay(origin, origin + direction * raycastDistance, false);
}

void mazeExplorer::walkRay(Vec3 from, Vec3 to, bool markEndAsWall) {
    dataCollector::Data& grid = *dC->data;
    // Steps of one cell width. Steps of a whole unit would put every ray's marks on the same
    // circles of whole-unit radius around the drone, and the cells between two circles would
    // stay unseen for as long as the drone hovers: a frontier node then never retires and the
    // drone waits beside it for good. The bound only matters for a ray end that no grid cell
    // holds (it then never compares equal to a cell).
    const dataCollector::indx end = grid.v3ToIndx(to);
    const int bound = static_cast<int>(raycastDistance / kRayStep) + 3;
    Vec3 p = from;
    for (int step = 0; step <= bound; ++step) {
        const dataCollector::indx here = grid.v3ToIndx(p);
        if (here == end) {
            if (markEndAsWall)
                grid.setCell(end, dataCollector::kWall);
            return;
        }
        grid.setCell(here, dataCollector::kFree);
        p = engine::moveTowards(p, to, kRayStep);
    }
}

bool mazeExplorer::isArrived(Vec3 destination) const {
    return glm::distance(dronePosition(), destination) < 1.0f;
}

void mazeExplorer::pathManager() {
    const float dt = time().deltaTime();
    initialInterval -= dt;
    if (initialInterval > 0.0f) {
        setSinglePointcommandResponsive(false);
        setSinglePointPosition(dronePosition() + Vec3(-0.25f, 0.0f, 0.0f));
        return;
    }
    if (pathInitialized) {
        if (isArrived(actualDestination->getCenter())) {
            if (!path.empty()) {
                actualNode = actualDestination;
                actualDestination = path.front();
                path.pop_front();
                return;
            }
        } else if (finalDestination->isActive()) {
            if (getDistanceFromRoutePoint() < 5.0f)
                setSinglePointPosition(
                    engine::moveTowards(getSinglePointPosition(), actualDestination->getCenter(), 2.0f * dt));
            return;
        }
        // The last node is reached, or the frontier node was retired on the way.
        pathInitialized = false;
        initialInterval = 1.0f;
        return;
    }

    const Vec3 here = dronePosition();
    Node& startNode = reachableStart(here, myGraph->nearestTo(here, myGraph->getCloseNeighbors(here)));
    actualNode = &startNode;
    finalDestination = myGraph->getNearestDestination(startNode);
    std::optional<std::deque<Node*>> planned = myGraph->getPathTo(finalDestination);
    if (!planned) {
        FINISHED = true;
        return;
    }
    if (planned->empty()) {
        initialInterval += 0.2f;
        return;
    }
    path = std::move(*planned);
    // A drone that is not at its start node flies there first: the path's first node is
    // joined to the start node, not necessarily in straight reach of the drone.
    if (isArrived(startNode.getCenter())) {
        actualDestination = path.front();
        path.pop_front();
    } else {
        actualDestination = &startNode;
    }
    setSinglePointPosition(here);
    pathInitialized = true;
}

mazeExplorer::Node& mazeExplorer::reachableStart(Vec3 here, Node& nearest) const {
    // The nearest node of the drone's sector may lie behind a wall. That happens when the
    // destination retired while the drone was between two nodes; those two nodes are then in
    // straight reach, and the nearer of them is taken instead.
    if (myGraph->noWallsBetween(here, nearest.getCenter()))
        return nearest;
    Node* best = nullptr;
    float bestDistance = Graph::kSearchStart;
    for (Node* n : {actualNode, actualDestination})
        if (n != nullptr && myGraph->noWallsBetween(here, n->getCenter())) {
            const float d = glm::distance(here, n->getCenter());
            if (d < bestDistance) {
                bestDistance = d;
                best = n;
            }
        }
    return best != nullptr ? *best : nearest;
}
