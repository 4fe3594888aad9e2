// dronesim fly: one drone of the simulation scene, headless, on a square circuit or holding a
// point, as fast as the machine allows; a CSV trajectory and a summary of the flight. A flight
// that is lost (see FlightLoss) stops there, says why on its last line and exits 3.
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/common/option_checks.h"
#include "atomic_output.h"
#include "commands.h"
#include "experiment_command.h"
#include "flight_run.h"
#include "platform/core/math.h"

namespace {

// The field values are the command line defaults. Ranges are enforced only by the checks in
// addFlyCommand, so runFly takes them as already valid.
struct FlyOptions {
    double seconds = 120.0;
    std::string route = "square";
    float side = 30.0f;
    float height = 10.0f;
    std::int32_t seed = 0;
    std::string out;
    std::string gains;
    float step = 0.02f;
    double settle = 15.0;
    bool quiet = false;
};

// The values must stay in the order of the header that runFly writes, because nothing else ties a
// column to its name. The caller passes the same string for each step, and it is cleared here so
// its storage can be reused.
void appendRow(std::string& line, const FlightSample& s) {
    const float values[] = {static_cast<float>(s.time),
                            s.position.x,
                            s.position.y,
                            s.position.z,
                            s.route.x,
                            s.route.y,
                            s.route.z,
                            s.target.x,
                            s.target.y,
                            s.target.z,
                            s.powers[0],
                            s.powers[1],
                            s.powers[2],
                            s.powers[3]};
    line.clear();
    bool first = true;
    // The comma goes before each value except the first, so a row has 14 fields and no trailing
    // separator.
    for (float v : values) {
        if (!first)
            line += ',';
        first = false;
        line += engine::formatFloat(v);
    }
    line += '\n';
}

int runFly(const FlyOptions& options) {
    AtomicOutput csv;
    std::string error;
    if (!options.out.empty()) {
        // Opened before the flight so that an unusable path is reported at once. The rows become
        // the output file only through the commit further down; the returns before it leave
        // without committing.
        if (!csv.open(options.out, &error)) {
            std::fprintf(stderr, "dronesim fly: %s\n", error.c_str());
            return 1;
        }
        csv.write("time,x,y,z,route_x,route_y,route_z,target_x,target_y,target_z,power_v1,power_v2,power_o1,"
                  "power_o2\n");
    }

    FlightPlan plan;
    // Anything other than "point" means the circuit; the membership check on the option lets only
    // the two names through.
    plan.route = options.route == "point" ? SimRoute::Point : SimRoute::Circuit;
    plan.side = options.side;
    plan.height = options.height;
    plan.seconds = options.seconds;
    plan.step = options.step;
    plan.seed = options.seed;
    plan.settle = options.settle;
    plan.gains = options.gains;
    plan.echoLog = !options.quiet;
    // Must stay alive for the whole flight: the plan holds the pointer to its flag, and the
    // signals are handled only while this object exists. Declared here, it lasts until the
    // function returns.
    ExperimentSignals signals;
    plan.interrupted = signals.interrupted();

    std::string line;
    bool reported = false;
    const FlightResult r = runFlight(
        plan,
        [&](const FlightSample& s) {
            // Without --out the file is never opened, and the cost of formatting a row per step is
            // saved.
            if (csv.isOpen()) {
                appendRow(line, s);
                csv.write(line);
            }
        },
        [&](double share, double time) {
            if (options.quiet)
                return;
            // Remembers that a progress line is on the screen. Each report starts with a carriage
            // return and overwrites the last one, so a newline is needed afterwards to keep later
            // messages off that line.
            reported = true;
            std::fprintf(stderr, "\r%5.1f%%  %.1f of %s simulated seconds", 100.0 * share, time,
                         options::shortest(options.seconds).c_str());
            std::fflush(stderr);
        });
    if (reported)
        std::fprintf(stderr, "\n");
    // An error is handled first, then an interruption, and only then is the file committed, so
    // neither of the first two leaves a partial trajectory behind.
    if (!r.ok()) {
        std::fprintf(stderr, "dronesim fly: %s\n", r.error.c_str());
        return 1;
    }
    if (r.interrupted) {
        std::fprintf(stderr, "dronesim fly: interrupted after %.2f simulated seconds; nothing written\n",
                     r.simulatedSeconds);
        // 130 is the shell convention for a program ended by SIGINT, 128 plus signal 2. A run
        // stopped by SIGTERM returns it as well.
        return 130;
    }
    // Comes before the lost-flight test at the end, so the trajectory of a lost flight is kept up
    // to and including the step where it was lost.
    if (csv.isOpen() && !csv.commit(&error)) {
        std::fprintf(stderr, "dronesim fly: %s\n", error.c_str());
        return 1;
    }

    const std::string gains = options.gains.empty() ? "default gains" : "gains of " + options.gains;
    // The time and step count printed are those actually flown, which for a lost flight are fewer
    // than were asked for.
    if (plan.route == SimRoute::Point)
        std::printf("Held a point at height %g for %g s (%lld steps of %g s, seed %d, %s) in %.2f s of real "
                    "time\n",
                    options.height, r.simulatedSeconds, static_cast<long long>(r.stepsRun), options.step,
                    options.seed, gains.c_str(), r.wallSeconds);
    else
        std::printf(
            "Flew a square circuit of side %g at height %g for %g s (%lld steps of %g s, seed %d, %s) "
            "in %.2f s of real time\n",
            options.side, options.height, r.simulatedSeconds, static_cast<long long>(r.stepsRun),
            options.step, options.seed, gains.c_str(), r.wallSeconds);
    // When the flight is shorter than the settle time, or is cut off within it, there is no sample
    // to average, so the figures are left out.
    if (r.summary.settledSamples() == 0) {
        std::printf("The flight ended before %g s: no figures\n", options.settle);
    } else {
        std::printf("After %g s: distance to the route point mean %.3f, largest %.3f\n", options.settle,
                    r.summary.meanDistance(), r.summary.largestDistance());
        std::printf("After %g s: height error mean %.3f, largest %.3f; lowest height %.3f\n", options.settle,
                    r.summary.meanHeightError(), r.summary.largestHeightError(), r.summary.lowestHeight());
    }
    if (plan.route == SimRoute::Circuit)
        std::printf("Laps: %.2f (circuit length %g)\n", r.laps, static_cast<double>(r.circuitLength));
    // The plan never sets flyOnWhenLost, so a loss always ends the loop and the words "stopped
    // there" hold. The summary above is still printed for such a flight.
    if (r.loss.lost()) {
        std::printf("Lost at %.2f s: %s; the flight stopped there\n", r.loss.lostAt(),
                    r.loss.describe().c_str());
        return 3;
    }
    return 0;
}

} // namespace

