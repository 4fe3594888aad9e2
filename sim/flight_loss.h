#pragma once
// Whether a flight has been lost: once the drone has had its settle time to climb and find its
// route, it is lost when it sinks below a height, strays too far from its route point for too
// long, or runs all four rotors at full power for too long (no authority left to steer).
// Fed once per physics step; a lost flight stays lost.
#include <array>
#include <string>

#include "platform/core/math.h"

class FlightLoss {
public:
    struct Rules {
        /// Seconds of game time before anything counts.
        double settleSeconds = 15.0;
        /// Below this height, world units, the flight is lost at once.
        float lowestHeight = 0.5f;
        /// Farther than this from the route point, world units, for farSeconds.
        float farthest = 10.0f;
        double farSeconds = 5.0;
        /// All four rotor commands at full power (1) for saturatedSeconds.
        double saturatedSeconds = 1.0;
    };
    enum class Reason { None, TooLow, FarFromRoute, RotorsSaturated };

    FlightLoss() = default;
    explicit FlightLoss(const Rules& rules) : m_rules(rules) {}

    /// One physics step at game time `time`: the drone's position, its route point and its
    /// four normalised rotor commands (0 to 1). True once the flight is lost.
    bool add(double time, engine::Vec3 position, engine::Vec3 routePoint,
             const std::array<float, 4>& commands);

    bool lost() const { return m_reason != Reason::None; }
    Reason reason() const { return m_reason; }
    /// Game time of the step at which the flight was lost.
    double lostAt() const { return m_lostAt; }
    const Rules& rules() const { return m_rules; }
    /// "below height 0.5 (0.31)", "more than 10 units from the route point for 5 s", ...;
    /// empty while the flight is not lost.
    std::string describe() const;

private:
    Rules m_rules{};
    Reason m_reason = Reason::None;
    double m_lostAt = 0.0;
    float m_height = 0.0f;
    // Game time at which the current stretch began; negative while there is none.
    double m_farSince = -1.0;
    double m_saturatedSince = -1.0;
};
