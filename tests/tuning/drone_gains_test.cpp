// Gains on a flying drone: the gain vector's mapping onto the controller, the gains-file
// loader, and the life and score bookkeeping of an experiment drone.
#include <vector>

#include <gtest/gtest.h>

#include "content/sim/sim_content.h"
#include "content/sim/tuning/tuning_content.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/visual/mesh_renderer.h"
#include "sim/drone_movement_controller.h"
#include "tuning/config_reader.h"
#include "tuning/data_saver.h"
#include "tuning/gain_vector.h"
#include "tuning/genetic_behaviour.h"
#include "tuning/twiddle_behaviour.h"
#include "tuning/twiddle_manager.h"
#include "tuning_test_support.h"

using engine::Vec3;
using tuningtest::countLines;
using tuningtest::ScratchFolder;

namespace {

// A drone of the simulation scene flying its square circuit for `frames` frames, optionally
// with a gains loader set up by `prepare`; returns its positions, one per frame.
template <class Prepare>
std::vector<Vec3> flight(const std::string& desktop, int frames, Prepare prepare,
                         engine::World** keep = nullptr) {
    // The world is static so that it outlives the call: a pointer handed out through `keep` stays
    // usable until the next flight() replaces the world, and dangles after that. Read logs from it
    // before flying again.
    static std::unique_ptr<engine::World> last;
    last = std::make_unique<engine::World>(tuningtest::quietSettings(desktop));
    engine::World& world = *last;
    const SimulationScene scene = buildSimulationScene(world);
    // Runs before the first step, so a component added here takes part from frame 0 on.
    prepare(*scene.drone);
    std::vector<Vec3> path;
    for (int k = 0; k < frames; ++k) {
        world.step(0.02f);
        path.push_back(scene.drone->transform().position());
    }
    // Tests that look only at the path leave `keep` out; the others use it to search the log of
    // this one flight.
    if (keep != nullptr)
        *keep = &world;
    return path;
}

// The reference path: no loader, 250 frames of 0.02, which is 5 seconds. Flights compared with it
// must use the same frame count, because whole vectors are compared.
std::vector<Vec3> defaultFlight(const std::string& desktop) {
    return flight(desktop, 250, [](engine::Object&) {});
}

// Saves a table the loader can read: a header Attr1, Attr2 and so on, the gains as the first row
// and a row of changes of 0.01 each. `name` may hold folders joined by a backslash. A failed
// ASSERT leaves only this helper, not the test that called it.
void writeGains(const std::string& desktop, const std::string& name, const std::vector<float>& gains) {
    std::vector<std::string> columns;
    for (std::size_t i = 0; i < gains.size(); ++i)
        columns.push_back("Attr" + std::to_string(i + 1));
    dataSaver file(name, columns);
    file.addLine(gains);
    file.addLine(std::vector<float>(gains.size(), 0.01f));
    ASSERT_TRUE(file.saveOnFile(desktop));
}

// Returns a `prepare` step for flight(). The strings are captured by value because the lambda is
// used after this function has returned. The request and the file name are set before the world
// steps, so the reader finds them when it starts.
auto loaderOf(const std::string& folder, const std::string& name) {
    return [folder, name](engine::Object& drone) {
        configReader& reader = drone.addComponent<configReader>();
        reader.readFile = true;
        reader.folder = folder;
        reader.PathFileToRead = name;
    };
}

} // namespace

// Positions are compared without a tolerance, so this holds only if each default gain survives the
// trip through text unchanged and installing the vector alters nothing else in the flight.
TEST(GainVector, TheDefaultVectorFliesExactlyAsTheControllerDefaults) {
    ScratchFolder dir;
    const std::vector<Vec3> reference = defaultFlight(dir.str());
    writeGains(dir.str(), "gains\\defaults", gainVector::defaults());
    engine::World* world = nullptr;
    const std::vector<Vec3> loaded = flight(dir.str(), 250, loaderOf("gains", "defaults"), &world);
    // Proves that the loader ran. Had it done nothing, both flights would use the controller's own
    // defaults and match anyway.
    EXPECT_EQ(countLines(*world, "file readed"), 1);
    ASSERT_EQ(loaded.size(), reference.size());
    for (std::size_t k = 0; k < reference.size(); ++k)
        ASSERT_EQ(loaded[k], reference[k]) << "frame " << k;
    // The drone did fly: it climbed towards the circuit.
    EXPECT_GT(reference.back().y, 1.5f);
}

