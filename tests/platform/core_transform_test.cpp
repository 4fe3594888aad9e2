/*
 * Pins the conventions of the engine's maths and checks the transforms built on them. Angles are
 * in degrees, forward is +z, and Euler turns apply about z, then x, then y, which the later
 * expectations rely on. The plain tests cover rotations, stepping helpers and number text; the
 * fixture tests then build object hierarchies in a fresh world and compare world and local frames.
 * The last test follows change notices from a moved ancestor down to a watched transform, where
 * reading a transform is what lets it be told of again.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "spy.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component, so it suits the small coordinates used
// here. Callers pass a wider one where rounding adds up.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAnglesTurnAboutZThenXThenY) {
    // Turning 90 degrees about y sends forward to right; about x sends forward down.
    expectNear(quatFromEuler(0, 90, 0) * axis::forward, axis::right);
    expectNear(quatFromEuler(90, 0, 0) * axis::forward, -axis::up);
    expectNear(quatFromEuler(0, 0, 90) * axis::right, axis::up);
    // Order: z first, then x, then y.
    const Quat q = quatFromEuler(30, 45, 60);
    // A product of rotations applies its rightmost factor first, so the z turn stands last.
    const Quat manual =
        quatAngleAxis(45, axis::up) * quatAngleAxis(30, axis::right) * quatAngleAxis(60, axis::forward);
    // A quaternion and its negative are the same rotation, so the check is on the angle between
    // the two and not on their components.
    EXPECT_NEAR(quatAngle(q, manual), 0.0f, 1e-3f);
}

TEST(Math, EulerRoundTripInZeroTo360) {
    // Some inputs lie outside the range on purpose: -10 has to come back as something like 350,
    // and 370 as something like 10.
    const Vec3 cases[] = {{10, 20, 30}, {-10, 370, 0}, {80, 200, 300}, {0, 0, 0}, {359, 1, 181}};
    for (Vec3 e : cases) {
        const Vec3 back = eulerFromQuat(quatFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Several angle triples can describe one rotation, so the rotations are compared, not the
        // angles.
        EXPECT_NEAR(quatAngle(quatFromEuler(back), quatFromEuler(e)), 0.0f, 1e-2f)
            << e.x << "," << e.y << "," << e.z;
    }
    expectNear(eulerFromQuat(quatFromEuler(10, 20, 30)), {10, 20, 30}, 1e-3f);
    // Gimbal lock straight down still yields the same rotation.
    const Vec3 locked = eulerFromQuat(quatFromEuler(90, 30, 40));
    EXPECT_NEAR(quatAngle(quatFromEuler(locked), quatFromEuler(90, 30, 40)), 0.0f, 0.05f);
}

TEST(Math, LookAndFromToRotations) {
    expectNear(quatLookRotation({1, 0, 0}) * axis::forward, {1, 0, 0});
    expectNear(quatLookRotation({1, 0, 0}) * axis::up, axis::up);
    // A zero vector gives no direction to look in, and the answer is the identity.
    EXPECT_EQ(quatLookRotation({0, 0, 0}), quatIdentity());
    expectNear(quatLookRotation({0, 1, 0}) * axis::forward, {0, 1, 0}); // forward along up
    expectNear(quatFromTo({1, 0, 0}, {0, 0, 1}) * Vec3(1, 0, 0), {0, 0, 1});
    // Opposite vectors fix no single axis. Any half turn about a perpendicular will do, so the
    // check is on where the vector lands.
    expectNear(quatFromTo({1, 0, 0}, {-1, 0, 0}) * Vec3(1, 0, 0), {-1, 0, 0});
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step would reach 12; it stops at the target instead.
    EXPECT_FLOAT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    expectNear(moveTowards(Vec3(0), Vec3(0, 0, 10), 4.0f), {0, 0, 4});
    // The shorter way round, with its sign: from 350 to 10 is +20 through 0, not -340.
    EXPECT_FLOAT_EQ(deltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(deltaAngle(10.0f, 350.0f), -20.0f);
}

TEST(Math, FloatsInShortestGeneralForm) {
    // The text has just the digits needed to get the same float back, so 0.1f is "0.1". The table
    // also pins the change of form: 0.0001 is plain and 1E-05 is not, with a signed exponent of at
    // least two digits.
    const std::pair<float, const char*> cases[] = {
        {1500.0f, "1500"},
        {1500.5f, "1500.5"},
        {0.1f, "0.1"},
        {-2.25f, "-2.25"},
        {0.0f, "0"},
        {1e7f, "10000000"},
        {123456.7f, "123456.7"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {1e15f, "1E+15"},
        {16777216.0f, "16777216"},
        {3.4028235e38f, "3.4028235E+38"},
    };
    for (auto [v, text] : cases)
        EXPECT_EQ(formatFloat(v), text) << v;
}

struct Transforms : ::testing::Test {
    World world{enginetest::quietSettings()};
};

TEST_F(Transforms, WorldAndLocalFramesThroughAHierarchy) {
    Object& parent = world.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(quatFromEuler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    Object& child = world.createObject("child", &parent);
    child.transform().setLocalPosition({0, 0, 1});
    expectNear(child.transform().position(), {12, 0, 0}); // forward of a parent turned right, twice as big
    expectNear(child.transform().forward(), {1, 0, 0});
    // Undoes the steps in reverse: 12 - 10 leaves 2 along x, turned back that is 2 along z, and
    // halved by the scale it is 1.
    expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Directions take the rotation alone and keep their length. Vectors, two lines on, take the
    // scale as well, hence 2.
    expectNear(parent.transform().transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent.transform().inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    expectNear(parent.transform().transformVector({0, 0, 1}), {2, 0, 0});

    // The point is 4 along world z from the parent, whose own x axis now points to -z. That makes
    // -4, and the scale of 2 makes it -2.
    child.transform().setPosition({10, 0, 4});
    expectNear(child.transform().localPosition(), {-2, 0, 0});
    parent.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), {0, 0, 4}); // moving the parent moves the child
}

TEST_F(Transforms, RotateInOwnOrWorldFrameAndLookAt) {
    Object& o = world.createObject("o");
    o.transform().setRotation(quatFromEuler(90, 0, 0)); // facing down
    o.transform().rotate(axis::up, 90, Space::Self);    // about its own up (now forward-world)
    Object& p = world.createObject("p");
    p.transform().setRotation(quatFromEuler(90, 0, 0));
    p.transform().rotate(axis::up, 90, Space::World); // about the world's up
    // Both objects start alike and turn by the same angle about the same named axis; the frame of
    // that axis is the whole difference.
    EXPECT_GT(quatAngle(o.transform().rotation(), p.transform().rotation()), 1.0f);
    expectNear(p.transform().forward(), {0, -1, 0});
    expectNear(p.transform().up(), {1, 0, 0});
    expectNear(o.transform().forward(), {1, 0, 0}, 1e-3f);

    Object& eye = world.createObject("eye");
    eye.transform().setPosition({0, 0, 0});
    eye.transform().lookAt({0, 0, -5});
    expectNear(eye.transform().forward(), {0, 0, -1});
    // The eye is 5 in front of the centre at z = 5, so half a turn puts it 5 beyond, at z = 10.
    eye.transform().rotateAround({0, 0, 5}, axis::up, 180);
    expectNear(eye.transform().position(), {0, 0, 10});
}

// Records which watched transforms told of a change.
struct WatchSpy : TransformWatcher {
    // Names in the order told, which the cases compare too: a moved parent comes before its child.
    std::vector<std::string> told;
    void transformChanged(Transform& t) override { told.push_back(t.object().name()); }
};

// A watcher hears of every change of a watched placement that it has not heard of since it
// last read it, however the change comes (own values, an ancestor's, a new parent, the layer),
// and of each only once until it reads again.
TEST_F(Transforms, AWatcherHearsEachChangeItHasNotReadYet) {
    Object& root = world.createObject("root");
    Object& mid = world.createObject("mid", &root);
    Object& leaf = world.createObject("leaf", &mid);
    Object& other = world.createObject("other");
    WatchSpy spy;
    // Of the four, leaf and other are watched. Changes to root or mid show up through leaf alone.
    leaf.transform().setWatcher(&spy);
    other.transform().setWatcher(&spy);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> told;
    };
    // The cases share their objects and depend on their order. Once mid hangs under other, moving
    // other reaches leaf, and moving root reaches nothing watched. Each change runs twice, so it
    // has to count as a change the second time or be harmless.
    const std::vector<Case> cases = {
        {"own position",
         [&] {
             leaf.transform().setPosition({1, 0, 0});
         },
         {"leaf"}},
        {"own local scale",
         [&] {
             leaf.transform().setLocalScale({2, 2, 2});
         },
         {"leaf"}},
        {"own local rotation", [&] { leaf.transform().setLocalRotation(quatFromEuler(0, 30, 0)); }, {"leaf"}},
        {"grandparent moved",
         [&] {
             root.transform().setPosition({0, 5, 0});
         },
         {"leaf"}},
        {"parent turned", [&] { mid.transform().rotate(axis::up, 10); }, {"leaf"}},
        {"grandparent scaled",
         [&] {
             root.transform().setLocalScale({3, 3, 3});
         },
         {"leaf"}},
        {"parent re-parented", [&] { mid.transform().setParent(&other.transform()); }, {"leaf"}},
        {"new parent moved",
         [&] {
             other.transform().setLocalPosition({1, 0, 0});
         },
         {"other", "leaf"}},
        {"layer", [&] { leaf.setLayer(4); }, {"leaf"}},
        {"same layer again", [&] { leaf.setLayer(4); }, {}},
        {"unwatched object",
         [&] {
             root.transform().setPosition({0, 0, 9});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spy.told.clear();
        c.change();
        EXPECT_EQ(spy.told, c.told);
        // Not read yet: the same change again is not told again.
        spy.told.clear();
        // The reads that follow make the transforms ready to tell again; without them the next
        // case would hear nothing from leaf.
        c.change();
        EXPECT_TRUE(spy.told.empty()) << "told twice before a read";
        (void)leaf.transform().position();
        (void)other.transform().lossyScale();
    }
    // Read and changed again, it tells again; without a watcher, nothing is told.
    spy.told.clear();
    mid.transform().setLocalPosition({0, 2, 0});
    EXPECT_EQ(spy.told, std::vector<std::string>{"leaf"});
    (void)leaf.transform().position();
    // The read just before matters: without it the silence below could come from a change not read
    // yet and not from the missing watcher.
    leaf.transform().setWatcher(nullptr);
    spy.told.clear();
    leaf.transform().setPosition({4, 4, 4});
    EXPECT_TRUE(spy.told.empty());
    // The world belongs to the fixture and outlives spy, so no transform may keep a pointer to it.
    other.transform().setWatcher(nullptr);
}

} // namespace
