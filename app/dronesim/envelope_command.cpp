// dronesim envelope: flies a grid of flights (holding a point and squares of several sides, at
// several physics steps, over several seeds) on every core, and tells for each cell how many
// were lost, how far the drone kept from its route point and how soon it hovered; the table
// is printed and drawn as a PNG.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/common/option_checks.h"
#include "commands.h"
#include "envelope_table.h"
#include "flight_run.h"
#include "sim/quoted_text.h"
#include "worker_pool.h"

namespace {

// The defaults give five routes (the point and four squares), three steps and ten seeds: 5 * 3 *
// 10 = 150 flights.
struct EnvelopeOptions {
    std::vector<float> sides{10.0f, 15.0f, 30.0f, 60.0f};
    std::vector<float> steps{0.01f, 0.02f, 0.04f};
    int seeds = 10;
    double seconds = 600.0;
    std::string gains;
    int jobs = 0;
    std::string png = "envelope.png";
    bool noPoint = false;
    bool quiet = false;
};

// One flight's figures, as a worker sends them back.
std::string figuresLine(const FlightResult& r) {
    std::ostringstream s;
    // Nine significant digits are ample for the table, which prints at most three decimals.
    s.precision(9);
    if (!r.ok()) {
        std::string why = r.error;
        // parseFigures reads the message with getline, which would cut it at the first line break.
        for (char& c : why)
            if (c == '\n')
                c = ' ';
        s << "error " << why;
        return s.str();
    }
    // The order of these fields is the format that parseFigures reads back, so both must change
    // together. A flight that never hovered sends -1, which the table takes as "never".
    s << "ok " << (r.loss.lost() ? 1 : 0) << ' ' << r.loss.lostAt() << ' '
      << static_cast<int>(r.loss.reason()) << ' ' << r.summary.meanDistance() << ' '
      << r.summary.largestDistance() << ' ' << (r.hoverAt ? *r.hoverAt : -1.0) << ' '
      << r.summary.settledSamples();
    return s.str();
}

// Reverses figuresLine. "error no such file" gives false with the error "no such file"; a line
// starting with "ok" fills f. An empty or cut-off line fails the extraction and gives false as
// well.
bool parseFigures(const std::string& line, EnvelopeFlight& f, std::string& error) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "error") {
        std::getline(s, error);
        // The extraction of the first word leaves the separating space at the front of the
        // message.
        if (!error.empty() && error.front() == ' ')
            error.erase(0, 1);
        return false;
    }
    int lost = 0;
    int reason = 0;
    double hover = -1.0;
    long long samples = 0;
    s >> lost >> f.lostAt >> reason >> f.meanDistance >> f.largestDistance >> hover >> samples;
    // The stream is tested once, after all the fields: a missing or malformed one leaves it
    // failed.
    if (kind != "ok" || !s) {
        error = "a worker gave no figures";
        return false;
    }
    f.lost = lost != 0;
    f.reason = static_cast<FlightLoss::Reason>(reason);
    f.hoverAt = hover;
    // lostAt and the distances are read straight into f; here the sample count shrinks to the one
    // fact the table needs, whether there are distances to average.
    f.settled = samples > 0;
    return true;
}