TEST(GainVector, Index21CanTakeAnyValueAndOtherGainsChangeTheFlight) {
    ScratchFolder dir;
    const std::vector<Vec3> reference = defaultFlight(dir.str());
    std::vector<float> inert = gainVector::defaults();
    // A value far from a usual gain, so that any use of this index would bend the path. All other
    // entries keep their defaults.
    inert[gainVector::unused] = 12345.0f;
    writeGains(dir.str(), "inert", inert);
    EXPECT_EQ(flight(dir.str(), 250, loaderOf("", "inert")), reference);

    // Each other gain matters: the comparison above can fail.
    for (std::size_t i : {0u, 4u, 8u, 12u, 16u, 17u, 18u, 19u, 20u, 22u, 23u}) {
        // Starts from a new copy each time, so only gain i differs. The list takes the first gain
        // of the four loop groups (0, 4, 8, 12) and the single constants from 16 to 23, leaving
        // out the inert 21.
        std::vector<float> changed = gainVector::defaults();
        // Scaling leaves a zero at zero, so only gains whose default is not zero can be in the
        // list above.
        changed[i] *= 1.5f;
        writeGains(dir.str(), "changed", changed);
        EXPECT_NE(flight(dir.str(), 250, loaderOf("", "changed")), reference) << "gain " << i;
    }
}

// Each value tells its own index: 8.5 can only have come from index 8. Halves are exact in a
// float, so plain equality works. The vector is installed directly, without a gains file.
TEST(GainVector, TheLoopsGetTheirGainsFromTheirOwnIndices) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    engine::Object& drone =
        simulatedDroneTemplate().instantiate(world, Vec3(0, 5, 0), engine::quatIdentity());
    auto& dmc = *drone.getComponent<droneMovementController>();
    std::vector<float> v(24);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<float>(i) + 0.5f;
    // Asserted, not merely expected: the lines below dereference the loops' optionals without
    // checking them.
    ASSERT_TRUE(gainVector::install(dmc, v));
    auto gains = [](const std::optional<PID>& p) { return std::vector<float>{p->kP, p->kI, p->kD, p->kU}; };
    EXPECT_EQ(gains(dmc.yPID), (std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(gains(dmc.zPID), (std::vector<float>{4.5f, 5.5f, 6.5f, 7.5f}));
    EXPECT_EQ(gains(dmc.xPID), gains(dmc.zPID));
    EXPECT_EQ(gains(dmc.yawPID), (std::vector<float>{8.5f, 9.5f, 10.5f, 11.5f}));
    EXPECT_EQ(gains(dmc.rollPID), (std::vector<float>{12.5f, 13.5f, 14.5f, 15.5f}));
    EXPECT_EQ(gains(dmc.pitchPID), gains(dmc.rollPID));
    EXPECT_TRUE(dmc.isTesting());
    // Seven constants from indices 16 to 23: the jump from 20.5 to 22.5 shows that index 21 is
    // left out.
    EXPECT_EQ(dmc.currentConsts(), (std::array<float, 7>{16.5f, 17.5f, 18.5f, 19.5f, 20.5f, 22.5f, 23.5f}));

    // Two objects, not one shared: the z and x loops keep their own state.
    dmc.zPID->getU(1.0f, 0.1f);
    // Only the z loop was fed an error of 1, so the remembered errors differ unless both loops
    // share one object.
    EXPECT_NE(dmc.zPID->lastErr, dmc.xPID->lastErr);

    std::string error;
    // One value short. The vector must be refused as a whole: kP of the y loop stays at 0.5 and
    // does not become 9.
    EXPECT_FALSE(gainVector::install(dmc, std::vector<float>(23, 9.0f), &error));
    EXPECT_NE(error.find("24"), std::string::npos);
    EXPECT_EQ(dmc.yPID->kP, 0.5f);
}

TEST(ConfigReader, AMissingOrDamagedGainsFileLeavesTheDroneOnItsDefaults) {
    ScratchFolder dir;
    const std::vector<Vec3> reference = defaultFlight(dir.str());

    // Pointed at a new world by each flight below, so the line counts cover that flight alone and
    // do not add up.
    engine::World* world = nullptr;
    EXPECT_EQ(flight(dir.str(), 250, loaderOf("gains", "nothing"), &world), reference);
    EXPECT_EQ(countLines(*world, "Check the filename, gains\\nothing- not found"), 1);
    EXPECT_EQ(countLines(*world, "file readed"), 0);

    // The first two fields are good numbers. The path must still equal the reference, so nothing
    // read before the damaged field may reach the controller.
    tuningtest::writeText(dir.path() / "gains" / "bad.csv", "h\n0.7, 0.001, oops, \n0, 0, 0, \n");
    EXPECT_EQ(flight(dir.str(), 250, loaderOf("gains", "bad"), &world), reference);
    EXPECT_EQ(countLines(*world, "bad.csv\", line 2: field 3 (\"oops\") is not a number"), 1);

    // This file parses without an error; it is refused later, when its 2 values are offered as a
    // gain vector.
    tuningtest::writeText(dir.path() / "gains" / "short.csv", "h\n0.7, 0.001, \n0, 0, \n");
    EXPECT_EQ(flight(dir.str(), 250, loaderOf("gains", "short"), &world), reference);
    EXPECT_EQ(countLines(*world, "installs no gains: a gain vector needs 24 values, this one has 2"), 1);

    // Without a read request it loads nothing and the drone still flies.
    EXPECT_EQ(flight(dir.str(), 250, [](engine::Object& d) { d.addComponent<configReader>(); }), reference);
}

TEST(ConfigReader, ItsReadRequestIsClearedOnceItStarted) {
    ScratchFolder dir;
    engine::World world(tuningtest::quietSettings(dir.str()));
    engine::Object& drone =
        simulatedDroneTemplate().instantiate(world, Vec3(0, 5, 0), engine::quatIdentity());
    configReader& reader = drone.addComponent<configReader>();
    reader.readFile = true;
    reader.PathFileToRead = "none";
    world.step(0.02f);
    // The request is dropped although the file does not exist, so a failed load is not left
    // pending.
    EXPECT_FALSE(reader.readFile);
}

namespace {

// An experiment drone whose route point the test sets by hand.
class fixedPointDrone : public OptimizationBehaviour {
public:
    // Hands the hand-set point to the base class once a frame, so its bookkeeping runs without a
    // route or a flight. The overrides below are empty because these tests use no genes.
    void update() override { updateOperations(point); }
    float fitness() override { return 0.0f; }
    std::vector<float> getKeys() override { return {}; }
    void setKeys(std::span<const float>, const engine::Template&) override {}
    void setInitialKs(const engine::Template&) override {}
    Vec3 point{0.0f};
};

} // namespace

TEST(OptimizationBehaviour, ItHasToBeKilledFartherThanTenFromItsRoutePointOrBelowHeightOne) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    engine::Object& o = world.createObject("drone");
    fixedPointDrone& d = o.addComponent<fixedPointDrone>();
    struct Case {
        Vec3 position;
        Vec3 routePoint;
        bool killed;
    };
    // Both limits are strict: a distance of exactly 10 and a height of exactly 1 survive. The
    // distance includes height: from (3, 5, 4) to (0, 5, 0) it is 5, but to (0, 14, 0) it is the
    // root of 9 + 81 + 16, about 10.3, which kills.
    const Case cases[] = {
        {{0, 5, 0}, {10.5f, 5, 0}, true},   {{0, 5, 0}, {10, 5, 0}, false}, {{0, 5, 0}, {0, 5, 0}, false},
        {{0, 0.9f, 0}, {0, 0.9f, 0}, true}, {{0, 1, 0}, {0, 1, 0}, false},  {{3, 5, 4}, {0, 5, 0}, false},
        {{3, 5, 4}, {0, 5 + 9, 0}, true},
    };
    for (const Case& c : cases) {
        o.transform().setPosition(c.position);
        d.routePosition = c.routePoint;
        EXPECT_EQ(d.hasToBeKilled(), c.killed)
            << c.position.x << "," << c.position.y << " / " << c.routePoint.x;
    }
    // The limit is read from the field, so a drone 15 away survives once it is raised to 20.
    d.maxDistance = 20.0f;
    o.transform().setPosition({0, 5, 0});
    d.routePosition = {15, 5, 0};
    EXPECT_FALSE(d.hasToBeKilled());
}

