#pragma once
// Figures of one flight, gathered sample by sample: how far the drone kept from its route
// point and its height once it has settled, and how low it went.
#include <cstdint>
#include <limits>

#include "platform/core/math.h"

class FlightSummary {
public:
    /// Samples taken before `settleSeconds` of game time are left out.
    explicit FlightSummary(double settleSeconds = 15.0) : m_settle(settleSeconds) {}

    void add(double time, engine::Vec3 position, engine::Vec3 routePoint);

    double settleSeconds() const { return m_settle; }
    std::int64_t settledSamples() const { return m_count; }
    /// Distance from the drone to its route point after settling (0 without samples).
    double meanDistance() const { return m_count > 0 ? m_sumDistance / m_count : 0.0; }
    double largestDistance() const { return m_maxDistance; }
    /// |drone height - route point height| after settling.
    double meanHeightError() const { return m_count > 0 ? m_sumHeight / m_count : 0.0; }
    double largestHeightError() const { return m_maxHeight; }
    /// Lowest height after settling (infinity without samples).
    double lowestHeight() const { return m_lowest; }

private:
    double m_settle;
    std::int64_t m_count = 0;
    double m_sumDistance = 0.0;
    double m_maxDistance = 0.0;
    double m_sumHeight = 0.0;
    double m_maxHeight = 0.0;
    double m_lowest = std::numeric_limits<double>::infinity();
};
