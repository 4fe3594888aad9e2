/*
 * Flies one simulated drone step by step and collects what the callers report about it. A gains
 * file is first split into the folder and name its reader expects and checked for enough gains,
 * before any world is built. The flight then builds the world and scene, attaches the reader if
 * there is a file, and loops: step, sample, feed the summary and the loss rule, call back, test
 * for a stop. Failures come back as text in the result and not as exceptions or output.
 */
#include "flight_run.h"

#include <chrono>
#include <cmath>

#include "platform/core/world.h"
#include "sim/drone_movement_controller.h"
#include "sim/quoted_text.h"
#include "sim/waypoint_circuit.h"
#include "sim/waypoint_progress_tracker.h"
#include "tuning/config_reader.h"
#include "tuning/data_reader.h"
#include "tuning/gain_vector.h"

namespace {

// The gains file as configReader finds it: the folder stands for the desktop, the name is the
// file's own without ".csv".
struct GainsPlace {
    std::string desktop;
    std::string name;
};

// On failure it writes to error without testing the pointer, so callers must pass a valid one. For
// runs/best.csv under /home/me it gives the folder /home/me/runs and the name best.
std::optional<GainsPlace> placeOf(const std::filesystem::path& file, std::string* error) {
    // The comparison is case sensitive, so best.CSV is refused. Only the last extension is cut
    // off: a.b.csv has the name a.b.
    if (file.extension() != ".csv") {
        *error = quotedForMessage(file.string()) + ": a gains file is a .csv file";
        return std::nullopt;
    }
    const std::string name = file.stem().string();
    // The tuners read '\' as a folder separator.
    if (name.find('\\') != std::string::npos) {
        *error = quotedForMessage(file.string()) + ": a gains file's name cannot hold '\\'";
        return std::nullopt;
    }
    std::error_code ec;
    // Made absolute first because a bare best.csv has an empty parent path, which would name no
    // folder.
    const std::filesystem::path folder = std::filesystem::absolute(file, ec).parent_path();
    if (ec) {
        *error = quotedForMessage(file.string()) + ": " + ec.message();
        return std::nullopt;
    }
    return GainsPlace{folder.string(), name};
}

} // namespace

// Reads the file through dataReader, using the same folder and name that runFlight later hands to
// the loader, so both look in the same place.
std::optional<std::string> checkGainsFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<GainsPlace> place = placeOf(file, &error);
    if (!place)
        return error;
    const dataReader::Result table = dataReader::readFile(place->desktop, place->name);
    switch (table.outcome) {
    case dataReader::Outcome::Missing:
        return quotedForMessage(file.string()) + ": no such file";
    case dataReader::Outcome::Unreadable:
        return table.error;
    case dataReader::Outcome::Read:
        break;
    }
    // Only a row that is too short is refused; extra values after the gain vector are accepted.
    if (table.gains().size() < gainVector::count)
        return quotedForMessage(table.path) + ", line 2: " + std::to_string(table.gains().size()) +
               " gains, a gain vector has " + std::to_string(gainVector::count);
    return std::nullopt;
}

std::optional<std::int64_t> stepsOf(double seconds, float step) {
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (!std::isfinite(seconds) || !(step > 0.0f) || seconds < 0.0)
        return std::nullopt;
    // Rounding absorbs the error of a float step: 0.02f is slightly below 0.02, so 120 s gives a
    // little over 6000 and becomes 6000. A time under half a step gives 0, which is a valid count.
    const double steps = std::round(seconds / static_cast<double>(step));
    // Far beyond any flight a machine can run, and inside the range of the count.
    if (!(steps < 1e15))
        return std::nullopt;
    return static_cast<std::int64_t>(steps);
}