// The callback shares ownership of the options, which it needs because it runs after this function
// has returned. It stores its result through the reference to exitCode, which therefore has to
// outlive the parsing.
void addFlyCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<FlyOptions>();
    CLI::App* fly = app.add_subcommand(
        "fly",
        "Fly the simulation scene headless and write its trajectory; exit code 3 when the flight is lost");
    fly->footer(
        "A flight is lost when, after the settle time, the drone is below height 0.5, more than 10 units "
        "from its route point for 5 s, or has all four rotors at full power for 1 s.");
    fly->add_option("--seconds", options->seconds, "Simulated seconds to fly")
        ->check(options::FiniteRange(0.001, 1e7))
        ->capture_default_str();
    fly->add_option("--route", options->route, "square: fly laps of a square circuit; point: hold a point")
        ->check(CLI::IsMember({"square", "point"}))
        ->capture_default_str();
    fly->add_option("--side", options->side, "Side of the square circuit, world units")
        ->check(options::FiniteRange(1, 1000))
        ->capture_default_str();
    fly->add_option("--height", options->height, "Height of the circuit or the point, world units")
        ->check(options::FiniteRange(1, 1000))
        ->capture_default_str();
    fly->add_option("--seed", options->seed, "Seed of the shared random generator (sensor noise)")
        ->capture_default_str();
    fly->add_option("--out", options->out, "CSV trajectory to write, one row per physics step");
    fly->add_option("--gains", options->gains,
                    "Gains file to fly (.csv): row 2 a gain vector, or a statistics file of ga or twiddle");
    // Sets both the physics step and the frame, and with them the number of CSV rows: 120 s at
    // 0.02 gives 6000 rows, at 0.005 it gives 24000.
    fly->add_option("--step", options->step, "Physics step, seconds (the default gains fly 0.005 to 0.05)")
        ->check(options::FiniteRange(0.001, 0.1))
        ->capture_default_str();
    // May be longer than --seconds. The flight then runs as usual but ends without any distance or
    // height figures.
    fly->add_option("--settle", options->settle,
                    "Seconds left out of the summary and the lost-flight rule while the drone settles")
        ->check(options::FiniteRange(0, 1e7))
        ->capture_default_str();
    fly->add_flag("--quiet", options->quiet, "No log lines and no progress");
    fly->callback([options, &exitCode] { exitCode = runFly(*options); });
}
