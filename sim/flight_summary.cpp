/*
 * Folds each sample into running sums and extremes, so no samples are stored.
 */
#include "sim/flight_summary.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

void FlightSummary::add(double time, engine::Vec3 position, engine::Vec3 routePoint) {
    // The small margin admits a sample whose summed time falls just short of the settle time.
    if (time + 1e-9 < m_settle)
        return;
    const double d = glm::length(position - routePoint);
    const double h = std::abs(static_cast<double>(position.y) - routePoint.y);
    ++m_count;
    m_sumDistance += d;
    m_maxDistance = std::max(m_maxDistance, d);
    m_sumHeight += h;
    m_maxHeight = std::max(m_maxHeight, h);
    m_lowest = std::min(m_lowest, static_cast<double>(position.y));
}
