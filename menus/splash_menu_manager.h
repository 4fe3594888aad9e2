#pragma once
#include <memory>
#include <string>

#include "menus/scene_loading.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace engine {
class Object;
class Slider;
class Text;
} // namespace engine

// The splash: starts the game's time, starts loading the main menu after a delay with its
// loading panel, and starts the menu music.
class SplashMenuManager : public engine::Component {
public:
    float delayInLoading = 0.0f; // seconds before the main menu starts loading
    engine::Ref<engine::Object> loadingMenu;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> loadingProgressText;
    std::string menuLevelName = "Menu";

    void awake() override;

    /// The pending load of the main menu, once it has started.
    const std::shared_ptr<engine::SceneLoad>& PendingLoad() const { return ao; }

private:
    std::shared_ptr<engine::SceneLoad> ao;
};
