#pragma once
// A world set up for a repeatable tuning run, and the loop that drives it headless: a fixed
// physics step, a fixed frame time, the shared random generator seeded, and the world's clock
// replaced by an experimentClock that moves on with the frames.
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "tuning/experiment_clock.h"

struct experimentRunSettings {
    std::int32_t seed = 0;
    /// Game seconds per frame; the tuners take one step per frame.
    float frameSeconds = 0.02f;
    /// Physics step, seconds (the default gains were tuned for 0.02).
    float physicsStep = 0.02f;
    /// The folder that stands for the desktop: every experiment file goes below it.
    std::string desktop;
    /// Echo the log to the console.
    bool echoLog = false;
};

class experimentRun {
public:
    explicit experimentRun(const experimentRunSettings& settings);
    experimentRun(const experimentRun&) = delete;
    experimentRun& operator=(const experimentRun&) = delete;

    engine::World& world() { return *m_world; }
    experimentClock& clock() { return *m_clock; }
    const experimentRunSettings& settings() const { return m_settings; }

    /// One frame; the clock moves on by the frame time.
    void frame();
    /// Frames until `done` holds after a frame or `*interrupted` is set (by a signal handler);
    /// `progress` is called about every `progressSeconds` of wall time. True if `done` held.
    bool runUntil(const std::function<bool()>& done, const volatile std::sig_atomic_t* interrupted = nullptr,
                  const std::function<void()>& progress = {}, double progressSeconds = 0.5);

    /// Game seconds run so far.
    double simulatedSeconds() const;
    /// Wall seconds spent in frames so far.
    double wallSeconds() const { return m_wallSeconds; }
    /// Error lines the log has had.
    int errorCount() const { return m_errors; }
    const std::string& firstError() const { return m_firstError; }
    const std::string& lastError() const { return m_lastError; }

private:
    experimentRunSettings m_settings;
    // Before the world: its log's sink writes them while the world is torn down.
    int m_errors = 0;
    std::string m_firstError;
    std::string m_lastError;
    double m_wallSeconds = 0.0;
    std::unique_ptr<engine::World> m_world;
    experimentClock* m_clock = nullptr;
};