FlightResult runFlight(const FlightPlan& plan, const std::function<void(const FlightSample&)>& each,
                       const std::function<void(double, double)>& progress) {
    FlightResult result;
    // Both the summary and the loss rule take the plan's settle time, so they leave out the same
    // opening stretch.
    result.summary = FlightSummary(plan.settle);
    FlightLoss::Rules rules;
    rules.settleSeconds = plan.settle;
    result.loss = FlightLoss(rules);
    const std::optional<std::int64_t> steps = stepsOf(plan.seconds, plan.step);
    if (!steps) {
        result.error = "cannot fly " + std::to_string(plan.seconds) + " s in steps of " +
                       std::to_string(plan.step) + " s";
        return result;
    }
    result.stepsAsked = *steps;

    engine::WorldSettings settings;
    settings.fixedDeltaTime = plan.step;
    settings.randomSeed = plan.seed;
    settings.logEcho = plan.echoLog;
    std::optional<GainsPlace> gains;
    if (!plan.gains.empty()) {
        // The desktop folder is part of the world's settings, so the file has to be checked and
        // placed before the world is constructed.
        if (const std::optional<std::string> bad = checkGainsFile(plan.gains)) {
            result.error = *bad;
            return result;
        }
        // Holds a value here, because the check above has already put the same path through
        // placeOf.
        gains = placeOf(plan.gains, &result.error);
        settings.folders.desktop = gains->desktop;
    }
    engine::World world(settings);

    SimulationSceneSetup setup;
    setup.route = plan.route;
    setup.side = plan.side;
    setup.height = plan.height;
    const SimulationScene scene = buildSimulationScene(world, setup);
    if (gains) {
        // A gain source on the drone before its first frame: the controller leaves its loops
        // to the loader, which reads the file when it starts.
        configReader& reader = scene.drone->addComponent<configReader>();
        reader.readFile = true;
        // With no subfolder the reader looks directly in the desktop folder, which was set above
        // to the gains file's own folder.
        reader.folder.clear();
        reader.PathFileToRead = gains->name;
    }

    const auto started = std::chrono::steady_clock::now();
    auto lastReport = started;
    float firstProgress = 0.0f;
    float lastY = 0.0f;
    for (std::int64_t k = 0; k < *steps; ++k) {
        world.step(plan.step);
        // Fetched again on every step, since the step just taken may have destroyed the object.
        engine::Object* drone = scene.drone.get();
        droneMovementController* dmc = scene.controller.get();
        if (drone == nullptr || dmc == nullptr) {
            result.error = "the drone is gone after " + std::to_string(k) + " steps";
            return result;
        }
        // The loader acts in the first frame, so this is the earliest point to see whether the
        // gains took effect. The tracker's progress is stored here too, as the zero point for the
        // laps.
        if (k == 0) {
            firstProgress = scene.tracker->progressDistance;
            if (gains && !dmc->isTesting()) {
                result.error =
                    "the gains file " + quotedForMessage(plan.gains.string()) + " was not installed";
                return result;
            }
        }
        FlightSample s;
        s.time = world.time().fixedTime();
        s.position = drone->transform().position();
        s.route = dmc->getRoutePos();
        s.target = dmc->target->transform().position();
        s.powers = {dmc->helixV1->getPower(), dmc->helixV2->getPower(), dmc->helixO1->getPower(),
                    dmc->helixO2->getPower()};
        result.summary.add(s.time, s.position, s.route);
        // The first step has no earlier height to compare with, so its climb is set to zero.
        // Later, a rise of 0.008 in a 0.02 s step is 0.4 units/s.
        const float climb = k == 0 ? 0.0f : (s.position.y - lastY) / plan.step;
        lastY = s.position.y;
        // Leaves out the first step, whose climb is not measured, and keeps only the first match,
        // so losing the height later does not move the time.
        if (!result.hoverAt && k > 0 && std::fabs(s.position.y - s.route.y) < 0.5f && std::fabs(climb) < 0.5f)
            result.hoverAt = s.time;
        result.loss.add(s.time, s.position, s.route, {dmc->pV1, dmc->pV2, dmc->pO1, dmc->pO2});
        result.stepsRun = k + 1;
        result.simulatedSeconds = s.time;
        if (each)
            each(s);
        if (progress) {
            const auto now = std::chrono::steady_clock::now();
            // Flights shorter than a second of real time report nothing. The clock is wall time,
            // so the rate of reports does not depend on the step size.
            if (now - started > std::chrono::seconds(1) &&
                now - lastReport > std::chrono::milliseconds(250)) {
                lastReport = now;
                progress(static_cast<double>(k + 1) / static_cast<double>(*steps), s.time);
            }
        }
        // Both stops come after the sample has been recorded and passed on, so the step that ended
        // the flight is included. A loss is tested first: if a signal arrives in that same step,
        // the flight counts as lost, not interrupted.
        if (result.loss.lost() && !plan.flyOnWhenLost)
            break;
        if (plan.interrupted != nullptr && *plan.interrupted != 0) {
            result.interrupted = true;
            break;
        }
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (plan.route == SimRoute::Circuit && scene.circuit) {
        result.circuitLength = scene.circuit->getTotalLengthOfCircuit();
        // Progress from 2 to 242 on a circuit of length 120 makes 2 laps; part laps count as
        // fractions.
        if (result.circuitLength > 0.0f && scene.tracker)
            result.laps = (scene.tracker->progressDistance - firstProgress) / result.circuitLength;
    }
    return result;
}
