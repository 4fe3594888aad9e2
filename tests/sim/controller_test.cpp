/*
 * Tests the flight controller from its arithmetic up to whole flights. The controller's loops turn
 * errors in height, position and heading into four rotor commands, which are mixed, limited,
 * mapped to powers and finally applied as thrust and torque. Some tests call one stage by hand on
 * a drone whose controller is off or still waiting, others step the world and compare the outcome.
 * Most depend on the controller's start delay of a tenth of a second: steps of 0.02 s before it
 * only start the components, and steps after it fly.
 */
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "drone_fixture.h"
#include "platform/core/files.h"
#include "platform/visual/line_renderer.h"
#include "sim/gain_source.h"
#include "sim/magnetometer.h"

using engine::Vec3;
using simtest::DroneWorld;

namespace {

// The order V1, V2, O1, O2 is the same here, in powers and in the tables of the tests.
std::array<float, 4> commands(const droneMovementController& c) {
    return {c.pV1, c.pV2, c.pO1, c.pO2};
}
// What the rotors were given, after limiting and mapping, as opposed to the commands before it.
std::array<float, 4> powers(const droneMovementController& c) {
    return {c.helixV1->getPower(), c.helixV2->getPower(), c.helixO1->getPower(), c.helixO2->getPower()};
}

TEST(Mixing, EachLoopAddsWithItsSigns) {
    struct Case {
        // A pointer to a member function, so that the four mixers can share one loop.
        void (droneMovementController::*mix)(float);
        std::array<float, 4> signs; // V1, V2, O1, O2
    };
    const Case cases[] = {
        {&droneMovementController::modifyAllRotorsRotation, {1, 1, 1, 1}},
        {&droneMovementController::modifyPitchRotorsRotation, {1, -1, 1, -1}},
        {&droneMovementController::modifyRollRotorsRotation, {1, -1, -1, 1}},
        {&droneMovementController::modifyPairsRotorsRotation, {1, 1, -1, -1}},
    };
    DroneWorld d;
    for (const Case& c : cases) {
        // Each mixer adds to what is already there, so the commands are reset to the middle of the
        // range first. Pitch then gives 0.625, 0.375, 0.625, 0.375.
        d.dmc->pV1 = d.dmc->pV2 = d.dmc->pO1 = d.dmc->pO2 = 0.5f;
        (d.dmc->*c.mix)(0.125f);
        const std::array<float, 4> got = commands(*d.dmc);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(got[static_cast<std::size_t>(k)],
                            0.5f + 0.125f * c.signs[static_cast<std::size_t>(k)]);
    }
}

TEST(Mixing, OutOfRangeCommandsKeepAttitudeBeforeCollectiveOnceAirborne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::array<float, 4> in;       // V1, V2, O1, O2
        std::array<float, 4> onGround; // cut rotor by rotor
        std::array<float, 4> inFlight;
    };
    // In flight the commands are split into a collective part, their mean, and pitch, roll and yaw
    // by the signs of the mixing test. For "a climb with pitch" the mean 1.1 falls to 0.9, so the
    // difference of 0.2 survives. For "yaw takes what is left" the yaw of 0.4 is cut to 0.2, which
    // gives offsets of 0.6, -0.2, 0 and -0.4; the collective must fall from 0.5 to 0.4 to fit
    // them. In the last case it falls from 0.6 to 0.4 for the same reason.
    const Case cases[] = {
        {"in range: untouched", {0.9f, 0.7f, 0.8f, 0.6f}, {0.9f, 0.7f, 0.8f, 0.6f}, {0.9f, 0.7f, 0.8f, 0.6f}},
        // Collective 1.1 with pitch 0.1: cut on its own every rotor is at full power.
        {"a climb with pitch", {1.2f, 1.0f, 1.2f, 1.0f}, {1, 1, 1, 1}, {1.0f, 0.8f, 1.0f, 0.8f}},
        {"a drop with roll", {-0.1f, -0.3f, -0.3f, -0.1f}, {0, 0, 0, 0}, {0.2f, 0.0f, 0.0f, 0.2f}},
        {"far beyond", {3, 3, 3, 3}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        // Collective 0.5, pitch 0.3, roll 0.1, yaw 0.4: pitch and roll spread the commands over
        // 0.8, and yaw keeps the 0.2 that leaves.
        {"yaw takes what is left",
         {1.3f, 0.5f, 0.3f, -0.1f},
         {1.0f, 0.5f, 0.3f, 0.0f},
         {1.0f, 0.2f, 0.4f, 0.0f}},
        // Pitch 0.6 alone would spread over 1.2: it is scaled to the range.
        {"more pitch than range",
         {1.1f, -0.1f, 1.1f, -0.1f},
         {1.0f, 0.0f, 1.0f, 0.0f},
         {1.0f, 0.0f, 1.0f, 0.0f}},
        // Read as 0: pitch and roll -0.35 each are scaled to -0.25, yaw 0.1 fits.
        {"not a number", {nan, 1.4f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.3f, 0.3f}},
    };
    DroneWorld d(Vec3(0, 5, 0));
    droneMovementController& c = *d.dmc;
    // Sets all four commands anew, because limitCommands changes them in place and would otherwise
    // work on the result of the case before.
    auto run = [&](const std::array<float, 4>& in) {
        c.pV1 = in[0];
        c.pV2 = in[1];
        c.pO1 = in[2];
        c.pO2 = in[3];
        c.limitCommands();
        return commands(c);
    };
    // The ground cases have to come first, while the drone is still at the height where the
    // controller first sees it.
    for (const Case& k : cases) {
        const auto got = run(k.in);
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[static_cast<std::size_t>(r)], k.onGround[static_cast<std::size_t>(r)], 1e-6f)
                << k.what;
    }
    ASSERT_FALSE(c.isAirborne());
    // Half a unit above where the controller first looked, the drone is airborne.
    d.drone->transform().setPosition(Vec3(0, 5.6f, 0));
    d.steps(1);
    // These commands are in range and do not matter; the call gives the controller a look at the
    // new height before the flag is checked.
    run({0.5f, 0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(c.isAirborne());
    for (const Case& k : cases) {
        const auto got = run(k.in);
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[static_cast<std::size_t>(r)], k.inFlight[static_cast<std::size_t>(r)], 1e-6f)
                << k.what;
    }
}

TEST(Mixing, PowerAndTorqueMappings) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are all false, so it has to be caught explicitly; it becomes the lowest
    // command and not full power.
    EXPECT_EQ(droneMovementController::keepOnRange01(nan), 0.0f);
    EXPECT_EQ(droneMovementController::keepOnRange01(1.5f), 1.0f);
    EXPECT_EQ(droneMovementController::keepOnRange01(0.0f), 0.0f);
    EXPECT_EQ(droneMovementController::keepOnRange01(-0.2f), 0.0f);
    EXPECT_EQ(droneMovementController::keepOnRange01(0.3f), 0.3f);
    // Powers run from 0.2 to 3.0, so a command x gives 0.2 + 2.8 * x. Even command 0 leaves the
    // rotor turning. The torque mapping has the same range: 0.5 gives 1.6.
    EXPECT_FLOAT_EQ(droneMovementController::denormalizePower(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(droneMovementController::denormalizePower(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(droneMovementController::denormalizeTorque(0.5f), 1.6f);
    // The general form, low + x * (high - low): 2 + 0.25 * 4.
    EXPECT_FLOAT_EQ(droneMovementController::denormalize(0.25f, 2.0f, 6.0f), 3.0f);

    DroneWorld d;
    rotor& ccw = *d.dmc->helixV1;
    rotor& cw = *d.dmc->helixO1;
    ASSERT_TRUE(ccw.counterclockwise);
    ASSERT_FALSE(cw.counterclockwise);
    ccw.setPower(3.0f); // the 0.2..3.0 mapping applied once more: (3 * 2.8 + 0.2) * 10
    cw.setPower(0.2f);
    // Against the spin: a counterclockwise rotor turns the body clockwise (a positive turn).
    EXPECT_FLOAT_EQ(droneMovementController::torqueGeneratedBy(ccw), 86.0f);
    // (0.2 * 2.8 + 0.2) * 10 = 7.6, negative for the other direction of spin.
    EXPECT_FLOAT_EQ(droneMovementController::torqueGeneratedBy(cw), -7.6f);
}

// What is drawn agrees with a real quadcopter: the body turns against the spin of the rotor
// pair that runs faster.
TEST(Controller, TheBodyTurnsAgainstTheSpinOfItsFasterRotors) {
    // Headings and spins seen from above: the angle of a direction in the ground plane.
    auto groundAngle = [](Vec3 v) { return std::atan2(v.x, v.z); };
    // The difference of two angles, wrapped to half a turn either way. From 3.1 to -3.1 is a small
    // step of about 0.083 across the seam, not -6.2.
    auto turn = [](float after, float before) { return std::remainder(after - before, 2.0f * engine::kPi); };
    // Both pairs take a turn at being faster, so a fixed direction of turning cannot pass.
    for (const bool fasterV : {true, false}) {
        DroneWorld d; // floating, its controller off: the powers stay as set
        droneMovementController& c = *d.dmc;
        for (rotor* r : {c.helixV1.get(), c.helixV2.get()})
            r->setPower(fasterV ? 3.0f : 0.5f);
        for (rotor* r : {c.helixO1.get(), c.helixO2.get()})
            r->setPower(fasterV ? 0.5f : 3.0f);
        rotor& faster = fasterV ? *c.helixV1 : *c.helixO1;
        // The spin is only drawn with the animation switched on, and only the rotor that is
        // measured needs it.
        faster.animationActivated = true;
        const float bodyBefore = groundAngle(d.drone->transform().forward());
        const float rotorBefore = groundAngle(faster.transform().right());
        // One frame: the spin is drawn (42 degrees at full power) and the body turned.
        d.steps(1);
        // With the controller off nothing else applies the torque, so the test adds up the four
        // and applies them itself.
        c.applyTorque(droneMovementController::torqueGeneratedBy(*c.helixV1) +
                      droneMovementController::torqueGeneratedBy(*c.helixV2) +
                      droneMovementController::torqueGeneratedBy(*c.helixO1) +
                      droneMovementController::torqueGeneratedBy(*c.helixO2));
        const float body = turn(groundAngle(d.drone->transform().forward()), bodyBefore);
        // The rotor is a child of the body and turns along with it; taking the body's turn away
        // leaves the rotor's own spin.
        const float spin = turn(groundAngle(faster.transform().right()), rotorBefore) - body;
        // Both have to move noticeably, so the sign of the product below is not decided by
        // rounding.
        EXPECT_GT(std::abs(body), 1e-3f);
        EXPECT_GT(std::abs(spin), 1e-3f);
        EXPECT_LT(body * spin, 0.0f) << (fasterV ? "V pair faster" : "O pair faster") << ": body turned "
                                     << body << ", the rotor spun " << spin;
    }
}

TEST(Controller, WaitsATenthOfASecondBeforeItsFirstStep) {
    DroneWorld d(Vec3(0, 5, 0), 0.0f, false);
    d.body->setUseGravity(false);
    // Four steps are 0.08 s, still inside the delay. The fifth falls right on a tenth of a second
    // and is not checked; after the sixth, at 0.12 s, the controller must be flying.
    for (int k = 0; k < 4; ++k) {
        d.steps(1);
        EXPECT_EQ(powers(*d.dmc), (std::array<float, 4>{0, 0, 0, 0})) << "step " << k + 1;
        // No time has been gathered either, so the waiting does not count towards the first
        // sample.
        EXPECT_EQ(d.dmc->yPID->accDTime, 0.0f);
        EXPECT_FALSE(d.dmc->isFlying());
    }
    d.steps(2);
    EXPECT_TRUE(d.dmc->isFlying());
    EXPECT_GT(d.dmc->helixV1->getPower(), 0.0f);
}

TEST(Controller, CommandsAreCutToTheirRangeAndIdleRotorsCancelTheirTorque) {
    DroneWorld d(Vec3(0, 5, 0), 0.0f, false);
    d.body->setUseGravity(false);
    // Past the start delay, so the next step runs the loops and the limiter on the commands set
    // below.
    d.steps(6);
    // The values lie so far outside the range that the small corrections of the loops cannot bring
    // them back in. Command 1 then gives power 3.0, and command 0 gives 0.2.
    d.dmc->pV1 = 5.0f;
    d.dmc->pV2 = -3.0f;
    d.dmc->pO1 = std::numeric_limits<float>::quiet_NaN();
    d.steps(1);
    EXPECT_EQ(d.dmc->pV1, 1.0f);
    EXPECT_FLOAT_EQ(d.dmc->helixV1->getPower(), 3.0f);
    EXPECT_EQ(d.dmc->pV2, 0.0f);
    EXPECT_FLOAT_EQ(d.dmc->helixV2->getPower(), 0.2f);
    EXPECT_EQ(d.dmc->pO1, 0.0f);
    EXPECT_FLOAT_EQ(d.dmc->helixO1->getPower(), 0.2f);

    // All four at 0.2: two turn each way, so the heading does not move.
    DroneWorld idle(Vec3(0, 5, 0), 0.0f, false);
    idle.body->setUseGravity(false);
    idle.steps(6);
    const engine::Quat before = idle.drone->transform().rotation();
    idle.dmc->pV1 = idle.dmc->pV2 = idle.dmc->pO1 = idle.dmc->pO2 = -10.0f; // cut to 0 after the loops
    idle.steps(1);
    EXPECT_EQ(powers(*idle.dmc), (std::array<float, 4>{0.2f, 0.2f, 0.2f, 0.2f}));
    float sum = 0.0f;
    for (const rotor* r :
         {&*idle.dmc->helixV1, &*idle.dmc->helixV2, &*idle.dmc->helixO1, &*idle.dmc->helixO2})
        sum += droneMovementController::torqueGeneratedBy(*r);
    // Each torque is 7.6 in size, twice positive and twice negative, so the sum is exactly zero
    // and needs no tolerance.
    EXPECT_EQ(sum, 0.0f);
    // The loops may still tilt the drone a little, hence half a degree and not equality.
    EXPECT_LT(engine::quatAngle(before, idle.drone->transform().rotation()), 0.5f);
}

TEST(Controller, TorqueTurnsTheBodyClockwiseAboutItsUpAxis) {
    DroneWorld d;
    d.steps(1);
    Magnetometer& mag = d.get<Magnetometer>();
    const float yaw = mag.getYawINT();
    d.dmc->applyTorque(50.0f); // 50 degrees per second for one 0.02 s step: 1 degree
    // The reading counts half turns, so a degree is 1/180, and it falls when the body turns
    // clockwise.
    EXPECT_NEAR(mag.getYawINT() - yaw, -1.0f / 180.0f, 1e-4f);
}

struct Loops : ::testing::Test {
    // A drone held still in the air, its loops called one by one.
    DroneWorld d{Vec3(0, 10, 0), 0.0f, false};
    void SetUp() override {
        // Kinematic, so neither gravity nor thrust moves the drone and the errors computed from
        // its position are exact.
        d.body->setIsKinematic(true);
        // Three steps, 0.06 s, let the components start but stay within the controller's delay, so
        // no loop runs except those the tests call.
        d.steps(3);
    }
    // A controller that samples on its next call and hands its input through.
    static PID probe() {
        PID p(1.0f, 0.0f, 0.0f, 1.0f);
        // Enough time is already gathered for the next call to sample. A value still at 0.05
        // afterwards shows that the controller was not called, and lastErr shows the input it
        // received.
        p.accDTime = 0.05f;
        return p;
    }
};

TEST_F(Loops, AltitudeRestsAtTheSetHeightWithoutSpeed) {
    d.dmc->yPID = probe();
    const auto before = commands(*d.dmc);
    d.dmc->yStabilization(10.004f); // |t - h| + |s| = 0.004: nothing moves
    EXPECT_EQ(commands(*d.dmc), before);
    // The loop returned before reaching its PID, so no time was added either.
    EXPECT_EQ(d.dmc->yPID->accDTime, 0.05f);
    // Half a unit is outside the resting band: the PID samples and the rotors speed up.
    d.dmc->yStabilization(10.5f);
    EXPECT_NE(d.dmc->yPID->accDTime, 0.05f);
    EXPECT_GT(d.dmc->pV1, before[0]);
}

TEST_F(Loops, AFarTargetAsksForAtMostFiveUnitsPerSecondAndThreePerSecondSquared) {
    d.dmc->zPID = probe();
    // The heading must match, because a wrong one scales the horizontal loops down, as the next
    // test shows.
    d.dmc->idealYaw = d.get<Magnetometer>().yaw;
    // 100 units would ask for a speed of 48; it is cut to 5. Times 0.9510251 that is an
    // acceleration of 4.76, which is cut to 3.
    d.dmc->zStabilization(100.0f);
    EXPECT_FLOAT_EQ(d.dmc->zPID->lastErr, 3.0f);
    d.dmc->xPID = probe();
    // The limits hold in both directions.
    d.dmc->xStabilization(-100.0f);
    EXPECT_FLOAT_EQ(d.dmc->xPID->lastErr, -3.0f);
    // Near targets: wanted speed 0.482393 * 2, wanted acceleration 0.9510251 times that.
    d.dmc->zPID = probe();
    // Below both limits: 2 * 0.482393 = 0.965 for the speed, and 0.918 for the acceleration.
    d.dmc->zStabilization(2.0f);
    EXPECT_NEAR(d.dmc->zPID->lastErr, 2.0f * 0.482393f * 0.9510251f, 1e-5f);
}

TEST_F(Loops, AWrongHeadingClosesTheHorizontalGate) {
    d.dmc->zPID = probe();
    // Yaw counts half turns, so this error is the largest possible. The input becomes 0 even
    // though the target is far away, and nothing builds up in the sum that would push later.
    d.dmc->idealYaw = d.get<Magnetometer>().yaw + 1.0f;
    d.dmc->zStabilization(20.0f);
    EXPECT_EQ(d.dmc->zPID->lastErr, 0.0f);
    EXPECT_EQ(d.dmc->zPID->totErr, 0.0f);
    d.dmc->zPID = probe();
    // The gate closes gradually: an error of 0.5 lets half of the capped 3 through.
    d.dmc->idealYaw = d.get<Magnetometer>().yaw + 0.5f;
    d.dmc->zStabilization(20.0f);
    EXPECT_NEAR(d.dmc->zPID->lastErr, 1.5f, 1e-4f);
}

TEST_F(Loops, SmallHeadingErrorsPushHarder) {
    const float yaw = d.get<Magnetometer>().yaw;
    const float kYV = 0.5534329f;
    // One error on each side of the threshold of 0.3, where the gain changes from -50 to -10.
    for (float e : {0.25f, 0.35f}) {
        d.dmc->yawPID = probe();
        const float remaining = d.dmc->yawStabilization(yaw - e);
        // The input is the error times the gain times the wanted turning speed. An error of 0.25
        // gives about 1.73 and one of 0.35 only 0.68, so the smaller error does push harder.
        const float g = e > 0.3f ? -10.0f : -50.0f;
        EXPECT_NEAR(d.dmc->yawPID->lastErr, e * g * (-(e * kYV)), 1e-4f) << e;
        EXPECT_NEAR(remaining, e, 1e-6f);
    }
    // Across the seam the error goes the short way.
    d.dmc->yawPID = probe();
    // Headings repeat every 2, so -1.9 is the same as 0.1.
    d.dmc->yawStabilization(yaw + 1.9f); // e = -1.9 -> 0.1
    EXPECT_NEAR(d.dmc->yawPID->lastErr, 0.1f * -50.0f * (-(0.1f * kYV)), 1e-4f);
}

TEST(Controller, WantedTiltNeverPassesFourTenths) {
    DroneWorld d(Vec3(0, 10, 0), 0.0f, false);
    d.steps(6);
    // The second and third gains are raised to 500, so that the horizontal loops demand far more
    // tilt than is allowed.
    d.dmc->setKs(PID(0.76f, 0.001f, 0.0001f, 0.1f), PID(500, 0, 0, 1), PID(500, 0, 0, 1),
                 PID(0.06f, 0, 0, 0.3f), PID(0.06f, 0, 0, 0.3f), PID(0.07f, 0, 0, 0.2f));
    // The target is far away on both axes, which makes pitch and roll both likely to reach the
    // limit.
    d.dmc->setRoutePos(Vec3(60, 10, 60));
    d.dmc->setLookingPoint(Vec3(80, 10, 80));
    d.dmc->target->transform().setPosition(Vec3(60, 10, 60));
    float largest = 0.0f;
    for (int k = 0; k < 100; ++k) {
        d.steps(1);
        largest = std::max({largest, std::abs(d.dmc->idealPitch), std::abs(d.dmc->idealRoll)});
        ASSERT_LE(largest, 0.4f);
    }
    // Equality shows that the limit was really reached; a drone that hardly tilted would pass the
    // check in the loop as well.
    EXPECT_EQ(largest, 0.4f);
}

// Ten simulated seconds of holding a point; the position at the end.
Vec3 holdFor(void (*install)(droneMovementController&)) {
    DroneWorld d(Vec3(0, 0.1f, 0), 0.0f, false);
    // The constants go in before the first step, so the whole flight uses them.
    if (install != nullptr)
        install(*d.dmc);
    d.dmc->setRoutePos(Vec3(0, 10, 0));
    d.dmc->target->transform().setPosition(Vec3(0, 10, 0));
    d.dmc->setLookingPoint(Vec3(8, 10, 0));
    // 500 steps of 0.02 s. The target is followed again before each step, as the loops work from
    // its latest position.
    for (int k = 0; k < 500; ++k) {
        d.dmc->followTarget(true);
        d.steps(1);
    }
    return d.drone->transform().position();
}

TEST(Controller, SetConstsSwitchesEveryLoopToTheInstanceConstants) {
    // The same start and the same steps give the same flight, so the end positions can be compared
    // exactly.
    const Vec3 defaults = holdFor(nullptr);
    // The defaults' own values as instance constants fly exactly the same.
    const Vec3 same = holdFor([](droneMovementController& c) {
        // The order matters, as the loop below changes the constants by index: the third is the
        // wanted speed per unit of distance, the fourth the acceleration per unit of speed, and
        // the fifth the turning speed.
        c.setConsts(0.385772f, 0.6716582f, 0.482393f, 0.9510251f, 0.5534329f, 0.9380789f, 0.9398623f);
        EXPECT_TRUE(c.isTesting());
    });
    EXPECT_EQ(same, defaults);
    // Each constant on its own changes the flight.
    for (int k = 0; k < 7; ++k) {
        // holdFor takes a plain function pointer, and a lambda that captures cannot become one. A
        // static variable can be used without capturing it.
        static int which;
        which = k;
        const Vec3 changed = holdFor([](droneMovementController& c) {
            std::array<float, 7> v{0.385772f,  0.6716582f, 0.482393f, 0.9510251f,
                                   0.5534329f, 0.9380789f, 0.9398623f};
            // Halving is a large change, so a constant that the loops never read shows up as an
            // unchanged flight.
            v[static_cast<std::size_t>(which)] *= 0.5f;
            c.setConsts(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        });
        EXPECT_NE(changed, defaults) << "constant " << k;
    }
}

// A gains loader that installs its own, weaker altitude loop.
struct TestGains : GainSource {
    // Read in start, which runs with the first step and not in addComponent, so a test can still
    // change it after adding the component.
    bool install = true;
    void start() override {
        if (!install)
            return;
        auto* c = getComponent<droneMovementController>();
        c->setKs(PID(0.5f, 0, 0, 0.1f), PID(0.2f, 0, 0, 0.5f), PID(0.2f, 0, 0, 0.5f), PID(0.06f, 0, 0, 0.3f),
                 PID(0.06f, 0, 0, 0.3f), PID(0.07f, 0, 0, 0.2f));
    }
};

TEST(Controller, AnEnabledGainSourceInstallsTheGainsInsteadOfTheDefaults) {
    {
        DroneWorld d(Vec3(0, 5, 0), 0.0f, false);
        TestGains& g = d.drone->addComponent<TestGains>();
        d.steps(1);
        ASSERT_TRUE(d.dmc->yPID.has_value());
        // 0.5 is the value of TestGains; the default for this gain is 0.7635331, as the next block
        // shows.
        EXPECT_EQ(d.dmc->yPID->kP, 0.5f);
        (void)g;
    }
    {
        DroneWorld d(Vec3(0, 5, 0), 0.0f, false);
        TestGains& g = d.drone->addComponent<TestGains>();
        // This must happen before the first step, in which the controller decides where its gains
        // come from.
        g.setEnabled(false); // a disabled source counts for nothing
        d.steps(1);
        ASSERT_TRUE(d.dmc->yPID.has_value());
        EXPECT_FLOAT_EQ(d.dmc->yPID->kP, 0.7635331f);
    }
    {
        // Enabled but installing nothing: the drone does not fly, and says so.
        DroneWorld d(Vec3(0, 5, 0), 0.0f, false);
        d.drone->addComponent<TestGains>().install = false;
        // 0.4 s is well past the start delay, so the rotors stand still for lack of gains and not
        // because of the waiting.
        d.steps(20);
        EXPECT_FALSE(d.dmc->yPID.has_value());
        EXPECT_EQ(d.dmc->helixV1->getPower(), 0.0f);
        EXPECT_TRUE(d.world.log().contains("cannot fly"));
    }
}

TEST(Controller, DrawsItsSetPointsAsSpokesFromTheDrone) {
    DroneWorld d(Vec3(0, 5, 0), 0.0f, false);
    d.steps(1);
    // Each spoke takes two positions, its end and the way back to the drone, so the tickets go up
    // by two.
    EXPECT_EQ(d.dmc->ticket1, 0);
    EXPECT_EQ(d.dmc->ticket2, 2);
    EXPECT_EQ(d.dmc->ticket3, 4);
    EXPECT_EQ(d.dmc->ticket4, 6);
    d.dmc->setRoutePos(Vec3(0, 8, 10));
    d.dmc->target->transform().setPosition(Vec3(0, 8, 10));
    d.dmc->setLookingPoint(Vec3(0, 8, 20));
    d.dmc->followTarget(true);
    d.steps(6);
    const auto& lines = d.get<engine::LineRenderer>();
    // Checked first, because the positions are read by index below.
    ASSERT_EQ(lines.positionCount(), 20);
    // The set points are kept in a frame turned by 45 degrees from that of the lines, so the
    // expected spoke is turned back.
    const engine::Quat r = engine::quatAngleAxis(-45.0f, engine::axis::up);
    const Vec3 spoke = lines.position(d.dmc->ticket3);
    const Vec3 expected =
        r * Vec3(d.dmc->targetX, d.dmc->targetY - d.drone->transform().position().y, d.dmc->targetZ);
    // The drone moves a little between computing the point and drawing it, hence the tolerance.
    EXPECT_NEAR(glm::length(spoke - expected), 0.0f, 0.05f);
    // A spoke of no length would satisfy the comparison if the target values were zero as well.
    EXPECT_GT(glm::length(spoke), 1.0f);
    EXPECT_EQ(lines.position(d.dmc->ticket1 + 1), Vec3(0.0f)); // back to the drone between spokes
    EXPECT_EQ(lines.position(d.dmc->ticket4), Vec3(0.0f));     // the fourth ticket is not drawn
}

struct FlightLog : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "sim-flight-log-test";
    // Cleared before the test too, so a file left by an aborted run cannot pass for a new one.
    void SetUp() override { std::filesystem::remove_all(root); }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(FlightLog, SaveWritesTheRecordedStepsBelowTheDesktopAndClearsTheToggle) {
    engine::WorldSettings s = simtest::quietSettings();
    // All application folders, the desktop among them, are placed below root, so the test does not
    // write to the real ones.
    s.folders = engine::AppFolders::under(root.string());
    engine::World world(s);
    engine::Object& drone =
        simulatedDroneTemplate().instantiate(world, Vec3(0, 0.1f, 0), droneRotationForHeading(0));
    auto& dmc = *drone.getComponent<droneMovementController>();
    dmc.recordFlight = true;
    // The backslash separates folders on every platform: the log goes to "flight one.csv" in a
    // folder "Experiments".
    dmc.flightLogName = "Experiments\\flight one";
    // 15 steps are 0.3 s; those within the start delay record nothing.
    for (int k = 0; k < 15; ++k)
        world.step(0.02f);
    // The toggle is acted on during the next step, which also clears it.
    dmc.save = true;
    world.step(0.02f);
    EXPECT_FALSE(dmc.save);
    const auto path = root / "desktop" / "Experiments" / "flight one.csv";
    const auto text = engine::readFileText(path);
    ASSERT_TRUE(text.has_value()) << path;
    std::istringstream in(*text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              "time, x, y, z, route_x, route_y, route_z, target_x, target_y, target_z, power_v1, power_v2, "
              "power_o1, power_o2, ");
    int rows = 0;
    std::string last;
    while (std::getline(in, line)) {
        ++rows;
        last = line;
    }
    // One row for each recorded step, so none was lost or written twice.
    EXPECT_EQ(rows, static_cast<int>(dmc.dS.counter()));
    EXPECT_GE(rows, 10); // the control steps after the start delay
    // The header has 14 columns, and each value is followed by a comma, the last one too.
    EXPECT_EQ(std::count(last.begin(), last.end(), ','), 14);
    EXPECT_EQ(last.substr(last.size() - 2), ", ");

    using namespace std::string_literals;
    // A NUL byte ends the name where the system reads it: "..\0/x" opens "..".
    for (const std::string& name : {"../outside"s, "..\0/outside"s}) {
        dmc.flightLogName = name;
        // Set again, because the successful save above cleared it.
        dmc.save = true;
        // Old lines are dropped, so the message for the first name cannot count for the second.
        world.log().clearLines();
        world.step(0.02f);
        EXPECT_TRUE(world.log().contains("was not written")) << name;
        if (name.find('\0') != std::string::npos) {
            EXPECT_TRUE(world.log().contains("..\\x00/outside")) << "the NUL byte is shown escaped";
        }
        // From the desktop folder, ".." leads to root, where such a name would put its file. Both
        // spellings are checked, since a name cut at the NUL byte could lose the ending.
        EXPECT_FALSE(std::filesystem::exists(root / "outside.csv")) << name;
        EXPECT_FALSE(std::filesystem::exists(root / "outside")) << name;
    }
}

} // namespace
