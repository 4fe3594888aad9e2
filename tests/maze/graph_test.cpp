#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "maze/maze_explorer.h"
#include "maze_fixtures.h"

using engine::Vec3;
using indx = dataCollector::indx;
using Data = dataCollector::Data;
using Graph = mazeExplorer::Graph;
using Node = mazeExplorer::Node;

namespace {

struct GraphFixture : ::testing::Test {
    engine::World world{mazetest::quietSettings()};
    std::shared_ptr<Data> grid = std::make_shared<Data>(1000, 500.0f, Vec3(0.0f), indx{500, 500});

    /// All cells within `half` cells of the reference cell free.
    void openSpace(int half = 60) {
        mazetest::fillCells(*grid, {500 - half, 500 - half}, {500 + half, 500 + half}, dataCollector::kFree);
    }
    std::unique_ptr<Graph> makeGraph(Vec3 root = Vec3(0.0f)) {
        grid->setLog(&world.log());
        return std::make_unique<Graph>(root, grid, engine::Template{}, nullptr, true, &world);
    }
    static Vec3 grown(Vec3 from, float theta) {
        return from + glm::normalize(Vec3(std::cos(theta), 0.0f, std::sin(theta))) * 5.5f;
    }
    static bool joined(const Node& a, const Node& b) {
        const auto& j = a.getJoinedNodes();
        return std::find(j.begin(), j.end(), &b) != j.end();
    }
};

TEST_F(GraphFixture, SectorsSpanTheGridFromItsUpperLeftCell) {
    auto g = makeGraph();
    EXPECT_EQ(g->getUpperLeftPoint(), Vec3(-250.0f, 0.0f, -250.0f));
    EXPECT_FLOAT_EQ(g->getSectorWidth(), 24.975f);
    EXPECT_EQ(g->getSectorsDim(), 20);
    const float w = g->getSectorWidth();
    struct Case {
        float x;
        int sector; // -1: outside the sector area
    };
    const Case cases[] = {{-250.0f, -1}, {-249.99f, 0}, {-250.0f + w, 0}, {-249.9f + w, 1},
                          {0.0f, 10},    {249.5f, 19},  {249.6f, -1}};
    for (const Case& c : cases) {
        const auto s = g->getSectorIndxs({c.x, 0.0f, c.x}, g->getUpperLeftPoint());
        if (c.sector < 0) {
            EXPECT_FALSE(s.has_value()) << c.x;
        } else {
            ASSERT_TRUE(s.has_value()) << c.x;
            EXPECT_EQ(s->x, c.sector) << c.x;
            EXPECT_EQ(s->y, c.sector) << c.x;
        }
    }
    EXPECT_EQ(g->getCloseNeighbors({1.0f, 0, 1.0f}), std::vector<Node*>{&g->getRoot()});
    EXPECT_TRUE(g->getCloseNeighbors({40.0f, 0, 1.0f}).empty());
}

TEST_F(GraphFixture, APositionInASectorWithoutNodesIsServedByTheRoot) {
    openSpace();
    auto g = makeGraph();
    g->expandGraph();
    // (24.8, 0, -1) lies in sector (11, 9), which holds no node; the node grown toward +x, in
    // sector (10, 10), is nearer than the root.
    const Vec3 pos{24.8f, 0.0f, -1.0f};
    EXPECT_TRUE(g->getCloseNeighbors(pos).empty());
    const Node& nearest = g->nearestTo(pos, g->getAllNodes());
    EXPECT_EQ(nearest.getCenter(), grown(Vec3(0.0f), 0.0f));
    EXPECT_EQ(&g->nearestTo(pos, g->getCloseNeighbors(pos)), &g->getRoot());
    EXPECT_EQ(&g->nearestTo(pos, {}), &g->getRoot());
}

// A drone plans from the nearest node of its sector, unless a wall stands between: then from
// the nearest node it can fly to in a clear line.
TEST_F(GraphFixture, APlanStartsFromTheNearestNodeInClearSight) {
    openSpace();
    auto g = makeGraph();
    g->expandGraph();
    const Vec3 drone{4.5f, 0.0f, 2.5f};
    Node* nearest = &g->nearestTo(drone, g->getCloseNeighbors(drone));
    ASSERT_EQ(nearest->getCenter(), grown(Vec3(0.0f), 1.0f)); // 2.6 units away
    EXPECT_EQ(g->startNodeFrom(drone), nearest) << "nothing in the way";

    // A wall between the drone and that node; the one grown toward +x (2.7 units away) is
    // in clear sight.
    for (int x = 502; x <= 512; ++x)
        mazetest::markCell(*grid, {x, 507}, dataCollector::kWall);
    ASSERT_FALSE(g->noWallsBetween(drone, nearest->getCenter()));
    Node* start = g->startNodeFrom(drone);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getCenter(), grown(Vec3(0.0f), 0.0f));
    EXPECT_TRUE(g->clearLine(drone, start->getCenter()));

