/*
 * Builds a world from the run's settings, swaps in a simulated clock and steps both together until
 * a condition holds or an interrupt is flagged. Simulated time follows the frame settings alone,
 * while wall time is only measured for reports.
 */
#include "tuning/experiment_run.h"

#include <chrono>

namespace {
engine::WorldSettings worldSettingsOf(const experimentRunSettings& s) {
    engine::WorldSettings w;
    w.folders = engine::AppFolders::fromEnvironment();
    w.folders.desktop = s.desktop;
    w.fixedDeltaTime = s.physicsStep;
    w.randomSeed = s.seed;
    w.logEcho = s.echoLog;
    return w;
}
} // namespace

experimentRun::experimentRun(const experimentRunSettings& settings)
    : m_settings(settings), m_world(std::make_unique<engine::World>(worldSettingsOf(settings))) {
    auto clock = std::make_unique<experimentClock>(settings.seed);
    // The world takes ownership of the clock, so this plain pointer is valid only while the world
    // keeps it.
    m_clock = clock.get();
    m_world->setClock(std::move(clock));
    // The sink captures `this`, so the object must stay at its address for as long as the world
    // can log.
    m_world->log().addSink([this](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) {
            if (m_errors++ == 0)
                m_firstError = line.text;
            m_lastError = line.text;
        }
    });
}

void experimentRun::frame() {
    const auto started = std::chrono::steady_clock::now();
    m_world->step(m_settings.frameSeconds);
    m_clock->advanceSeconds(m_settings.frameSeconds);
    m_wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

bool experimentRun::runUntil(const std::function<bool()>& done, const volatile std::sig_atomic_t* interrupted,
                             const std::function<void()>& progress, double progressSeconds) {
    auto lastReport = std::chrono::steady_clock::now();
    // The flag is tested before each frame and `done` after it: a flag already set runs no frame,
    // and a `done` reached in the frame that was interrupted still returns true.
    while (interrupted == nullptr || *interrupted == 0) {
        frame();
        if (done())
            return true;
        if (progress) {
            const auto now = std::chrono::steady_clock::now();
            if (std::chrono::duration<double>(now - lastReport).count() >= progressSeconds) {
                lastReport = now;
                progress();
            }
        }
    }
    return false;
}

double experimentRun::simulatedSeconds() const {
    return m_world->time().time();
}
