#pragma once
#include <functional>
#include <string>

namespace engine {

class World;

/// Drives a world without a window, for tests and tools: fixed frame times, as fast as the
/// machine allows.
class HeadlessRunner {
public:
    explicit HeadlessRunner(World& world, float frameSeconds = 1.0f / 60.0f)
        : m_world(&world), m_frameSeconds(frameSeconds) {}

    World& world() const { return *m_world; }
    float frameSeconds() const { return m_frameSeconds; }
    void setFrameSeconds(float seconds) { m_frameSeconds = seconds; }
    /// What one frame is: world.step(seconds) unless set (a window steps, draws and shows its
    /// frame). An empty function puts the plain step back.
    void setStepper(std::function<void(float)> step) { m_step = std::move(step); }

    void frames(int count);
    /// Runs frames until `seconds` of game time have passed (at least one frame). Refuses
    /// (returns false, error in the log) when the time scale is 0 and game time cannot pass.
    bool gameSeconds(double seconds);
    /// Runs frames until `done` holds after a frame, for at most `maxFrames`; true if it held.
    bool until(const std::function<bool()>& done, int maxFrames);
    /// Loads `scene` now and runs `count` frames.
    bool runScene(const std::string& scene, int count);

private:
    void step();

    World* m_world;
    float m_frameSeconds;
    std::function<void(float)> m_step;
};

} // namespace engine