    // In a sector without nodes the root serves, as long as the drone can see it...
    const Vec3 far{24.8f, 0.0f, -1.0f};
    ASSERT_TRUE(g->getCloseNeighbors(far).empty());
    EXPECT_EQ(g->startNodeFrom(far), &g->getRoot());
    // ...and the nearest node in clear sight when it cannot.
    for (int z = 494; z <= 504; ++z)
        mazetest::markCell(*grid, {530, z}, dataCollector::kWall);
    ASSERT_FALSE(g->noWallsBetween(far, g->getRoot().getCenter()));
    EXPECT_EQ(g->startNodeFrom(far), nullptr) << "every node lies behind that wall";
}

TEST_F(GraphFixture, AFrontierNodeTakenByAnotherDroneIsPassedOver) {
    openSpace();
    auto g = makeGraph();
    g->expandGraph(); // six frontier nodes around the root, none of them the root
    Node& source = *g->getAllNodes()[1];
    Node* nearest = g->getNearestDestination(source);
    ASSERT_NE(nearest, nullptr);
    ASSERT_EQ(nearest, &source) << "an active source is its own destination";
    Node* other = g->getNearestDestination(source, [&](const Node& n) { return &n == &source; });
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, &source);
    EXPECT_TRUE(other->isActive());
    for (const Node* n : g->getActiveNodes()) {
        if (n != &source) {
            EXPECT_GE(n->getEstimation(), other->getEstimation());
        }
    }
    // When every one is taken, the nearest all the same.
    EXPECT_EQ(g->getNearestDestination(source, [](const Node&) { return true; }), &source);
}

TEST_F(GraphFixture, FirstExpansionInOpenSpaceMakesSixNodesAtWholeRadians) {
    openSpace();
    auto g = makeGraph();
    Node& root = g->getRoot();
    const std::vector<Node*> made = g->expandNode(root);
    ASSERT_EQ(made.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        const Node& m = *made[static_cast<std::size_t>(5 - k)]; // newest first
        EXPECT_EQ(m.getCenter(), grown(root.getCenter(), static_cast<float>(k))) << "direction " << k;
        EXPECT_EQ(m.getID(), root.getID() + 1 + k);
        EXPECT_TRUE(m.isActive());
        EXPECT_TRUE(joined(root, m) && joined(m, root));
        EXPECT_EQ(m.getNrOfSons(), 1);
    }
    EXPECT_EQ(root.getNrOfSons(), 6);
    EXPECT_FALSE(root.isActive()) << "every open direction is covered";
}

