#include "content/game/game_run.h"

#include <string>

#include "content/game/game_content.h"
#include "platform/core/service.h"
#include "platform/core/world.h"

namespace content {

namespace {

// The scene registry replaces scenes without a word; a run's log should show the road.
class SceneChangeReporter : public engine::Service {
public:
    using Service::Service;
    void endOfFrame() override {
        const std::string& active = world().scenes().activeSceneName();
        if (active == m_reported)
            return;
        m_reported = active;
        world().log().info("Scene \"" + active + "\" loaded");
    }

private:
    std::string m_reported;
};

} // namespace

void reportSceneChanges(engine::World& world) {
    world.service<SceneChangeReporter>();
}

void prepareGameRun(engine::World& world) {
    registerGameScenes(world);
    reportSceneChanges(world);
}

} // namespace content
