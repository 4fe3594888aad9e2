/*
 * Keeps scene builders by name and replaces the world's scene, either at once or through a queue.
 * loadAsync only queues a load; advance moves the front one along by one stage per call and
 * finally activates it.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/world.h"

namespace engine {

void Scenes::registerScene(const std::string& name, Builder builder) {
    m_builders[name] = std::move(builder);
}

bool Scenes::loadNow(const std::string& name) {
    if (!has(name)) {
        m_world->log().error("Scene \"" + name + "\" cannot be loaded: no scene of that name is registered");
        return false;
    }
    if (m_world->m_inFrame) {
        m_world->log().error("Scene \"" + name +
                             "\" cannot be loaded at once from inside a frame; use loadAsync");
        return false;
    }
    m_world->replaceScene(name);
    return true;
}

std::shared_ptr<SceneLoad> Scenes::loadAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->m_name = name;
    if (!has(name)) {
        m_world->log().error("Scene \"" + name + "\" cannot be loaded: no scene of that name is registered");
        load->m_failed = true;
        return load;
    }
    m_queue.push_back(load);
    return load;
}

// With loadFrames at 3, three calls bring progress to 0.3, 0.6 and 0.9, and the fourth replaces
// the scene.
void Scenes::advance() {
    if (m_queue.empty())
        return;
    std::shared_ptr<SceneLoad> load = m_queue.front();
    const int frames = std::max(1, loadFrames);
    if (load->m_framesLoaded < frames) {
        ++load->m_framesLoaded;
        // Worked out in double so the steps land on the nearest float (0.3, 0.6), not just
        // below it: a percentage shown truncated would read 29% instead of 30%.
        load->m_progress =
            load->m_framesLoaded < frames ? static_cast<float>(0.9 * load->m_framesLoaded / frames) : 0.9f;
        return;
    }
    // A load held here stays at the front, so those queued behind it wait as well.
    if (!load->allowSceneActivation)
        return;
    // Leaves the queue before the scene is replaced, so loading() no longer counts it during the
    // switch; the local pointer keeps it alive.
    m_queue.erase(m_queue.begin());
    m_world->replaceScene(load->m_name);
    load->m_progress = 1.0f;
    load->m_done = true;
}

} // namespace engine
