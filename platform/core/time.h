#pragma once
#include <cstdint>

namespace engine {

class Log;

/// Tolerance of time comparisons: frame times are floats, so five frames of 0.02 s add up
/// to a hair under 0.1 s; a wait of 0.1 s still ends on the fifth.
inline constexpr double kTimeTolerance = 1e-6;

/// Game time of one world. Game time is scaled by the time scale (0 stops it, and with it
/// physics steps, delayed calls and scaled waits); unscaled time always follows the frames.
class Time {
public:
    /// Seconds of game time of this frame; inside a physics step, the step length.
    float deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    /// Seconds of this frame, regardless of the time scale.
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Length of one physics step, seconds.
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    float timeScale() const { return m_timeScale; }
    /// Game seconds since the world started; inside a physics step, the time of that step.
    double time() const { return m_inFixedStep ? m_fixedTime : m_time; }
    double unscaledTime() const { return m_unscaledTime; }
    double fixedTime() const { return m_fixedTime; }
    /// Frames run so far (the first frame is 1).
    std::int64_t frameCount() const { return m_frameCount; }
    bool inFixedStep() const { return m_inFixedStep; }
    /// How far game time has gone past the last physics step, as a fraction of a step (0 to 1):
    /// where drawing shows simulated bodies between that step's start and its end.
    float fixedStepFraction() const {
        const double f = m_fixedAccumulator / m_fixedDeltaTime;
        return static_cast<float>(f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f));
    }
    /// Longest game time one frame may advance, seconds: a long stall does not turn into
    /// a burst of physics steps.
    float maximumDeltaTime() const { return m_maximumDeltaTime; }

    /// Negative, NaN or infinite scales are refused with an error in the log.
    void setTimeScale(float scale);
    /// Must be positive and finite; otherwise refused with an error in the log.
    void setFixedDeltaTime(float seconds);
    void setMaximumDeltaTime(float seconds);

private:
    friend class World;
    explicit Time(Log& log) : m_log(&log) {}

    Log* m_log;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_fixedDeltaTime = 0.02f;
    float m_timeScale = 1.0f;
    float m_maximumDeltaTime = 1.0f / 3.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    double m_fixedAccumulator = 0.0;
    std::int64_t m_frameCount = 0;
    bool m_inFixedStep = false;
};

} // namespace engine