TEST_F(GraphFixture, GrowthStepPutsNewNodesAtTheFrontierFront) {
    openSpace();
    auto g = makeGraph();
    g->expandGraph();
    const auto& all = g->getAllNodes();
    ASSERT_EQ(all.size(), 7u);
    const auto& frontier = g->getActiveNodes();
    ASSERT_EQ(frontier.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(frontier[static_cast<std::size_t>(k)]->getCenter(), grown(Vec3(0.0f), float(k)));
        EXPECT_EQ(all[static_cast<std::size_t>(6 - k)], frontier[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(all[0], &g->getRoot());
}

TEST_F(GraphFixture, UnseenCellKeepsTheParentOnTheFrontierAndAWallDoesNot) {
    // A corner cell of the square around the candidate at direction 0, (5.5, 0, 0).
    const indx corner{516, 505};
    for (std::uint8_t value : {dataCollector::kUnseen, dataCollector::kWall}) {
        grid = std::make_shared<Data>(1000, 500.0f, Vec3(0.0f), indx{500, 500});
        if (value == dataCollector::kWall)
            mazetest::markCell(*grid, corner, dataCollector::kWall);
        mazetest::fillCells(*grid, {440, 440}, {560, 560}, dataCollector::kFree, {{corner, value}});
        auto g = makeGraph();
        const std::vector<Node*> made = g->expandNode(g->getRoot());
        for (const Node* m : made)
            EXPECT_NE(m->getCenter(), grown(Vec3(0.0f), 0.0f)) << "value " << int(value);
        EXPECT_EQ(made.size(), 6u);
        EXPECT_EQ(g->getRoot().isActive(), value == dataCollector::kUnseen) << "value " << int(value);
    }
}

TEST_F(GraphFixture, AWallCrossedOnlyByAnOffsetWalkBlocksTheCandidate) {
    openSpace();
    const Vec3 from{20.1f, 0.0f, 20.1f};
    const Vec3 to = grown(from, 0.0f);
    auto g = makeGraph(from);
    ASSERT_TRUE(g->noWallsBetween(from, to));
    // The walk that starts 0.5 units toward +z enters this cell with its first step; the
    // center walk stays a row lower.
    const indx wall{542, 541};
    for (Vec3 p = from; p != to; p = engine::moveTowards(p, to, 1.0f))
        ASSERT_NE(grid->v3ToIndx(p), wall);
    mazetest::markCell(*grid, wall, dataCollector::kWall);
    EXPECT_FALSE(g->noWallsBetween(from, to));
    for (const Node* m : g->expandNode(g->getRoot()))
        EXPECT_NE(m->getCenter(), to);
}

TEST_F(GraphFixture, WallTestIgnoresUnseenCellsAndTheEndCells) {
    const Vec3 from{20.1f, 0.0f, 20.1f};
    const Vec3 to = grown(from, 0.0f); // at 5.5 units no walk steps into the end cell
    auto g = makeGraph(from);
    EXPECT_TRUE(g->noWallsBetween(from, to)) << "unseen cells do not block";
    mazetest::markCell(*grid, grid->v3ToIndx(to), dataCollector::kWall);
    mazetest::markCell(*grid, grid->v3ToIndx(from), dataCollector::kWall);
    EXPECT_TRUE(g->noWallsBetween(from, to)) << "start and end cells are not examined";
    mazetest::markCell(*grid, grid->v3ToIndx({22.1f, 0.0f, 20.1f}), dataCollector::kWall);
    EXPECT_FALSE(g->noWallsBetween(from, to));
}

TEST_F(GraphFixture, LinesOfFlightKeepClearOfWallEnds) {
    openSpace();
    auto g = makeGraph();
    const Vec3 a{20.1f, 0.0f, 20.1f}, b{20.1f, 0.0f, 28.1f};
    ASSERT_TRUE(g->areConnectables(a, b));
    ASSERT_TRUE(g->noWallsBetween(a, b));
    // The end of a wall whose cells start 1.9 units beside the line leaves room for the drone;
    // one that starts 1.4 units beside it does not.
    struct Case {
        float offset;
        bool clear;
    };
    for (const Case c :
         {Case{2.0f, true}, Case{-2.0f, true}, Case{1.4f, false}, Case{-1.4f, false}, Case{0.6f, false}}) {
        grid = std::make_shared<Data>(1000, 500.0f, Vec3(0.0f), indx{500, 500});
        openSpace();
        auto h = makeGraph();
        // The wall's end face, as the rays leave it: a row of two wall cells across z = 24.
        for (float x = 0.0f; x < 1.0f; x += 0.5f)
            mazetest::markCell(*grid, grid->v3ToIndx({a.x + c.offset + (c.offset > 0 ? x : -x), 0, 24.2f}),
                               dataCollector::kWall);
        EXPECT_EQ(h->areConnectables(a, b), c.clear) << c.offset;
        EXPECT_EQ(h->noWallsBetween(a, b), c.clear) << c.offset;
    }
    // Unseen cells beside the line do not count, only walls.
    grid = std::make_shared<Data>(1000, 500.0f, Vec3(0.0f), indx{500, 500});
    mazetest::fillCells(*grid, {540, 540}, {540, 556}, dataCollector::kFree);
    auto narrow = makeGraph();
    EXPECT_TRUE(narrow->areConnectables(a, b));
}

TEST_F(GraphFixture, JoinTestReachesNineUnitsOverFreeCellsOnly) {
    openSpace();
    auto g = makeGraph();
    const Vec3 a{20.1f, 0.0f, 20.1f};
    EXPECT_TRUE(g->areConnectables(a, a + Vec3(9.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(g->areConnectables(a, a + Vec3(9.01f, 0.0f, 0.0f)));
    EXPECT_TRUE(g->areConnectables(a, a + Vec3(0.0f, 0.0f, -9.0f)));
    grid = std::make_shared<Data>(1000, 500.0f, Vec3(0.0f), indx{500, 500});
    auto g2 = makeGraph();
    mazetest::fillCells(*grid, {530, 530}, {570, 550}, dataCollector::kFree,
                        {{{548, 540}, dataCollector::kUnseen}});
    EXPECT_FALSE(g2->areConnectables(a, a + Vec3(9.0f, 0.0f, 0.0f))) << "an unseen cell on the line";
    mazetest::markCell(*grid, {548, 540}, dataCollector::kFree);
    EXPECT_TRUE(g2->areConnectables(a, a + Vec3(9.0f, 0.0f, 0.0f)));
    mazetest::markCell(*grid, {548, 540}, dataCollector::kWall);
    EXPECT_FALSE(g2->areConnectables(a, a + Vec3(9.0f, 0.0f, 0.0f)));
}

TEST_F(GraphFixture, JoinRefusedOverAnUnseenCellSucceedsOnceItIsSeen) {
    const indx gap{548, 540};
    mazetest::fillCells(*grid, {530, 530}, {570, 550}, dataCollector::kFree, {{gap, dataCollector::kUnseen}});
    auto g = makeGraph({20.1f, 0.0f, 20.1f});
    Node& root = g->getRoot();
    Node other({29.1f, 0.0f, 20.1f}, engine::Template{}, nullptr, *g, nullptr, true);
    g->assignNodeToSector(other);
    root.createConnections();
    EXPECT_EQ(root.getNrOfSons(), 0);
    mazetest::markCell(*grid, gap, dataCollector::kFree);
    root.createConnections();
    EXPECT_TRUE(joined(root, other) && joined(other, root));
    EXPECT_EQ(root.getNrOfSons(), 1);
    EXPECT_EQ(other.getNrOfSons(), 1);
    root.createConnections(); // no second join
    EXPECT_EQ(root.getNrOfSons(), 1);
}

TEST_F(GraphFixture, ReJoiningLinksSiblingsWithinNineUnits) {
    openSpace();
    auto g = makeGraph();
    g->expandGraph();
    const auto& frontier = g->getActiveNodes(); // the six children, direction 0 first
    EXPECT_FALSE(joined(*frontier[0], *frontier[1]));
    g->recreateConnections();
    for (int k = 0; k < 6; ++k) {
        const Node& m = *frontier[static_cast<std::size_t>(k)];
        EXPECT_EQ(m.getNrOfSons(), 3) << k;
        EXPECT_TRUE(joined(m, *frontier[static_cast<std::size_t>((k + 1) % 6)])) << k; // 5.27 or 6.58 apart
        EXPECT_FALSE(joined(m, *frontier[static_cast<std::size_t>((k + 2) % 6)])) << k;
    }
}

TEST_F(GraphFixture, ActiveSourceIsItsOwnDestinationWithAnEmptyPath) {
    openSpace();
    auto g = makeGraph();
    Node* dest = g->getNearestDestination(g->getRoot());
    EXPECT_EQ(dest, &g->getRoot());
    EXPECT_EQ(dest->getEstimation(), 0.0f);
    EXPECT_TRUE(dest->isSearchSource());
    const auto path = g->getPathTo(dest);
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->empty());
}

TEST_F(GraphFixture, NearestFrontierNodeIsReachedOverTheJoins) {
    openSpace();
    auto g = makeGraph();
    g->expandGraph();
    Node* dest = g->getNearestDestination(g->getRoot());
    ASSERT_NE(dest, nullptr);
    float best = Graph::kSearchStart;
    const Node* first = nullptr;
    for (const Node* n : g->getActiveNodes())
        if (n->getEstimation() < best) {
            best = n->getEstimation();
            first = n;
        }
    EXPECT_EQ(dest, first);
    EXPECT_NEAR(dest->getEstimation(), 5.5f, 1e-5f);
    EXPECT_EQ(dest->getPredecessor(), &g->getRoot());
    EXPECT_EQ(g->getPathTo(dest), std::deque<Node*>{dest});
}

TEST_F(GraphFixture, FrontierNotJoinedToTheSourceYieldsOneOfItWithAnEmptyPath) {
    openSpace();
    auto g = makeGraph();
    g->expandGraph();
    // A source that belongs to no join at all.
    Node stranger({-30.0f, 0.0f, -30.0f}, engine::Template{}, nullptr, *g, nullptr, true);
    Node* dest = g->getNearestDestination(stranger);
    EXPECT_EQ(dest, g->getActiveNodes().front());
    EXPECT_EQ(dest->getEstimation(), Graph::kUnreached);
    EXPECT_EQ(dest->getPredecessor(), nullptr);
    const auto path = g->getPathTo(dest);
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->empty());
}

TEST_F(GraphFixture, EmptyFrontierYieldsNoDestinationAndNoPath) {
    // A ring of wall three cells thick around the root: every walk meets it.
    for (int x = 490; x <= 510; ++x)
        for (int z = 490; z <= 510; ++z) {
            const int ring = std::max(std::abs(x - 500), std::abs(z - 500));
            mazetest::markCell(*grid, {x, z},
                               ring >= 6 && ring <= 8 ? dataCollector::kWall : dataCollector::kFree);
        }
    auto g = makeGraph();
    g->expandGraph();
    EXPECT_TRUE(g->getActiveNodes().empty());
    EXPECT_EQ(g->getAllNodes().size(), 1u);
    EXPECT_FALSE(g->stoppedGrowing);
    g->expandGraph();
    EXPECT_TRUE(g->stoppedGrowing);
    EXPECT_EQ(g->getNearestDestination(g->getRoot()), nullptr);
    EXPECT_FALSE(g->getPathTo(nullptr).has_value());
}

TEST_F(GraphFixture, SearchLeavesShortestPathLengthsOverTheJoins) {
    // A walled room of 30 x 20 units with the root off centre, grown to its end and re-joined.
    mazetest::fillCells(*grid, {470, 480}, {530, 520}, dataCollector::kFree);
    for (int x = 466; x <= 534; ++x)
        for (int z = 476; z <= 524; ++z)
            if (x < 470 || x > 530 || z < 480 || z > 520)
                mazetest::markCell(*grid, {x, z}, dataCollector::kWall);
    auto g = makeGraph({-6.0f, 0.0f, 3.0f});
    for (int i = 0; i < 20 && !g->getActiveNodes().empty(); ++i)
        g->expandGraph();
    EXPECT_TRUE(g->getActiveNodes().empty());
    g->recreateConnections();
    const auto& all = g->getAllNodes();
    ASSERT_GT(all.size(), 10u);

    for (Node* source : {all.front(), all[all.size() / 2], all.back()}) {
        g->getNearestDestination(*source);
        // Reference: Bellman-Ford over the same joins, in double precision.
        std::map<const Node*, double> dist;
        for (const Node* n : all)
            dist[n] = 1e300;
        dist[source] = 0.0;
        for (std::size_t round = 0; round < all.size(); ++round)
            for (const Node* n : all)
                for (const Node* m : n->getJoinedNodes())
                    dist[m] =
                        std::min(dist[m], dist[n] + double(glm::distance(n->getCenter(), m->getCenter())));
        for (const Node* n : all) {
            ASSERT_LT(dist[n], 1e299) << "the room is one component";
            EXPECT_NEAR(n->getEstimation(), dist[n], 1e-3) << "node " << n->getID();
            if (n == source) {
                EXPECT_EQ(n->getPredecessor(), nullptr);
                continue;
            }
            const Node* p = n->getPredecessor();
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(n->getEstimation(),
                        p->getEstimation() + glm::distance(n->getCenter(), p->getCenter()), 1e-4);
        }
        // The path of the farthest node runs from the source's first successor to it.
        const Node* far = *std::max_element(all.begin(), all.end(), [](const Node* a, const Node* b) {
            return a->getEstimation() < b->getEstimation();
        });
        const auto path = g->getPathTo(const_cast<Node*>(far));
        ASSERT_TRUE(path.has_value());
        ASSERT_FALSE(path->empty());
        EXPECT_EQ(path->back(), far);
        EXPECT_EQ(path->front()->getPredecessor(), source);
    }
}

// The search's answer is the one of the depth-first relaxation: the same nodes reached, the
// same estimates bit for bit and the same destination; each predecessor lies on a shortest
// way (where two ways are exactly as long, which the growth lattice makes common, either may
// be taken). The reference below is that recursion, written as the description gives it.
namespace reference {
struct Label {
    float estimation = Graph::kUnreached;
    bool checked = false;
    const Node* predecessor = nullptr;
};
void relax(const Node& c, const Node* u, std::map<const Node*, Label>& labels) {
    Label& l = labels[&c];
    l.checked = true;
    if (u == nullptr) {
        l.estimation = 0.0f;
    } else {
        l.predecessor = u;
        l.estimation = glm::distance(c.getCenter(), u->getCenter()) + labels[u].estimation;
    }
    for (const Node* d : c.getJoinedNodes()) {
        const Label& ld = labels[d];
        if (!ld.checked ||
            ld.estimation > labels[&c].estimation + glm::distance(c.getCenter(), d->getCenter()))
            relax(*d, &c, labels);
    }
}
} // namespace reference

TEST_F(GraphFixture, TheSearchGivesTheDepthFirstRelaxationsEstimatesAndPredecessors) {
    // Rooms of several shapes with an inner wall, grown as far as they are seen and re-joined,
    // searched from many sources; the graphs hold dozens to hundreds of nodes with many ways
    // of equal hops.
    struct Room {
        indx from, to;
        int wallX; // an inner wall along z at this column, with a gap at the top
        Vec3 root;
    };
    const Room rooms[] = {{{440, 440}, {560, 560}, 500, {-6.0f, 0.0f, 3.0f}},
                          {{440, 460}, {560, 540}, 520, {-20.0f, 0.0f, 10.0f}},
                          {{480, 400}, {520, 600}, 0, {0.0f, 0.0f, -25.0f}}};
    int searches = 0;
    for (const Room& room : rooms) {
        grid = std::make_shared<Data>(1000, 500.0f, Vec3(0.0f), indx{500, 500});
        // The room's far end (+x) stays unseen, so that a frontier is left to choose from.
        const int seenTo = room.to.x - 16;
        mazetest::fillCells(*grid, room.from, {seenTo, room.to.z}, dataCollector::kFree);
        for (int x = room.from.x - 4; x <= seenTo; ++x)
            for (int z = room.from.z - 4; z <= room.to.z + 4; ++z)
                if (x < room.from.x || z < room.from.z || z > room.to.z ||
                    (x == room.wallX && z < room.to.z - 12))
                    mazetest::markCell(*grid, {x, z}, dataCollector::kWall);
        auto g = makeGraph(room.root);
        for (int i = 0; i < 40 && !g->getActiveNodes().empty(); ++i)
            g->expandGraph();
        g->recreateConnections();
        const auto& all = g->getAllNodes();
        ASSERT_GT(all.size(), 30u) << "room " << &room - rooms;
        ASSERT_GE(g->getActiveNodes().size(), 3u) << "room " << &room - rooms;
        for (std::size_t k = 0; k < all.size(); k += std::max<std::size_t>(1, all.size() / 12)) {
            Node& source = *all[k];
            std::map<const Node*, reference::Label> labels;
            reference::relax(source, nullptr, labels);
            const Node* destination = g->getNearestDestination(source);
            for (const Node* n : all) {
                const reference::Label& l = labels[n];
                ASSERT_EQ(n->hasBeenCheckedBySearch(), l.checked) << "node " << n->getID();
                ASSERT_EQ(n->getEstimation(), l.estimation) << "node " << n->getID();
                const Node* p = n->getPredecessor();
                ASSERT_EQ(p == nullptr, l.predecessor == nullptr) << "node " << n->getID();
                if (p != nullptr) {
                    const auto& joins = p->getJoinedNodes();
                    ASSERT_NE(std::find(joins.begin(), joins.end(), n), joins.end());
                    ASSERT_EQ(glm::distance(n->getCenter(), p->getCenter()) + p->getEstimation(),
                              n->getEstimation())
                        << "node " << n->getID();
                }
            }
            // The reference's destination: the first frontier node of the least estimate.
            const Node* expected = nullptr;
            float best = Graph::kSearchStart;
            for (const Node* n : g->getActiveNodes())
                if (labels[n].estimation < best) {
                    best = labels[n].estimation;
                    expected = n;
                }
            ASSERT_EQ(destination, expected);
            ++searches;
        }
    }
    EXPECT_GE(searches, 30);
}

TEST_F(GraphFixture, NodeIdsContinueAcrossGraphs) {
    openSpace();
    auto first = makeGraph();
    first->expandGraph();
    const int last = first->getAllNodes()[1]->getID(); // newest node
    auto second = makeGraph({3.0f, 0.0f, 3.0f});
    EXPECT_EQ(second->getRoot().getID(), last + 1);
    EXPECT_EQ(Node::nodesID, last + 1);
}

TEST_F(GraphFixture, RootOutsideTheGridIsReportedAndTheGraphStillRuns) {
    auto g = makeGraph({400.0f, 0.0f, 0.0f});
    g->expandGraph();
    EXPECT_TRUE(g->getActiveNodes().empty()) << "outside reads as wall, so the root retires";
    EXPECT_EQ(g->getAllNodes().size(), 1u);
    EXPECT_TRUE(world.log().contains("outside the occupancy grid or the sector area"));
    EXPECT_TRUE(world.log().contains("dataCollector: a lookup"));
    EXPECT_EQ(&g->nearestTo({400.0f, 0, 0}, g->getCloseNeighbors({400.0f, 0, 0})), &g->getRoot());
}

TEST_F(GraphFixture, NodesNearTheGridEdgeStayInside) {
    mazetest::fillCells(*grid, {960, 480}, {999, 520}, dataCollector::kFree);
    auto g = makeGraph({240.0f, 0.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        g->expandGraph();
    ASSERT_GT(g->getAllNodes().size(), 1u);
    for (const Node* n : g->getAllNodes())
        EXPECT_TRUE(grid->contains(n->getCenter())) << n->getCenter().x;
}

} // namespace
