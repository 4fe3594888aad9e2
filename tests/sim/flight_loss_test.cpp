// The lost-flight rule: nothing counts during the settle time; sinking too low loses the flight
// at once; straying too far or running every rotor at full power loses it only when it lasts.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "sim/flight_loss.h"

using engine::Vec3;

namespace {

struct Sample {
    Vec3 position;
    Vec3 route;
    std::array<float, 4> commands;
};

const Vec3 kRoute(0, 10, 0);
const std::array<float, 4> kHover{0.5f, 0.5f, 0.5f, 0.5f};
const std::array<float, 4> kFull{1, 1, 1, 1};

// Feeds `sample` every 0.02 s from `from` for `seconds`; the time of the loss, or a negative value.
double feed(FlightLoss& loss, double from, double seconds, const Sample& sample) {
    const int steps = static_cast<int>(std::lround(seconds / 0.02));
    for (int k = 1; k <= steps; ++k)
        if (loss.add(from + 0.02 * k, sample.position, sample.route, sample.commands))
            return loss.lostAt();
    return -1.0;
}

TEST(FlightLoss, EachRuleAfterTheSettleTime) {
    struct Case {
        const char* what;
        Sample sample;
        double seconds;
        FlightLoss::Reason reason; // None: not lost within `seconds`
        double lostAfter;          // seconds past the settle time
    };
    const Case cases[] = {
        {"a steady hover", {Vec3(0, 10, 0), kRoute, kHover}, 30.0, FlightLoss::Reason::None, 0},
        {"below 0.5 loses at once",
         {Vec3(0, 0.4f, 0), kRoute, kHover},
         1.0,
         FlightLoss::Reason::TooLow,
         0.02},
        {"exactly 0.5 is still flying",
         {Vec3(0, 0.5f, 0), Vec3(0, 0.5f, 0), kHover},
         10.0,
         FlightLoss::Reason::None,
         0},
        {"10.5 away for 4.9 s", {Vec3(10.5f, 10, 0), kRoute, kHover}, 4.9, FlightLoss::Reason::None, 0},
        {"10.5 away for 5 s",
         {Vec3(10.5f, 10, 0), kRoute, kHover},
         6.0,
         FlightLoss::Reason::FarFromRoute,
         5.02},
        {"exactly 10 away", {Vec3(10, 10, 0), kRoute, kHover}, 30.0, FlightLoss::Reason::None, 0},
        {"full power for 1 s",
         {Vec3(0, 10, 0), kRoute, kFull},
         2.0,
         FlightLoss::Reason::RotorsSaturated,
         1.02},
        {"three rotors at full power",
         {Vec3(0, 10, 0), kRoute, {1, 1, 1, 0.99f}},
         30.0,
         FlightLoss::Reason::None,
         0},
        {"a position that is not a number",
         {Vec3(0, std::numeric_limits<float>::quiet_NaN(), 0), kRoute, kHover},
         1.0,
         FlightLoss::Reason::TooLow,
         0.02},
    };
    for (const Case& c : cases) {
        FlightLoss loss;
        // The settle time: on the ground, far away and at full power, nothing counts.
        EXPECT_LT(feed(loss, 0.0, 14.98, {Vec3(50, 0, 0), kRoute, kFull}), 0.0) << c.what;
        const double at = feed(loss, 15.0, c.seconds, c.sample);
        EXPECT_EQ(loss.reason(), c.reason) << c.what;
        if (c.reason != FlightLoss::Reason::None) {
            EXPECT_NEAR(at - 15.0, c.lostAfter, 1e-6) << c.what;
            EXPECT_FALSE(loss.describe().empty());
        }
    }
}

TEST(FlightLoss, AStretchThatEndsStartsAgainAndALostFlightStaysLost) {
    FlightLoss loss;
    feed(loss, 0.0, 15.0, {kRoute, kRoute, kHover});
    // 4 s far away, back for a step, 4 s far again: never 5 s in one stretch.
    EXPECT_LT(feed(loss, 15.0, 4.0, {Vec3(20, 10, 0), kRoute, kHover}), 0.0);
    EXPECT_LT(feed(loss, 19.0, 0.02, {kRoute, kRoute, kHover}), 0.0);
    EXPECT_LT(feed(loss, 19.02, 4.0, {Vec3(20, 10, 0), kRoute, kHover}), 0.0);
    EXPECT_FALSE(loss.lost());
    // The same for full power.
    EXPECT_LT(feed(loss, 23.02, 0.9, {kRoute, kRoute, kFull}), 0.0);
    EXPECT_LT(feed(loss, 23.92, 0.02, {kRoute, kRoute, kHover}), 0.0);
    EXPECT_LT(feed(loss, 23.94, 0.9, {kRoute, kRoute, kFull}), 0.0);

    EXPECT_GT(feed(loss, 24.84, 0.02, {Vec3(0, 0.1f, 0), kRoute, kHover}), 0.0);
    EXPECT_EQ(loss.describe(), "below height 0.5 (0.1)");
    const double at = loss.lostAt();
    feed(loss, 24.86, 5.0, {kRoute, kRoute, kHover});
    EXPECT_TRUE(loss.lost());
    EXPECT_EQ(loss.lostAt(), at);
}

} // namespace
