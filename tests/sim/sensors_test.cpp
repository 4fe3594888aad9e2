#include <cmath>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "drone_fixture.h"
#include "sim/accelerometer.h"
#include "sim/barometer.h"
#include "sim/gps.h"
#include "sim/gyro.h"
#include "sim/magnetometer.h"
#include "sim/span_difference.h"

using engine::Vec2;
using engine::Vec3;
using simtest::DroneWorld;

namespace {

TEST(Sensors, ALevelDroneAtRestReadsExactValues) {
    DroneWorld d(Vec3(3.0f, 5.0f, -7.0f));
    d.steps(3);
    Accelerometer& acc = d.get<Accelerometer>();
    Barometer& bar = d.get<Barometer>();
    GPS& gps = d.get<GPS>();
    Gyro& gyro = d.get<Gyro>();
    Magnetometer& mag = d.get<Magnetometer>();
    const Vec3 p = d.drone->transform().position();
    for (int k = 0; k < 60; ++k) { // past a full noise window
        ASSERT_EQ(acc.getLocalLinearVelocity(), Vec3(0.0f));
        ASSERT_EQ(acc.getLinearAcceleration(), Vec3(0.0f));
        ASSERT_EQ(bar.getHeight(), p.y);
        ASSERT_EQ(bar.getverticalSpeed(), 0.0f);
        ASSERT_EQ(bar.getverticalAcc(), 0.0f);
        ASSERT_EQ(gps.getCoords(), Vec2(p.x, p.z)); // ground position: x and z
        ASSERT_EQ(gyro.getPitch(), gyro.pitch);
        ASSERT_EQ(gyro.getRoll(), gyro.roll);
        ASSERT_EQ(gyro.getPitchVel(), 0.0f);
        ASSERT_EQ(gyro.getPitchAcc(), 0.0f);
        ASSERT_EQ(gyro.getRollVel(), 0.0f);
        ASSERT_EQ(gyro.getRollAcc(), 0.0f);
        ASSERT_EQ(mag.getYaw(), mag.yaw);
        ASSERT_EQ(mag.getYawVel(), 0.0f);
    }
    EXPECT_NEAR(gyro.pitch, 0.0f, 1e-6f);
    EXPECT_NEAR(gyro.roll, 0.0f, 1e-6f);
    EXPECT_NEAR(gyro.distanceBetweenHelixes, 0.5f * std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(mag.yaw, 0.0f, 1e-4f); // facing the pole
}

TEST(Sensors, HeadingReadsInHalfTurnsNegativeClockwise) {
    struct Case {
        float heading;
        float yaw;
    };
    const Case cases[] = {{0, 0},       {90, -0.5f},   {-90, 0.5f},
                          {45, -0.25f}, {-135, 0.75f}, {179, -179.0f / 180}};
    for (const Case& c : cases) {
        DroneWorld d(Vec3(0, 5, 0), c.heading);
        d.steps(1);
        Magnetometer& mag = d.get<Magnetometer>();
        EXPECT_NEAR(mag.getYawINT(), c.yaw, 2e-4f) << "heading " << c.heading;
        // A point straight ahead needs no turn.
        const float h = c.heading * engine::kDeg2Rad;
        const Vec3 ahead = d.drone->transform().position() + 10.0f * Vec3(std::sin(h), 0.0f, std::cos(h));
        EXPECT_NEAR(mag.getYawToCenterOn(ahead), mag.getYawINT(), 2e-4f) << "heading " << c.heading;
    }
    DroneWorld away(Vec3(0, 5, 0), 180.0f);
    away.steps(1);
    EXPECT_NEAR(std::abs(away.get<Magnetometer>().getYawINT()), 1.0f, 2e-4f);
}

TEST(Sensors, CrossingTheSeamAtHalfATurnGivesASmallRate) {
    DroneWorld d(Vec3(0, 5, 0), 179.0f);
    d.body->setIsKinematic(true);
    d.steps(2);
    Magnetometer& mag = d.get<Magnetometer>();
    EXPECT_LT(mag.yaw, -0.99f);
    d.drone->transform().setRotation(droneRotationForHeading(181.0f));
    d.steps(1);
    EXPECT_GT(mag.yaw, 0.99f);
    // -0.9944 to +0.9944 is 2/180 of a half-turn the short way, not a jump of almost 2.
    EXPECT_NEAR(mag.yawVel, -(2.0f / 180.0f) / 0.02f, 0.02f);
}

TEST(Sensors, HeadingTowardsAPointCases) {
    DroneWorld d(Vec3(2, 5, 3), 0.0f);
    d.steps(1);
    const Magnetometer& mag = d.get<Magnetometer>();
    EXPECT_EQ(mag.getYawToCenterOn(Vec3(2, 0, 50)), 0.0f);         // towards the pole
    EXPECT_FLOAT_EQ(mag.getYawToCenterOn(Vec3(2, 9, -20)), -1.0f); // same x, behind
    EXPECT_EQ(mag.getYawToCenterOn(Vec3(2, 40, 3)), 0.0f);         // own ground position
    EXPECT_NEAR(mag.getYawToCenterOn(Vec3(12, 0, 3)), -0.5f, 1e-4f);
    EXPECT_NEAR(mag.getYawToCenterOn(Vec3(-8, 0, 3)), 0.5f, 1e-4f);
    EXPECT_EQ(mag.getYawToCenterOn(Vec2(12, 3)), mag.getYawToCenterOn(Vec3(12, 77, 3)));
    EXPECT_EQ(mag.getNorthPolePosition(), Vec3(0, 40000, 0));
}

TEST(Sensors, WorldToLocalPointHasTheDistanceAndTheHeadingError) {
    for (float heading : {0.0f, 37.0f, -120.0f, 180.0f}) {
        DroneWorld d(Vec3(1, 5, 1), heading);
        d.steps(2);
        Magnetometer& mag = d.get<Magnetometer>();
        const Vec3 self = d.drone->transform().position();
        EXPECT_EQ(mag.worldToLocalPoint(self, Vec3(40, 0, 40)), Vec3(0.0f)) << heading;
    }
    DroneWorld d(Vec3(0, 5, 0), 0.0f);
    d.steps(2);
    Magnetometer& mag = d.get<Magnetometer>();
    // Facing +z, looking at a point 90 degrees to the right: the vector points right.
    const Vec3 right = mag.worldToLocalPoint(Vec3(0, 5, 6), Vec3(10, 5, 0));
    EXPECT_NEAR(right.x, 6.0f, 1e-3f);
    EXPECT_NEAR(right.z, 0.0f, 1e-3f);
    const Vec3 ahead = mag.worldToLocalPoint(Vec3(3, 9, 0), Vec3(0, 0, 30));
    EXPECT_NEAR(ahead.z, 5.0f, 1e-3f); // the 3-D distance
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
}

TEST(Sensors, TheAccelerometerReadsAlongTheHeading) {
    DroneWorld d(Vec3(0, 5, 0), 90.0f); // facing +x
    d.body->setVelocity(Vec3(3, 0, 0));
    d.body->setDrag(0.0f);
    d.steps(1);
    Accelerometer& acc = d.get<Accelerometer>();
    const Vec3 v = acc.getLocalLinearVelocity();
    EXPECT_NEAR(v.z, 3.0f, 1e-4f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    // The first step reports the whole velocity as a change.
    EXPECT_NEAR(acc.getLinearAcceleration().z, 3.0f / 0.02f, 0.05f);
    EXPECT_NEAR(acc.LV.x, 3.0f, 1e-4f);

    d.body->setVelocity(Vec3(0, 0, -2)); // to the drone's right
    d.steps(2);
    const Vec3 r = acc.getLocalLinearVelocity();
    EXPECT_NEAR(r.x, 2.0f, 0.11f);
    EXPECT_NEAR(r.z, 0.0f, 0.11f);
}

TEST(Sensors, PitchIsPositiveNoseDownAndRollPositiveRightSideDown) {
    const float tilt = 10.0f;
    const engine::Quat level = droneRotationForHeading(0.0f);
    // Heading +z: the right is +x. Nose down turns +z towards -y, about +x.
    DroneWorld nose(Vec3(0, 5, 0));
    nose.drone->transform().setRotation(engine::quatAngleAxis(tilt, Vec3(1, 0, 0)) * level);
    nose.steps(1);
    EXPECT_NEAR(nose.get<Gyro>().pitch, std::sin(tilt * engine::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(nose.get<Gyro>().roll, 0.0f, 1e-3f);

    DroneWorld side(Vec3(0, 5, 0));
    side.drone->transform().setRotation(engine::quatAngleAxis(-tilt, Vec3(0, 0, 1)) * level);
    side.steps(1);
    EXPECT_NEAR(side.get<Gyro>().roll, std::sin(tilt * engine::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(side.get<Gyro>().pitch, 0.0f, 1e-3f);
    // The first step reports the whole tilt as a rate.
    EXPECT_GT(side.get<Gyro>().rollVel, 0.0f);
}

TEST(Sensors, ADroneWithoutItsPartsReportsInsteadOfReading) {
    engine::World world(simtest::quietSettings());
    engine::Object& o = world.createObject("Bare");
    Accelerometer& acc = o.addComponent<Accelerometer>();
    Gyro& gyro = o.addComponent<Gyro>();
    Magnetometer& mag = o.addComponent<Magnetometer>();
    world.step(0.02f);
    EXPECT_FALSE(acc.enabled());
    EXPECT_FALSE(gyro.enabled());
    EXPECT_FALSE(mag.enabled());
    EXPECT_TRUE(world.log().contains("needs a rigid body"));
    EXPECT_TRUE(world.log().contains("needs a flight controller"));
    EXPECT_EQ(acc.getLocalLinearVelocity(), Vec3(0.0f));
}

} // namespace

// Rates are taken over about 0.02 s whatever the step: the whole number of steps nearest to
// it, one at 0.02 s and longer (where the rate is the plain one-step difference), never more
// than the history holds, one for a step that is not a positive number.
TEST(Sensors, RatesSpanAFixedStretchOfTime) {
    struct Case {
        float dt;
        int steps;
    };
    const Case cases[] = {{0.02f, 1},    {0.05f, 1},  {0.1f, 1},    {0.015f, 1},
                          {0.01f, 2},    {0.005f, 4}, {0.0066f, 3}, {0.001f, 20},
                          {0.0001f, 64}, {0.0f, 1},   {-0.01f, 1},  {std::nanf(""), 1}};
    for (const Case& c : cases)
        EXPECT_EQ(spanDifference::stepsFor(c.dt), c.steps) << "step " << c.dt;

    // A ramp of 3 units per second read at 0.005 s, from a start value of 0: differences
    // over four steps (0.02 s), against the start value until four samples have gone by.
    spanDifference ramp(0.0f);
    const float expected[] = {0.75f, 1.5f, 2.25f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(ramp.next(3.0f * 0.005f * static_cast<float>(k + 1), 0.005f), expected[k], 1e-4f)
            << "sample " << k;

    // At 0.02 s the rate is the one-step difference bit for bit (the recorded flights rest on it).
    spanDifference plain(10.0f);
    float last = 10.0f;
    for (const float v : {10.0f, 10.0137f, 9.9991f, 10.2f, 10.2f, 3.5f}) {
        EXPECT_EQ(plain.next(v, 0.02f), (v - last) / 0.02f) << "value " << v;
        last = v;
    }
}