TEST(OptimizationBehaviour, TheDistanceSumIsPerFrameSoTwiceTheFrameRateDoublesIt) {
    auto sumOver = [](float frame) {
        engine::World world(tuningtest::quietSettings("/nonexistent"));
        engine::Object& o = world.createObject("drone");
        o.transform().setPosition({0, 5, 0});
        fixedPointDrone& d = o.addComponent<fixedPointDrone>();
        // The drone hangs at z = 0 and the point at z = 2, so each frame adds exactly 2 to the
        // sum.
        d.point = {0, 5, 2};
        // The first argument is the life limit; 100 keeps the one-second run far below it.
        // Starting at the same point that update() reports later keeps distanceMade at 0.
        d.startOperations(100.0f, false, d.point);
        // Rounds instead of truncating, because the float quotient may fall just short of 50 or
        // 100 and lose a frame.
        const int frames = static_cast<int>(std::lround(1.0f / frame));
        for (int k = 0; k < frames; ++k)
            world.step(frame);
        EXPECT_NEAR(d.getAge(), 1.0f, 1e-4f);
        EXPECT_EQ(d.distanceMade, 0.0f);
        return d.accumulatedDistanceFromRoutePosition;
    };
    // 50 frames times 2 gives 100, and 100 frames times 2 gives 200, for the same second of
    // flight.
    EXPECT_FLOAT_EQ(sumOver(0.02f), 100.0f);
    EXPECT_FLOAT_EQ(sumOver(0.01f), 200.0f);
}

