// Route tracks: the live gate going round the ring in its colours, laps timed from the first
// gate to the last, the best lap kept.
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "platform/visual/light.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"
#include "world/track_manager.h"
#include "world/trigger_action.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// Four distinct colours, so a check can tell the states apart. kScene is what track() paints
// before the start; a gate that still shows it has not been recoloured by the manager.
const engine::Color kInactive{0.2f, 0.2f, 0.2f, 1.0f};
const engine::Color kNext{1.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kActive{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kScene{0.5f, 0.0f, 0.5f, 1.0f};

class Tracks : public WorldTest {
protected:
    // A track of `gates` gates 20 m apart along z, each with its detector wired to the track.
    void track(Object& root, int gates, bool complete = true) {
        engine::World& w = root.world();
        Object& t = w.createObject("Track", &root);
        auto& manager = t.addComponent<TrackManager>();
        manager.inactiveWaypointColor = kInactive;
        manager.nextWaypointColor = kNext;
        manager.activeWaypointColor = kActive;
        Object& lapText = w.createObject("Lap", &root);
        manager.lapTime_UI = engine::Ref<engine::Text>(lapText.addComponent<engine::Text>());
        Object& bestText = w.createObject("Best", &root);
        manager.bestLapTime_UI = engine::Ref<engine::Text>(bestText.addComponent<engine::Text>());
        // The track's waypointArray is not filled here; the tests expect the manager to hold these
        // gates itself after the start.
        for (int i = 0; i < gates; ++i) {
            Object& gate = w.createObject("Gate " + std::to_string(i), &t);
            // Gates stand at z = 0, 20, 40 and so on, and the detectors are 6 m wide: gate 1
            // covers z 17 to 23, and no two detectors overlap.
            gate.transform().setPosition(Vec3(0.0f, 0.0f, 20.0f * static_cast<float>(i)));
            auto& detector = volume(gate, "Detector", gate.transform().position(), Vec3(6.0f))
                                 .addComponent<TriggerAction>();
            detector.OnTriggerEnterAction.addCall(manager, "TrackManager.PassedThroughThisPoint");
            auto& pipes = w.createObject("NeonPipes", &gate).addComponent<engine::MeshRenderer>();
            pipes.material()->setColor("_Color", kScene);
            // The gate keeps its pipes and detector and lacks only the lights, which is the
            // incomplete gate the last test asks for.
            if (!complete && i == 1)
                continue;
            // Two lights, and light() reads the second, so colouring only the first one found
            // would fail the tests.
            Object& lights = w.createObject("lights", &gate);
            for (int k = 0; k < 2; ++k)
                w.createObject("Light " + std::to_string(k), &lights)
                    .addComponent<engine::Light>()
                    .setColor(kScene);
        }
    }
    TrackManager& manager() { return get<TrackManager>("Level (1)/Track"); }
    Object& gate(int i) { return at("Level (1)/Track/Gate " + std::to_string(i)); }
    engine::Color pipes(int i) {
        return gate(i)
            .findChild("NeonPipes")
            ->getComponent<engine::MeshRenderer>()
            ->material()
            ->getColor("_Color");
    }
    engine::Color emission(int i) {
        return gate(i)
            .findChild("NeonPipes")
            ->getComponent<engine::MeshRenderer>()
            ->material()
            ->getColor("_EmissionColor");
    }
    engine::Color light(int i) {
        return gate(i).findChild("lights/Light 1")->getComponent<engine::Light>()->color();
    }
    bool live(int i) { return gate(i).findChild("Detector")->activeSelf(); }
    std::string lapText() { return text("Level (1)/Lap"); }
    std::string bestText() { return text("Level (1)/Best"); }
    // Spawns the pickup at x = 20, beside the track's line at x = 0, so no gate is passed before a
    // test wants it.
    void playTrack(int gates) {
        playWith(
            LevelType::Vehicle, VehicleType::PickupTruck, [&, gates](Object& root) { track(root, gates); },
            Vec3(20.0f, 0.0f, -20.0f));
    }
};

} // namespace

TEST(TrackLapTime, SecondsWithTwoDecimals) {
    // The last two show rounding: the float nearest 1.005 lies slightly below it and gives 1.00,
    // while 7.129 goes up to 7.13.
    const std::pair<float, const char*> cases[] = {{12.34f, "12.34 sec"},
                                                   {0.0f, "0.00 sec"},
                                                   {999.0f, "999.00 sec"},
                                                   {1.005f, "1.00 sec"},
                                                   {7.129f, "7.13 sec"}};
    for (const auto& [seconds, shown] : cases)
        EXPECT_EQ(TrackManager::FormatLapTime(seconds), shown);
}

TEST_F(Tracks, TheLiveGateGoesRoundTheRingInItsColours) {
    playTrack(4);
    ASSERT_EQ(manager().waypointArray.size(), 4u);
    // At start gate 0 is live, gate 1 is next, the others keep their scene colours.
    EXPECT_TRUE(live(0));
    EXPECT_FALSE(live(1));
    EXPECT_EQ(pipes(0), kActive);
    EXPECT_EQ(emission(0), kActive);
    EXPECT_EQ(light(0), kActive);
    EXPECT_EQ(pipes(1), kNext);
    EXPECT_EQ(pipes(2), kScene);
    EXPECT_EQ(light(3), kScene);

    // Five passes on four gates go once past the wrap: pass 4 leaves gate 3, makes gate 0 live and
    // gate 1 next, and pass 5 then leaves gate 0 for gate 1.
    for (int pass = 1; pass <= 5; ++pass) {
        SCOPED_TRACE(pass);
        const int passed = (pass - 1) % 4;
        const int now = pass % 4;
        manager().PassedThroughThisPoint();
        EXPECT_EQ(manager().WaypointCounter(), now);
        EXPECT_EQ(pipes(passed), kInactive);
        EXPECT_EQ(light(passed), kInactive);
        EXPECT_EQ(pipes(now), kActive);
        EXPECT_EQ(pipes((now + 1) % 4), kNext);
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(live(g), g == now) << "gate " << g;
    }
}

TEST_F(Tracks, ALapRunsFromTheFirstGateToTheLastAndTheBestOnlyImproves) {
    int laps = 0;
    // The listener list is static and shared by all tracks, so whatever was registered earlier is
    // dropped before counting.
    TrackManager::onTrackManagerFinished.removeAll();
    TrackManager::onTrackManagerFinished.add([&] { ++laps; });
    playTrack(4);
    EXPECT_EQ(manager().bestLapTime, 999.0f);
    EXPECT_FALSE(manager().LapRunning());
    // With four gates the lap spans passes 1 to 4. No frame is run between the later passes, so
    // the whole lap time comes from the 2 s waited after the first one.
    manager().PassedThroughThisPoint();
    EXPECT_TRUE(manager().LapRunning()) << "the timer starts at the first pass";
    seconds(2.0);
    manager().PassedThroughThisPoint();
    manager().PassedThroughThisPoint();
    EXPECT_EQ(laps, 0);
    manager().PassedThroughThisPoint();
    EXPECT_EQ(laps, 1) << "the fourth pass completes the lap";
    EXPECT_FALSE(manager().LapRunning());
    const float first = manager().lapTime;
    EXPECT_NEAR(first, 2.0f, 0.05f);
    EXPECT_EQ(manager().bestLapTime, first) << "the first lap always sets the best";
    EXPECT_EQ(bestText(), TrackManager::FormatLapTime(first));
    EXPECT_EQ(lapText(), TrackManager::FormatLapTime(first));

    // A slower lap leaves the best and its text.
    manager().PassedThroughThisPoint();
    seconds(3.0);
    for (int i = 0; i < 3; ++i)
        manager().PassedThroughThisPoint();
    EXPECT_EQ(laps, 2);
    EXPECT_GT(manager().lapTime, first);
    EXPECT_EQ(manager().bestLapTime, first);
    EXPECT_EQ(bestText(), TrackManager::FormatLapTime(first));
    // The listener holds a reference to the local laps; left registered, a lap in a later test
    // would write through a dead reference.
    TrackManager::onTrackManagerFinished.removeAll();
}

TEST_F(Tracks, TheLapTimerAddsEachFramesTimeAtItsEnd) {
    playTrack(3);
    manager().PassedThroughThisPoint();
    // No frame has ended since the pass, so nothing is added yet. The 30 frames below make 0.5 s,
    // that is 1/60 s a frame.
    EXPECT_EQ(manager().lapTime, 0.0f);
    run().frames(30);
    EXPECT_NEAR(manager().lapTime, 0.5f, 1e-4f);
    EXPECT_EQ(lapText(), "0.50 sec");
}

TEST_F(Tracks, TheBestLapIsKeptForTheNextRun) {
    playTrack(2);
    manager().PassedThroughThisPoint();
    seconds(1.5);
    manager().PassedThroughThisPoint();
    const float best = manager().bestLapTime;
    // Guards the comparison below: if the lap had set nothing, both runs would hold the initial
    // 999 and agree by accident.
    ASSERT_LT(best, 2.0f);
    // The manager goes with the old world, so the best lap can only come back from what was saved.
    newWorld();
    playTrack(2);
    EXPECT_EQ(manager().bestLapTime, best);
    EXPECT_EQ(bestText(), TrackManager::FormatLapTime(best));
}

TEST_F(Tracks, AVehicleThroughTheLiveGatesDetectorPassesIt) {
    playTrack(3);
    // Gate 1 is driven through first, while gate 0 is live; its detector is inactive and the pass
    // is not counted.
    moveTo(Vec3(0.0f, 0.5f, 20.0f));
    EXPECT_EQ(manager().WaypointCounter(), 0) << "only the live gate counts";
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(manager().WaypointCounter(), 1);
    EXPECT_TRUE(live(1));
    moveTo(Vec3(0.0f, 0.5f, 20.0f));
    EXPECT_EQ(manager().WaypointCounter(), 2);
}

TEST_F(Tracks, ATrackWithoutGatesIsDeactivatedAndAGateMissingPartsIsNamed) {
    playWith(LevelType::Vehicle, VehicleType::PickupTruck, [&](Object& root) { track(root, 0); });
    EXPECT_FALSE(at("Level (1)/Track").activeSelf());

    playWith(LevelType::Vehicle, VehicleType::PickupTruck, [&](Object& root) { track(root, 3, false); });
    // The first pass makes gate 1 live and the second leaves it behind, so it must end in the
    // inactive colour though it has no lights.
    manager().PassedThroughThisPoint();
    manager().PassedThroughThisPoint();
    EXPECT_TRUE(logged("has no \"lights\""));
    EXPECT_EQ(pipes(1), kInactive) << "the rest of the gate still takes its colour";
}
