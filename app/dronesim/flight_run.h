#pragma once
// One headless flight of the simulation scene, as `dronesim fly` flies it: the drone from rest
// on the ground to a square circuit or a point, optionally with a gains file, one frame per
// physics step, watched by the lost-flight rule and summed up as it goes.
#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/sim/sim_content.h"
#include "sim/flight_loss.h"
#include "sim/flight_summary.h"

struct FlightPlan {
    SimRoute route = SimRoute::Circuit;
    /// Side of the square circuit, world units.
    float side = 30.0f;
    /// Height of the circuit or of the point, world units.
    float height = 10.0f;
    /// Simulated seconds.
    double seconds = 120.0;
    /// Physics step and frame, seconds.
    float step = 0.02f;
    std::int32_t seed = 0;
    /// Seconds left out of the summary and of the lost-flight rule.
    double settle = 15.0;
    /// A gains file (row 2 a gain vector, or a statistics file of either tuner); empty for the
    /// controller's defaults. Read through configReader.
    std::filesystem::path gains;
    /// Keep flying after the flight is lost (the default stops there).
    bool flyOnWhenLost = false;
    /// Set (by a signal handler) to stop the flight after the current step.
    const volatile std::sig_atomic_t* interrupted = nullptr;
    bool echoLog = false;
};

/// What one physics step of the flight shows.
struct FlightSample {
    double time = 0.0; ///< game seconds
    engine::Vec3 position{0.0f};
    engine::Vec3 route{0.0f};
    engine::Vec3 target{0.0f};
    std::array<float, 4> powers{}; ///< V1, V2, O1, O2
};

struct FlightResult {
    /// Empty when the flight ran; otherwise why it could not (a bad gains file, ...).
    std::string error;
    FlightSummary summary{15.0};
    FlightLoss loss;
    std::int64_t stepsRun = 0;
    std::int64_t stepsAsked = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    /// Route length flown over the circuit's length (circuits only).
    double laps = 0.0;
    float circuitLength = 0.0f;
    /// First time the drone held its route point's height (within 0.5, climbing or sinking
    /// slower than 0.5 units/s); none if it never did.
    std::optional<double> hoverAt;
    bool interrupted = false;
    bool ok() const { return error.empty(); }
};

/// Checks a gains file for `dronesim fly --gains`: nullopt when it holds a gain vector,
/// otherwise what is wrong with it (the file, the line and the field).
std::optional<std::string> checkGainsFile(const std::filesystem::path& file);

/// The number of physics steps of `seconds` at `step`; nullopt when that is not a sane count.
std::optional<std::int64_t> stepsOf(double seconds, float step);

/// Flies `plan`. `each` sees every step; `progress` is called with the share done about every
/// quarter of a second of wall time once a second has passed.
FlightResult runFlight(const FlightPlan& plan, const std::function<void(const FlightSample&)>& each = {},
                       const std::function<void(double share, double time)>& progress = {});
