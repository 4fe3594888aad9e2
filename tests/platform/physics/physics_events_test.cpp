// Trigger and collision hooks: order, who receives them, how disabling and removal end them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace physicstest;
using ::testing::ElementsAre;

namespace {

struct TriggerScene : Scene {
    Object* zone = nullptr;
    Object* ball = nullptr;
    Rigidbody* ballBody = nullptr;

    // A trigger box of size 2 at the origin and a ball of radius 0.5 at `ballAt`.
    void build(Vec3 ballAt, Vec3 velocity) {
        zone = &box("zone", Vec3{0.0f}, Vec3{2.0f});
        zone->getComponent<BoxCollider>()->setIsTrigger(true);
        record(*zone, "zone");
        ball = &sphere("ball", ballAt, 0.5f);
        ballBody = &body(*ball, false);
        ballBody->setVelocity(velocity);
        record(*ball, "ball");
    }
};

struct TriggerEvents : TriggerScene, ::testing::Test {};

// Collapses runs of one call into "call xN" so sequences read at a glance.
Calls runs(const Calls& calls) {
    Calls out;
    for (std::size_t i = 0; i < calls.size();) {
        std::size_t j = i;
        while (j < calls.size() && calls[j] == calls[i])
            ++j;
        out.push_back(j - i == 1 ? calls[i] : calls[i] + " x" + std::to_string(j - i));
        i = j;
    }
    return out;
}

TEST_F(TriggerEvents, BallPassingThroughGetsEnterStaysExitInOrderOnBothSides) {
    build(Vec3{-3.0f, 0.0f, 0.0f}, Vec3{5.0f, 0.0f, 0.0f});
    steps(70); // 7 units: through the zone and out
    const Calls zoneCalls = runs(having(calls, "zone."));
    ASSERT_EQ(zoneCalls.size(), 3u) << ::testing::PrintToString(runs(calls));
    EXPECT_EQ(zoneCalls[0], "zone.triggerEnter(ball)");
    EXPECT_THAT(zoneCalls[1], ::testing::StartsWith("zone.triggerStay(ball) x"));
    EXPECT_EQ(zoneCalls[2], "zone.triggerExit(ball)");
    const Calls ballCalls = runs(having(calls, "ball."));
    ASSERT_EQ(ballCalls.size(), 3u);
    EXPECT_EQ(ballCalls[0], "ball.triggerEnter(zone)");
    EXPECT_EQ(ballCalls[2], "ball.triggerExit(zone)");
    // Overlapping from |x| < 1.5: 3 units at 5 units/s is about 30 steps.
    const int stays = static_cast<int>(having(calls, "zone.triggerStay").size());
    EXPECT_NEAR(stays, 29, 2);
    EXPECT_NEAR(ball->transform().position().x, 4.0f, 1e-3f) << "a trigger does not slow a body";
    EXPECT_TRUE(having(calls, "collision").empty());
}

TEST_F(TriggerEvents, EndingTheOverlapFromInsideGivesOneExit) {
    struct Case {
        const char* what;
        std::function<void(TriggerScene&)> end;
        Calls expected; // after the ending
    };
    const Case cases[] = {
        {"ball collider disabled",
         [](TriggerScene& t) { t.ball->getComponent<SphereCollider>()->setEnabled(false); },
         {"zone.triggerExit(ball)", "ball.triggerExit(zone)"}},
        {"zone collider disabled",
         [](TriggerScene& t) { t.zone->getComponent<BoxCollider>()->setEnabled(false); },
         {"zone.triggerExit(ball)", "ball.triggerExit(zone)"}},
        // An inactive object hears nothing; the other side still learns of the end.
        {"ball object deactivated",
         [](TriggerScene& t) { t.ball->setActive(false); },
         {"zone.triggerExit(ball)"}},
        {"ball moved out",
         [](TriggerScene& t) {
             t.ball->transform().setPosition(Vec3{0.0f, 5.0f, 0.0f});
         },
         {"zone.triggerExit(ball)", "ball.triggerExit(zone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriggerScene t;
        t.build(Vec3{0.0f}, Vec3{0.0f});
        t.steps(3);
        EXPECT_THAT(runs(t.calls), ElementsAre("zone.triggerEnter(ball)", "ball.triggerEnter(zone)",
                                               "zone.triggerStay(ball)", "ball.triggerStay(zone)",
                                               "zone.triggerStay(ball)", "ball.triggerStay(zone)"));
        t.calls.clear();
        c.end(t);
        t.steps(1);
        EXPECT_EQ(t.calls, c.expected);
        t.calls.clear();
        t.steps(3);
        EXPECT_TRUE(t.calls.empty()) << ::testing::PrintToString(t.calls);
    }
}

TEST_F(TriggerEvents, ReenablingWithinOneFrameKeepsTheOverlap) {
    build(Vec3{0.0f}, Vec3{0.0f});
    steps(2);
    calls.clear();
    auto* c = ball->getComponent<SphereCollider>();
    c->setEnabled(false);
    c->setEnabled(true);
    steps(1);
    EXPECT_EQ(calls, (Calls{"zone.triggerStay(ball)", "ball.triggerStay(zone)"}));
}

TEST_F(TriggerEvents, RemovingAnObjectInsideEnterEndsItsEventsSilently) {
    build(Vec3{0.0f}, Vec3{0.0f});
    auto* zoneRecorder = zone->getComponent<Recorder>();
    zoneRecorder->onEnter = [&](Collider& other) { world.destroy(other.object()); };
    // A second recorder on the ball after the first: the ball side is removed before its turn.
    steps(1);
    EXPECT_EQ(calls, Calls{"zone.triggerEnter(ball)"});
    calls.clear();
    steps(3);
    EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
    EXPECT_EQ(physics.colliderCount(), 1);
}

TEST_F(TriggerEvents, SelfRemovalStopsTheRemainingComponentsOfThatObject) {
    build(Vec3{0.0f}, Vec3{0.0f});
    ball->getComponent<Recorder>()->onEnter = [&](Collider&) { world.destroy(*ball); };
    record(*ball, "ball2");
    // A body with several colliders on several steps in one frame: nothing runs after removal.
    world.step(0.06f);
    EXPECT_EQ(calls, (Calls{"zone.triggerEnter(ball)", "ball.triggerEnter(zone)"}));
}

TEST_F(PhysicsScene, ColliderOnAChildReportsToItsOwnObjectAndTheBodysObject) {
    Object& zone = box("zone", Vec3{0.0f}, Vec3{2.0f});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    Object& drone = world.createObject("drone");
    Rigidbody& rb = body(drone, false);
    Object& arm = sphere("arm", Vec3{0.0f}, 0.3f, &drone);
    arm.transform().setLocalPosition(Vec3{0.0f, 0.0f, 0.5f});
    record(drone, "drone");
    record(arm, "arm");
    record(zone, "zone");
    steps(1);
    EXPECT_EQ(calls, (Calls{"zone.triggerEnter(arm)", "arm.triggerEnter(zone)", "drone.triggerEnter(zone)"}));
    EXPECT_EQ(arm.getComponent<SphereCollider>()->attachedRigidbody(), &rb);
}

// A body of two spheres, one behind the other along x, gliding through a trigger box.
struct TwoPartBody : Scene {
    Object* zone = nullptr;
    Object* drone = nullptr;
    Object* front = nullptr;
    Object* back = nullptr;

    void build(bool perCollider, Vec3 at = Vec3{-3.0f, 0.0f, 0.0f}, Vec3 velocity = Vec3{5.0f, 0.0f, 0.0f}) {
        zone = &box("zone", Vec3{0.0f}, Vec3{2.0f});
        auto* volume = zone->getComponent<BoxCollider>();
        volume->setIsTrigger(true);
        volume->setTriggerPerCollider(perCollider);
        record(*zone, "zone");
        drone = &world.createObject("drone");
        drone->transform().setPosition(at);
        body(*drone, false).setVelocity(velocity);
        front = &sphere("front", Vec3{0.0f}, 0.3f, drone);
        front->transform().setLocalPosition(Vec3{0.6f, 0.0f, 0.0f});
        back = &sphere("back", Vec3{0.0f}, 0.3f, drone);
        back->transform().setLocalPosition(Vec3{-0.6f, 0.0f, 0.0f});
        record(*drone, "drone");
    }
};

struct TriggerBodies : TwoPartBody, ::testing::Test {};

TEST_F(TriggerBodies, AVolumeHearsABodyOnceFromItsFirstColliderInToItsLastOut) {
    build(false);
    steps(70);
    const Calls zoneCalls = runs(having(calls, "zone."));
    ASSERT_EQ(zoneCalls.size(), 4u) << ::testing::PrintToString(runs(calls));
    EXPECT_EQ(zoneCalls[0], "zone.triggerEnter(front)") << "the first collider in is the one named";
    EXPECT_THAT(zoneCalls[1], ::testing::StartsWith("zone.triggerStay(front) x"));
    // Once the front is out the back, still inside, stands for the body until it leaves too.
    EXPECT_THAT(zoneCalls[2], ::testing::StartsWith("zone.triggerStay(back) x"));
    EXPECT_EQ(zoneCalls[3], "zone.triggerExit(back)");
    // One stay per step: the body overlaps from x = -1.9 to 1.9, 3.8 units at 5 units/s.
    EXPECT_NEAR(static_cast<int>(having(calls, "zone.triggerStay").size()), 37, 2);
    // The body's own colliders each hear the volume, as collisions stay per collider pair.
    EXPECT_EQ(having(calls, "drone.triggerEnter(zone)").size(), 2u);
    EXPECT_EQ(having(calls, "drone.triggerExit(zone)").size(), 2u);
}

TEST_F(TriggerBodies, AVolumeThatAsksForEachColliderHearsThemOneByOne) {
    build(true);
    steps(70);
    EXPECT_EQ(having(calls, "zone.triggerEnter"),
              (Calls{"zone.triggerEnter(front)", "zone.triggerEnter(back)"}));
    EXPECT_EQ(having(calls, "zone.triggerExit"),
              (Calls{"zone.triggerExit(front)", "zone.triggerExit(back)"}));
    const int stays = static_cast<int>(having(calls, "zone.triggerStay").size());
    // Each sphere overlaps from |x| < 1.3: 2.6 units at 5 units/s, a stay per collider and step.
    EXPECT_NEAR(stays, 2 * 25, 2);
}

TEST_F(TriggerBodies, TheGroupEndsWithItsLastMember) {
    struct Case {
        const char* what;
        std::function<void(TwoPartBody&)> endOne;
        std::function<void(TwoPartBody&)> endOther;
        Calls last; // after the second ending
    };
    const Case cases[] = {
        {"colliders disabled one after the other",
         [](TwoPartBody& t) { t.front->getComponent<SphereCollider>()->setEnabled(false); },
         [](TwoPartBody& t) { t.back->getComponent<SphereCollider>()->setEnabled(false); },
         {"zone.triggerExit(back)"}},
        // The first-named part is removed: the other goes on standing for the body, then its
        // removal ends the group without a word, as removal does.
        {"parts removed one after the other",
         [](TwoPartBody& t) { t.world.destroy(*t.front); },
         [](TwoPartBody& t) { t.world.destroy(*t.back); },
         {}},
        {"a part removed, then the other disabled",
         [](TwoPartBody& t) { t.world.destroy(*t.front); },
         [](TwoPartBody& t) { t.back->getComponent<SphereCollider>()->setEnabled(false); },
         {"zone.triggerExit(back)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoPartBody t;
        t.build(false, Vec3{0.0f}, Vec3{0.0f});
        t.steps(2);
        EXPECT_EQ(having(t.calls, "zone."), (Calls{"zone.triggerEnter(front)", "zone.triggerStay(front)"}));
        t.calls.clear();
        c.endOne(t);
        t.steps(1);
        EXPECT_EQ(having(t.calls, "zone."), Calls{"zone.triggerStay(back)"}) << "one member left: no exit";
        t.calls.clear();
        c.endOther(t);
        t.steps(1);
        EXPECT_EQ(having(t.calls, "zone."), c.last);
        t.calls.clear();
        t.steps(2);
        EXPECT_TRUE(having(t.calls, "zone.").empty()) << ::testing::PrintToString(t.calls);
    }
}

TEST_F(TriggerBodies, ABodyIsTaggedWhenOneOfItsCollidersIs) {
    build(false, Vec3{0.0f}, Vec3{0.0f});
    back->setTag("Harvester");
    Object& loose = sphere("loose", Vec3{5.0f, 0.0f, 0.0f}, 0.3f);
    loose.setTag("Crops");
    steps(1);
    const Collider& named = *front->getComponent<SphereCollider>();
    EXPECT_TRUE(bodyHasTag(named, "Harvester")) << "the first collider in speaks for its body";
    EXPECT_FALSE(bodyHasTag(named, "Crops"));
    EXPECT_TRUE(bodyHasTag(*loose.getComponent<SphereCollider>(), "Crops"));
    EXPECT_FALSE(bodyHasTag(*zone->getComponent<BoxCollider>(), "Harvester"));
}

TEST_F(TriggerBodies, TwoBodiesAreTwoGroupsAndATriggerRidingABodyJoinsItsGroup) {
    build(false, Vec3{0.0f}, Vec3{0.0f});
    // A sensor trigger on the same body: the zone still hears one body.
    Object& sensor = sphere("sensor", Vec3{0.0f}, 0.2f, drone);
    sensor.getComponent<SphereCollider>()->setIsTrigger(true);
    Object& other = sphere("other", Vec3{0.0f, 0.5f, 0.0f}, 0.3f);
    body(other, false);
    steps(2);
    EXPECT_EQ(having(calls, "zone.triggerEnter"),
              (Calls{"zone.triggerEnter(front)", "zone.triggerEnter(other)"}));
    EXPECT_EQ(having(calls, "zone.triggerStay").size(), 2u);
}

// Pairs that no side can hear are not kept: the first listener to come during an overlap hears
// it begin then. Once one side hears it the pair is kept, so a listener added on the other side
// (here on the body's object, for its part) joins it as it stands, with a stay.
TEST_F(PhysicsScene, AListenerAddedDuringAnOverlapHearsItFromThen) {
    Object& zone = box("zone", Vec3{0.0f}, Vec3{2.0f});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    Object& crate = world.createObject("crate");
    Rigidbody& rb = body(crate, false);
    box("part", Vec3{0.0f}, Vec3{0.5f}, &crate);
    steps(3);
    record(zone, "zone");
    steps(2);
    record(crate, "crate");
    steps(2);
    rb.movePosition(Vec3{10.0f, 0.0f, 0.0f});
    steps(1);
    EXPECT_THAT(runs(calls),
                ElementsAre("zone.triggerEnter(part)", "zone.triggerStay(part) x2", "crate.triggerStay(zone)",
                            "zone.triggerStay(part)", "crate.triggerStay(zone)", "zone.triggerExit(part)",
                            "crate.triggerExit(zone)"));
}

TEST_F(PhysicsScene, EventsNeedARigidbodyOnOneSide) {
    // A static trigger over a static box, and a kinematic body resting in both.
    Object& zone = box("zone", Vec3{0.0f}, Vec3{4.0f});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    record(zone, "zone");
    Object& wall = box("wall", Vec3{0.0f}, Vec3{1.0f});
    record(wall, "wall");
    Object& mover = box("mover", Vec3{0.5f, 0.0f, 0.0f}, Vec3{1.0f});
    body(mover).setIsKinematic(true);
    record(mover, "mover");
    steps(3);
    // The kinematic body triggers the zone but collides with nothing static.
    EXPECT_TRUE(having(calls, "wall.").empty()) << ::testing::PrintToString(calls);
    EXPECT_TRUE(having(calls, "collision").empty());
    EXPECT_EQ(having(calls, "zone.triggerEnter").size(), 1u);
    EXPECT_EQ(having(calls, "mover.triggerEnter(zone)").size(), 1u);
}

TEST_F(PhysicsScene, RestingBodyReportsContactsWithAnUpwardNormal) {
    Object& floor = ground();
    record(floor, "ground");
    Object& crate = box("crate", Vec3{0.0f, 0.7f, 0.0f}, Vec3{1.0f});
    Rigidbody& rb = body(crate);
    Recorder& crateRec = record(crate, "crate");
    steps(50);
    EXPECT_EQ(having(calls, "crate.collisionEnter(ground)").size(), 1u)
        << ::testing::PrintToString(runs(calls));
    EXPECT_EQ(having(calls, "ground.collisionEnter(crate)").size(), 1u);
    EXPECT_TRUE(having(calls, "collisionExit").empty()) << "a resting body stays in contact";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);

    const Collision& seen = crateRec.lastCollision;
    EXPECT_EQ(seen.collider, floor.getComponent<BoxCollider>());
    EXPECT_EQ(seen.object, &floor);
    EXPECT_EQ(seen.rigidbody, nullptr);
    ASSERT_FALSE(seen.contacts.empty());
    for (const ContactPoint& p : seen.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
        EXPECT_LE(p.separation, 0.01f);
        EXPECT_EQ(p.thisCollider, crate.getComponent<BoxCollider>());
        EXPECT_EQ(p.otherCollider, floor.getComponent<BoxCollider>());
        EXPECT_LE(std::fabs(p.point.x), 0.5f + 1e-3f);
    }
    // The ground sees the same contact from its side.
    const Collision& groundSeen = floor.getComponent<Recorder>()->lastCollision;
    EXPECT_EQ(groundSeen.rigidbody, &rb);
    EXPECT_EQ(groundSeen.object, &crate);
    ASSERT_FALSE(groundSeen.contacts.empty());
    EXPECT_NEAR(groundSeen.contacts[0].normal.y, -1.0f, 1e-3f);

    // Lifted off: the contact ends with an exit.
    calls.clear();
    crate.transform().setPosition(Vec3{0.0f, 3.0f, 0.0f});
    steps(1);
    EXPECT_EQ(having(calls, "collisionExit").size(), 2u) << ::testing::PrintToString(calls);
    EXPECT_TRUE(crateRec.lastCollision.contacts.empty());
}

// A collision lasts while the surfaces stay within 0.01 of each other: lifted by a smaller gap
// the pair goes on, lifted farther it ends on the next step, and a body placed farther away
// never begins one.
TEST_F(PhysicsScene, ACollisionLastsWhileTheSurfacesAreWithinAHundredth) {
    for (const float gap : {0.001f, 0.005f, 0.009f, 0.011f, 0.015f, 0.05f}) {
        for (const bool round : {false, true}) {
            SCOPED_TRACE(std::string(round ? "sphere" : "box") + " apart by " + std::to_string(gap));
            calls.clear();
            Object& floor = ground();
            Object& crate = round ? sphere("crate", Vec3{0.0f, 0.7f, 0.0f}, 0.5f)
                                  : box("crate", Vec3{0.0f, 0.7f, 0.0f}, Vec3{1.0f});
            Rigidbody& rb = body(crate);
            record(crate, "crate");
            steps(50);
            ASSERT_EQ(having(calls, "crate.collisionEnter(ground)").size(), 1u);
            rb.setUseGravity(false);
            calls.clear();
            // One step up by the gap, then still. The step that moves it still sees the contact it
            // began with.
            rb.setVelocity(Vec3{0.0f, gap / 0.02f, 0.0f});
            steps(1);
            rb.setVelocity(Vec3{0.0f});
            steps(3);
            EXPECT_NEAR(crate.transform().position().y, 0.5f + gap, 1e-4f);
            const bool within = gap < 0.01f;
            EXPECT_EQ(having(calls, "crate.collision"),
                      within ? Calls(4, "crate.collisionStay(ground)")
                             : (Calls{"crate.collisionStay(ground)", "crate.collisionExit(ground)"}));
            if (!within) {
                Object& near = round ? sphere("near", Vec3{3.0f, 0.5f + gap, 0.0f}, 0.5f)
                                     : box("near", Vec3{3.0f, 0.5f + gap, 0.0f}, Vec3{1.0f});
                body(near, false);
                record(near, "near");
                steps(3);
                EXPECT_TRUE(having(calls, "near.collision").empty());
                world.destroy(near);
            }
            world.destroy(floor);
            world.destroy(crate);
            steps(1);
        }
    }
}

TEST_F(PhysicsScene, ContactsNameThePartOfABodyThatTouches) {
    ground();
    Object& walker = world.createObject("walker");
    walker.transform().setPosition(Vec3{0.0f, 1.0f, 0.0f});
    body(walker).setConstraints(FreezeRotation);
    Object& foot = sphere("foot", Vec3{0.0f, 0.3f, 0.0f}, 0.3f, &walker);
    Object& head = sphere("head", Vec3{0.0f, 1.7f, 0.0f}, 0.3f, &walker);
    record(walker, "walker");
    record(foot, "foot");
    record(head, "head");
    steps(40);
    EXPECT_EQ(having(calls, "Enter").size(), 2u) << ::testing::PrintToString(calls);
    EXPECT_EQ(having(calls, "foot.collisionEnter(ground)").size(), 1u);
    EXPECT_EQ(having(calls, "walker.collisionEnter(ground)").size(), 1u);
    EXPECT_TRUE(having(calls, "head.").empty());
    const Collision& seen = walker.getComponent<Recorder>()->lastCollision;
    ASSERT_FALSE(seen.contacts.empty());
    for (const ContactPoint& p : seen.contacts)
        EXPECT_EQ(p.thisCollider, foot.getComponent<SphereCollider>());
    EXPECT_NEAR(walker.transform().position().y, 1.0f, 0.02f) << "resting on its foot";
}

TEST_F(PhysicsScene, TurningAColliderIntoATriggerSwapsCollisionForTrigger) {
    Object& floor = ground();
    record(floor, "ground");
    Object& crate = box("crate", Vec3{0.0f, 0.5f, 0.0f}, Vec3{1.0f});
    body(crate);
    steps(3);
    ASSERT_EQ(having(calls, "ground.collisionEnter(crate)").size(), 1u);
    calls.clear();
    floor.getComponent<BoxCollider>()->setIsTrigger(true);
    steps(1);
    EXPECT_EQ(calls, (Calls{"ground.collisionExit(crate)", "ground.triggerEnter(crate)"}));
    steps(30);
    EXPECT_LT(crate.transform().position().y, 0.0f) << "falls through the trigger";
}

TEST_F(PhysicsScene, ImpactReportsTheRelativeVelocityBeforeTheStep) {
    ground();
    Object& ball = sphere("ball", Vec3{0.0f, 0.55f, 0.0f}, 0.5f);
    body(ball, false).setVelocity(Vec3{0.0f, -3.0f, 0.0f});
    Recorder& rec = record(ball, "ball");
    steps(3);
    ASSERT_EQ(having(calls, "ball.collisionEnter(ground)").size(), 1u);
    // Velocity of the ground (0) minus the ball's, as the ball came in.
    const Vec3 v = rec.enterCollision.relativeVelocity;
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 3.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST_F(PhysicsScene, IgnoredLayersNeitherCollideNorTrigger) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "layer 8 ignores itself" : "default matrix");
        World w(quietSettings());
        PhysicsWorld& pw = w.service<PhysicsWorld>();
        if (ignored)
            pw.ignoreLayerCollision(8, 8);
        EXPECT_EQ(pw.layerCollisionIgnored(8, 8), ignored);
        EXPECT_FALSE(pw.layerCollisionIgnored(8, 0));
        auto make = [&](const char* name, float x, float vx) -> Object& {
            Object& o = w.createObject(name);
            o.setLayer(8);
            o.transform().setPosition(Vec3{x, 0.0f, 0.0f});
            o.addComponent<SphereCollider>().setRadius(0.5f);
            auto& rb = o.addComponent<Rigidbody>();
            rb.setUseGravity(false);
            rb.setVelocity(Vec3{vx, 0.0f, 0.0f});
            return o;
        };
        Object& left = make("left", -2.0f, 2.0f);
        Object& right = make("right", 2.0f, -2.0f);
        Object& zone = w.createObject("zone");
        zone.setLayer(8);
        zone.addComponent<BoxCollider>().setIsTrigger(true);
        Calls seen;
        left.addComponent<Recorder>(seen, "left");
        for (int i = 0; i < 100; ++i)
            w.step(0.02f);
        if (ignored) {
            EXPECT_GT(left.transform().position().x, 1.0f) << "passed through";
            EXPECT_LT(right.transform().position().x, -1.0f);
            EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
        } else {
            EXPECT_LT(left.transform().position().x, right.transform().position().x) << "bounced off";
            EXPECT_FALSE(having(seen, "left.collisionEnter(right)").empty());
            EXPECT_FALSE(having(seen, "left.triggerEnter(zone)").empty());
        }
    }
}

TEST_F(PhysicsScene, LayerOfAPartDecidesForThatPart) {
    // One body with a part on layer 9; layer 9 ignores layer 0 (the ground).
    physics.ignoreLayerCollision(9, 0);
    ground();
    Object& body0 = world.createObject("body");
    body0.transform().setPosition(Vec3{0.0f, 2.0f, 0.0f});
    body(body0);
    Object& part = box("part", Vec3{0.0f, 2.0f, 0.0f}, Vec3{1.0f}, &body0);
    part.setLayer(9);
    steps(60);
    EXPECT_LT(body0.transform().position().y, -0.5f) << "the part falls through the ground";
    // The same part on layer 0 lands.
    part.setLayer(0);
    body0.transform().setPosition(Vec3{0.0f, 2.0f, 0.0f});
    body0.getComponent<Rigidbody>()->setVelocity(Vec3{0.0f});
    steps(60);
    EXPECT_NEAR(body0.transform().position().y, 0.5f, 0.02f);
}

} // namespace
