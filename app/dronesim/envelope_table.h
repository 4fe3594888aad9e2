#pragma once
// The flight envelope's grid of flights and the table of what they gave, as text and as a
// picture.
#include <array>
#include <string>
#include <vector>

#include "content/sim/sim_content.h"
#include "sim/flight_loss.h"

struct EnvelopeGrid {
    struct Route {
        SimRoute route = SimRoute::Circuit;
        /// Side of the square, world units (circuits only).
        float side = 30.0f;
    };
    std::vector<Route> routes;
    /// Physics steps, seconds.
    std::vector<float> steps;
    /// Seeds 0 .. seeds - 1 in every cell.
    int seeds = 10;
    double seconds = 600.0;
    std::string gains;

    /// Flight k of the grid: routes vary slowest, then steps, then seeds.
    struct Flight {
        int route = 0;
        int step = 0;
        int seed = 0;
    };
    int flightCount() const { return static_cast<int>(routes.size() * steps.size()) * seeds; }
    Flight flight(int k) const;
};

/// One flight's figures.
struct EnvelopeFlight {
    bool lost = false;
    double lostAt = 0.0;
    FlightLoss::Reason reason = FlightLoss::Reason::None;
    /// Distance to the route point after the settle time: mean and largest.
    double meanDistance = 0.0;
    double largestDistance = 0.0;
    /// First time the drone held its height, seconds; negative when it never did.
    double hoverAt = -1.0;
    /// Whether the flight lasted past the settle time.
    bool settled = false;
};

class EnvelopeTable {
public:
    /// One cell: a route at a step, over every seed.
    struct Cell {
        int flights = 0;
        int lost = 0;
        int settled = 0;
        double sumMeanDistance = 0.0;
        double largestDistance = 0.0;
        int hovered = 0;
        double sumHoverAt = 0.0;
        double meanDistance() const { return settled > 0 ? sumMeanDistance / settled : 0.0; }
        double meanHoverAt() const { return hovered > 0 ? sumHoverAt / hovered : 0.0; }
    };

    explicit EnvelopeTable(EnvelopeGrid grid);
    void add(const EnvelopeGrid::Flight& which, const EnvelopeFlight& figures);
    const Cell& cell(int route, int step) const;
    const EnvelopeGrid& grid() const { return m_grid; }

    /// The table: a header line, then a line per cell (routes, then steps).
    std::string text() const;
    /// The same table drawn in the shipped font, each line coloured by how many flights were
    /// lost (none, some, all). False with `error` when it cannot be drawn or written.
    bool writePng(const std::string& path, std::string* error) const;

private:
    /// The header and a row per cell, six fields each.
    std::vector<std::array<std::string, 6>> rows() const;
    EnvelopeGrid m_grid;
    std::vector<Cell> m_cells; // [route * steps + step]
};
