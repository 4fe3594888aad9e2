#pragma once
// The level scene's hub. For now it carries what leaving or replaying a level needs: its own
// loading panel and routine (the same routine as the main menu's), retry and back to menu.
#include <memory>
#include <string>

#include "menus/scene_loading.h"
#include "platform/core/component.h"

class HudMenuManager : public engine::Component {
public:
    engine::Ref<engine::Object> loadingMenu;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> loadingProgressText;
    /// The main-menu scene; set in the scene, empty by default.
    std::string mainMenuName;

    /// The immediate loading routine with this HUD's panel.
    engine::Routine LoadScene(std::string name);
    /// Loads the active scene again by its own name; the time scale is left as it is (the
    /// reloaded scene's HUD sets it when it becomes active).
    void RetryLevel();
    /// Sets the time scale to 1, then loads mainMenuName.
    void LoadMainMenu();

    const std::shared_ptr<engine::SceneLoad>& PendingLoad() const { return ao; }

private:
    std::shared_ptr<engine::SceneLoad> ao;
};

/// Registers HudMenuManager's operations for wired buttons and scripts.
void registerLevelOperations();
