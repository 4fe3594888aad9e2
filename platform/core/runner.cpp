/*
 * Advances a world frame by frame, through the custom stepper if one is set, until a count, a span
 * of game time or a condition is reached.
 */
#include "platform/core/runner.h"

#include "platform/core/world.h"

namespace engine {

void HeadlessRunner::step() {
    if (m_step)
        m_step(m_frameSeconds);
    else
        m_world->step(m_frameSeconds);
}

void HeadlessRunner::frames(int count) {
    for (int i = 0; i < count; ++i)
        step();
}

bool HeadlessRunner::gameSeconds(double seconds) {
    if (m_world->time().timeScale() == 0.0f && seconds > 0.0) {
        m_world->log().error("Cannot run for game seconds while the time scale is 0");
        return false;
    }
    const double end = m_world->time().time() + seconds;
    // A step can set the time scale to 0, after which `end` would never come, so that ends the
    // loop too.
    do {
        step();
    } while (m_world->time().time() + kTimeTolerance < end && m_world->time().timeScale() > 0.0f);
    return true;
}

// Tests only after a step, so a condition that already holds still costs one frame.
bool HeadlessRunner::until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (done())
            return true;
    }
    return false;
}

bool HeadlessRunner::runScene(const std::string& scene, int count) {
    if (!m_world->scenes().loadNow(scene))
        return false;
    frames(count);
    return true;
}

} // namespace engine
