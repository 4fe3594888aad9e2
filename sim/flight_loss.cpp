/*
 * Judges step by step whether a flight is lost. After the settle time, add() tests height first,
 * then distance, then rotor power; the latter two each time a stretch that starts at the first
 * offending step and ends at the first good one. The rule that trips first fixes the reason, time
 * and height, and describe() builds its text from the reason, that height and the rules.
 */
#include "sim/flight_loss.h"

#include <glm/geometric.hpp>

#include "platform/core/math.h"

namespace {
// Time comparisons allow for the float sums of the step lengths.
constexpr double kTolerance = 1e-6;
} // namespace

bool FlightLoss::add(double time, engine::Vec3 position, engine::Vec3 routePoint,
                     const std::array<float, 4>& commands) {
    if (lost())
        return true;
    if (time + kTolerance < m_rules.settleSeconds)
        return false;
    auto lose = [&](Reason why) {
        m_reason = why;
        m_lostAt = time;
        m_height = position.y;
        return true;
    };
    // A position that is not a number is as lost as a drone can be.
    if (!(position.y >= m_rules.lowestHeight))
        return lose(Reason::TooLow);

    if (glm::length(position - routePoint) > m_rules.farthest) {
        if (m_farSince < 0.0)
            m_farSince = time;
        // With farSeconds 5 and a stretch begun at 20.0, the step at 25.0 loses the flight; the
        // tolerance keeps a summed time such as 24.9999999 from costing one step more.
        if (time - m_farSince + kTolerance >= m_rules.farSeconds)
            return lose(Reason::FarFromRoute);
    } else {
        m_farSince = -1.0;
    }

    const bool saturated =
        commands[0] >= 1.0f && commands[1] >= 1.0f && commands[2] >= 1.0f && commands[3] >= 1.0f;
    // A single command below 1 is enough to end the stretch.
    if (saturated) {
        if (m_saturatedSince < 0.0)
            m_saturatedSince = time;
        if (time - m_saturatedSince + kTolerance >= m_rules.saturatedSeconds)
            return lose(Reason::RotorsSaturated);
    } else {
        m_saturatedSince = -1.0;
    }
    return false;
}

std::string FlightLoss::describe() const {
    switch (m_reason) {
    case Reason::None:
        return {};
    case Reason::TooLow:
        return "below height " + engine::formatFloat(m_rules.lowestHeight) + " (" +
               engine::formatFloat(m_height) + ")";
    case Reason::FarFromRoute:
        return "more than " + engine::formatFloat(m_rules.farthest) + " units from the route point for " +
               engine::formatFloat(static_cast<float>(m_rules.farSeconds)) + " s";
    case Reason::RotorsSaturated:
        return "all four rotors at full power for " +
               engine::formatFloat(static_cast<float>(m_rules.saturatedSeconds)) + " s";
    }
    return {};
}
