#include "level/hud_menu_manager.h"

#include "platform/core/operations.h"
#include "platform/core/world.h"

engine::Routine HudMenuManager::LoadScene(std::string name) {
    return RunLoadingRoutine(world(), std::move(name), false, 0.0f,
                             {loadingMenu, loadingSlider, loadingProgressText},
                             LoadingCompletion::ExactlyNineTenths, ao);
}

void HudMenuManager::RetryLevel() {
    startRoutine(LoadScene(world().scenes().activeSceneName()));
}

void HudMenuManager::LoadMainMenu() {
    world().time().setTimeScale(1.0f);
    startRoutine(LoadScene(mainMenuName));
}

void registerLevelOperations() {
    auto& r = engine::OperationRegistry::global();
    r.add<HudMenuManager>("HudMenuManager", "RetryLevel", &HudMenuManager::RetryLevel);
    r.add<HudMenuManager>("HudMenuManager", "LoadMainMenu", &HudMenuManager::LoadMainMenu);
}