TEST(OptimizationBehaviour, IdsAreHandedOutInTurnAndTheRoutePointMovesAddUp) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    engine::Object& o = world.createObject("drone");
    fixedPointDrone& a = o.addComponent<fixedPointDrone>();
    fixedPointDrone& b = o.addComponent<fixedPointDrone>();
    a.startOperations(1.0f, false, {0, 0, 0});
    b.startOperations(1.0f, false, {0, 0, 0});
    // Compared relative to each other, since idNr is static and its value depends on the tests
    // that ran before in this process. It holds the next id to hand out.
    EXPECT_EQ(b.getID(), a.getID() + 1);
    EXPECT_EQ(OptimizationBehaviour::idNr, b.getID() + 1);

    a.setEnabled(false);
    // The moves are 5 from the start to (3, 0, 4), then 0, then 4 to (3, 0, 0), 9 in all.
    // lastroutePosition ends on the point before the latest one.
    a.updateOperations({3, 0, 4});
    a.updateOperations({3, 0, 4});
    a.updateOperations({3, 0, 0});
    EXPECT_FLOAT_EQ(a.distanceMade, 9.0f);
    EXPECT_EQ(a.lastroutePosition, Vec3(3, 0, 4));
    EXPECT_FALSE(a.isOldDead());
    // The limit given to startOperations() was 1, so an age just above it counts as old.
    a.age = 1.01f;
    EXPECT_TRUE(a.isOldDead());
}

TEST(OptimizationBehaviour, HidingTheBodySwitchesOffTheHullAndTheRotorMeshes) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    engine::Object& drone = geneticDroneTemplate().instantiate(world, Vec3(0, 5, 0), engine::quatIdentity());
    auto& ge = *drone.getComponent<geneticBehaviour>();
    // Counts renderers that are switched on. A missing rotor child would be a null dereference
    // here, so the names must match the template's.
    auto rotorsDrawn = [&] {
        int n = 0;
        for (const char* name : {"helixV1", "helixV2", "helixO1", "helixO2"})
            n += drone.findChild(name)->getComponent<engine::MeshRenderer>()->enabled() ? 1 : 0;
        return n;
    };
    ge.hideBody(false);
    EXPECT_TRUE(drone.findChild("Body")->activeSelf());
    EXPECT_EQ(rotorsDrawn(), 4);
    ge.hideBody(true);
    // The hull is hidden by deactivating its whole object, the rotors only by their renderers. The
    // target marker must stay visible in both states.
    EXPECT_FALSE(drone.findChild("Body")->activeSelf());
    EXPECT_EQ(rotorsDrawn(), 0);
    EXPECT_TRUE(drone.findChild("Target")->getComponent<engine::MeshRenderer>()->enabled());
}

TEST(ExperimentDrones, DronesOfAnExperimentPassThroughEachOtherButLandOnTheGround) {
    engine::World world(tuningtest::quietSettings("/nonexistent"));
    // The manager is disabled before the first step, so that it adds no drones of its own and only
    // the two below are in play.
    buildTwiddleExperimentScene(world).manager->setEnabled(false);
    EXPECT_TRUE(
        world.service<engine::PhysicsWorld>().layerCollisionIgnored(kExperimentLayer, kExperimentLayer));
    std::vector<engine::Object*> drones;
    for (int k = 0; k < 2; ++k) {
        // Both drones start in exactly the same place: if they could collide, the solver would
        // push them apart sideways.
        engine::Object& d = twiddleDroneTemplate().instantiate(world, Vec3(0, 2, 0), engine::quatIdentity());
        // Without its controller the drone just falls.
        d.getComponent<droneMovementController>()->setEnabled(false);
        drones.push_back(&d);
        EXPECT_EQ(d.layer(), kExperimentLayer);
        for (engine::Transform* child : d.transform().children())
            EXPECT_EQ(child->object().layer(), kExperimentLayer) << child->object().name();
    }
    // 3 seconds, enough to fall from height 2 and come to rest.
    for (int k = 0; k < 150; ++k)
        world.step(0.02f);
    for (engine::Object* d : drones) {
        // Hardly any sideways drift means no contact between the two; a height near 0.1 means the
        // ground did stop them.
        EXPECT_NEAR(d->transform().position().x, 0.0f, 1e-3f);
        EXPECT_NEAR(d->transform().position().z, 0.0f, 1e-3f);
        EXPECT_NEAR(d->transform().position().y, 0.1f, 0.02f);
    }
}