// Checks the gains, builds the grid, flies it in workers and gathers the answers into the table.
// Returns 0 when the table was printed and any picture asked for was written, otherwise 1.
int runEnvelope(const EnvelopeOptions& options) {
    // Checked once before the workers start, so a bad file gives one message instead of one
    // failure per flight.
    if (!options.gains.empty())
        if (const auto bad = checkGainsFile(options.gains)) {
            std::fprintf(stderr, "dronesim envelope: %s\n", bad->c_str());
            return 1;
        }
    EnvelopeGrid grid;
    // The point comes first in the grid, so its rows head the table.
    if (!options.noPoint)
        grid.routes.push_back({SimRoute::Point, 0.0f});
    for (float side : options.sides)
        grid.routes.push_back({SimRoute::Circuit, side});
    grid.steps = options.steps;
    grid.seeds = options.seeds;
    grid.seconds = options.seconds;
    grid.gains = options.gains;
    const int count = grid.flightCount();
    const int jobs = options.jobs > 0 ? options.jobs : availableCores();

    const auto started = std::chrono::steady_clock::now();
    // The answers come back as text and are read below by flight number, so answers[k] must belong
    // to grid.flight(k) whatever order the flights finish in.
    const std::vector<std::string> answers = runInWorkers(
        count, jobs,
        [&](int k) {
            const EnvelopeGrid::Flight f = grid.flight(k);
            FlightPlan plan;
            plan.route = grid.routes[static_cast<std::size_t>(f.route)].route;
            // The point's entry in the grid has side 0; its plan gets 30 instead.
            plan.side =
                plan.route == SimRoute::Circuit ? grid.routes[static_cast<std::size_t>(f.route)].side : 30.0f;
            plan.step = grid.steps[static_cast<std::size_t>(f.step)];
            plan.seed = f.seed;
            plan.seconds = grid.seconds;
            plan.gains = grid.gains;
            return figuresLine(runFlight(plan));
        },
        [&](int done) {
            if (options.quiet)
                return;
            // The carriage return rewrites the same line. Progress goes to stderr, so redirected
            // standard output holds only the results.
            std::fprintf(stderr, "\r%d of %d flights", done, count);
            std::fflush(stderr);
        });
    if (!options.quiet)
        std::fprintf(stderr, "\n");
    // Taken before the table is built, so the time printed covers the flights alone.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EnvelopeTable table(grid);
    for (int k = 0; k < count; ++k) {
        EnvelopeFlight f;
        std::string error;
        // One failed flight ends the command with no table, because its cell would otherwise rest
        // on fewer seeds than the heading states. A lost drone is not a failure; it is counted in
        // the table.
        if (!parseFigures(answers[static_cast<std::size_t>(k)], f, error)) {
            const EnvelopeGrid::Flight which = grid.flight(k);
            std::fprintf(stderr, "dronesim envelope: flight %d (seed %d) failed: %s\n", k, which.seed,
                         error.empty() ? "its worker ended early" : error.c_str());
            return 1;
        }
        table.add(grid.flight(k), f);
    }

    std::printf("Flight envelope: %d flights of %g s (%d seeds per cell), %s, on %d worker%s in %.1f s\n",
                count, grid.seconds, grid.seeds,
                grid.gains.empty() ? "default gains" : ("gains of " + quotedForMessage(grid.gains)).c_str(),
                jobs, jobs == 1 ? "" : "s", wall);
    std::fputs(table.text().c_str(), stdout);
    // The table is already printed here, so a picture that cannot be written still leaves the
    // text, though the exit code is 1.
    if (!options.png.empty()) {
        std::string error;
        if (!table.writePng(options.png, &error)) {
            std::fprintf(stderr, "dronesim envelope: %s\n", error.c_str());
            return 1;
        }
        std::printf("Table drawn in %s\n", options.png.c_str());
    }
    return 0;
}

} // namespace

void addEnvelopeCommand(CLI::App& app, int& exitCode) {
    // CLI11 keeps references to these fields and fills them during parse, after this function has
    // returned. The callback's copy of the pointer keeps them alive until then.
    auto options = std::make_shared<EnvelopeOptions>();
    CLI::App* e = app.add_subcommand(
        "envelope",
        "Fly a grid of routes, physics steps and seeds on every core; a table of lost flights, route "
        "errors and times to hover");
    e->footer(
        "Route errors are the distance from the drone to its route point after the 15 s settle time, over "
        "each flight up to its end or its loss; the hover time is when the drone first holds its height.");
    // The delimiter splits "10,15" into two values, and the check is applied to each of them.
    e->add_option("--sides", options->sides, "Sides of the square circuits, world units (comma-separated)")
        ->delimiter(',')
        ->check(options::FiniteRange(1, 1000))
        ->capture_default_str();
    e->add_option("--steps", options->steps, "Physics steps, seconds (comma-separated)")
        ->delimiter(',')
        ->check(options::FiniteRange(0.001, 0.1))
        ->capture_default_str();
    e->add_option("--seeds", options->seeds, "Seeds per cell: 0 to this - 1")
        ->check(CLI::Range(1, 10000))
        ->capture_default_str();
    e->add_option("--seconds", options->seconds, "Simulated seconds of each flight")
        ->check(options::FiniteRange(1, 1e6))
        ->capture_default_str();
    e->add_option("--gains", options->gains, "Gains file to fly (as for fly --gains)");
    e->add_option("--jobs", options->jobs, "Worker processes; 0 for one per core")
        ->check(CLI::Range(0, 1024))
        ->capture_default_str();
    e->add_option("--png", options->png, "Where to draw the table; empty for no picture")
        ->capture_default_str();
    e->add_flag("--no-point", options->noPoint, "Leave out the flights that hold a point");
    e->add_flag("--quiet", options->quiet, "No progress");
    // exitCode is captured by reference, so the caller's variable must outlive the parse.
    e->callback([options, &exitCode] { exitCode = runEnvelope(*options); });
}
