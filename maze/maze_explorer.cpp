#include "maze/maze_explorer.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collision.h"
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
    if (!myGraph)
        return;
    if (FINISHED) {
        // Nothing more to explore: the drone settles low, below the others' way, and only
        // says where it is.
        publishPlan();
        return;
    }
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
    publishPlan();
}

void mazeExplorer::publishPlan() {
    dataCollector* collector = dC.get();
    if (collector == nullptr)
        return;
    dataCollector::FlightPlan plan;
    plan.position = dronePosition();
    plan.point = getSinglePointPosition();
    if (pathInitialized && actualDestination != nullptr && finalDestination != nullptr) {
        plan.hasDestination = true;
        plan.destination = actualDestination->getCenter();
        plan.finalDestination = finalDestination->getCenter();
    }
    collector->publishPlan(ticket, plan);
}

void mazeExplorer::onCollisionEnter(const engine::Collision& collision) {
    if (FINISHED || !myGraph || collision.object == nullptr || collision.object->getComponent<mazeExplorer>())
        return;
    // A wall, not the ground: some contact pushes sideways.
    bool sideways = collision.contacts.empty();
    for (const engine::ContactPoint& c : collision.contacts)
        if (std::fabs(c.normal.y) < 0.7f)
            sideways = true;
    if (!sideways)
        return;
    ++m_wallTouches;
    if (m_retreatTo)
        return; // already on its way back
    backOff(dronePosition() +
            Vec3(collision.contacts.empty() ? Vec3(0.0f) : -collision.contacts.front().normal));
}

void mazeExplorer::remember(Node* n) {
    if (n == nullptr || (!m_trail.empty() && m_trail.back() == n))
        return;
    m_trail.push_back(n);
    if (m_trail.size() > kTrailLength)
        m_trail.erase(m_trail.begin());
}

void mazeExplorer::backOff(Vec3 away) {
    const Vec3 here = dronePosition();
    const float now = glm::distance(here, away);
    std::optional<Vec3> nearer;
    std::optional<Vec3> farther;
    auto consider = [&](const Node* n) {
        if (n == nullptr || (nearer && farther) || !myGraph->clearLine(here, n->getCenter()))
            return;
        const bool gainsRoom = glm::distance(n->getCenter(), away) > now;
        std::optional<Vec3>& slot = gainsRoom ? farther : nearer;
        if (!slot)
            slot = n->getCenter();
    };
    consider(actualNode);
    for (auto it = m_trail.rbegin(); it != m_trail.rend(); ++it)
        consider(*it);
    pathInitialized = false;
    path.clear();
    m_blockedFor = 0.0f;
    m_retreatTo = farther ? *farther : nearer ? *nearer : here;
    m_retreatTime = 0.0f;
    // The line checked runs from the drone, not from its point, which may be round a corner.
    setSinglePointPosition(here);
}

int mazeExplorer::blockingDrone(Vec3 point) const {
    const dataCollector* collector = dC.get();
    if (collector == nullptr)
        return -1;
    auto flat = [](Vec3 a, Vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); };
    const Vec3 current = getSinglePointPosition();
    const auto& plans = collector->plans();
    for (int t = 0; t < static_cast<int>(plans.size()); ++t) {
        const dataCollector::FlightPlan& p = plans[static_cast<std::size_t>(t)];
        if (t == ticket || !p.known)
            continue;
        // The point may not move closer to another drone, or to where that one is going, once
        // within the clearance of it; a drone well below (one that has settled) is out of the way.
        if (std::fabs(p.position.y - point.y) > kVerticalClearance &&
            std::fabs(p.point.y - point.y) > kVerticalClearance)
            continue;
        for (const Vec3 other : {p.position, p.point}) {
            const float next = flat(point, other);
            if (next < kDroneClearance && next <= flat(current, other))
                return t;
        }
    }
    return -1;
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
    if (m_retreatTo) {
        // Backing off: the point goes back to the clear node; then a short hold and a new plan.
        m_retreatTime += dt;
        const Vec3 to = *m_retreatTo;
        if (getDistanceFromRoutePoint() < 5.0f) {
            const Vec3 next = engine::moveTowards(getSinglePointPosition(), to, 2.0f * dt);
            if (blockingDrone(next) < 0)
                setSinglePointPosition(next);
        }
        if (isArrived(to) || m_retreatTime > 8.0f) {
            m_retreatTo.reset();
            initialInterval = 0.5f;
        }
        return;
    }
    if (pathInitialized) {
        if (isArrived(actualDestination->getCenter())) {
            remember(actualDestination);
            if (!path.empty()) {
                actualNode = actualDestination;
                actualDestination = path.front();
                path.pop_front();
                return;
            }
        } else if (finalDestination->isActive()) {
            if (getDistanceFromRoutePoint() < 5.0f) {
                const Vec3 next =
                    engine::moveTowards(getSinglePointPosition(), actualDestination->getCenter(), 2.0f * dt);
                const int other = blockingDrone(next);
                if (other < 0) {
                    m_blockedFor = 0.0f;
                    setSinglePointPosition(next);
                } else {
                    // Another drone is in the way: wait for it, and if it does not clear, back off
                    // and plan again. The drone with the higher ticket gives way; the other backs
                    // off only when it has waited long, for one that cannot give way.
                    m_blockedFor += dt;
                    const float patience = other < ticket ? kGiveWayAfter : kStandFirmFor;
                    if (m_blockedFor > patience)
                        backOff(dC->plans()[static_cast<std::size_t>(other)].position);
                }
            }
            return;
        }
        // The last node is reached, or the frontier node was retired on the way.
        pathInitialized = false;
        initialInterval = 1.0f;
        return;
    }

    const Vec3 here = dronePosition();
    Node& startNode = plannableStart(here);
    actualNode = &startNode;
    const dataCollector* collector = dC.get();
    auto taken = [&](const Node& n) {
        if (collector == nullptr)
            return false;
        const auto& plans = collector->plans();
        for (int t = 0; t < static_cast<int>(plans.size()); ++t) {
            const dataCollector::FlightPlan& p = plans[static_cast<std::size_t>(t)];
            if (t == ticket || !p.known)
                continue;
            if (glm::distance(n.getCenter(), p.position) < kClaimRadius ||
                (p.hasDestination && glm::distance(n.getCenter(), p.finalDestination) < kClaimRadius))
                return true;
        }
        return false;
    };
    finalDestination = myGraph->getNearestDestination(startNode, taken);
    std::optional<std::deque<Node*>> planned = myGraph->getPathTo(finalDestination);
    if (!planned) {
        FINISHED = true;
        setSinglePointPosition(here - kSettleDepth * engine::axis::up);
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
        remember(&startNode);
        actualDestination = path.front();
        path.pop_front();
    } else {
        actualDestination = &startNode;
    }
    setSinglePointPosition(here);
    pathInitialized = true;
}

mazeExplorer::Node& mazeExplorer::plannableStart(Vec3 here) const {
    if (Node* n = myGraph->startNodeFrom(here))
        return *n;
    for (auto it = m_trail.rbegin(); it != m_trail.rend(); ++it)
        if (myGraph->clearLine(here, (*it)->getCenter()))
            return **it;
    return myGraph->nearestTo(here, myGraph->getCloseNeighbors(here));
}
