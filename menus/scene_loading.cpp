/*
 * Loads a scene in the background while a panel shows how far it has come. RunLoadingRoutine is
 * the coroutine that drives the load and calls ShowLoadingProgress once per frame; both write to
 * the panel through SetPanel. The pending load sits in the caller's ao, which stays as it was
 * until the delay is over.
 */
#include "menus/scene_loading.h"

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h" // slider.h needs it complete
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace {

// The slider and the label are each optional; one that is not there is skipped.
void SetPanel(const LoadingPanel& panel, float sliderValue, std::string text) {
    if (engine::Slider* slider = panel.loadingSlider.get())
        slider->setValue(sliderValue);
    if (engine::Text* label = panel.loadingProgressText.get())
        label->setText(std::move(text));
}

} // namespace

std::string LoadingPercentText(float progress) {
    // In single precision, as the progress itself: 0.9f times 100 is exactly 90 there.
    const float percent = progress * 100.0f;
    return std::to_string(static_cast<int>(percent)) + "%";
}

bool ShowLoadingProgress(const LoadingPanel& panel, engine::SceneLoad& load, LoadingCompletion rule) {
    const float progress = load.progress();
    SetPanel(panel, progress, LoadingPercentText(progress));
    const bool full = rule == LoadingCompletion::AtLeastNineTenths ? progress >= 0.9f : progress == 0.9f;
    if (!full)
        return false;
    // Replaces the "90%" written just above within the same call.
    SetPanel(panel, 1.0f, "100%");
    load.allowSceneActivation = true;
    return true;
}

// The name and the panel are taken by value because the coroutine outlives the call that starts
// it; world and ao are references and must stay valid until it ends.
engine::Routine RunLoadingRoutine(engine::World& world, std::string sceneName, bool delayed,
                                  float delaySeconds, LoadingPanel panel, LoadingCompletion rule,
                                  std::shared_ptr<engine::SceneLoad>& ao) {
    if (engine::Object* menu = panel.loadingMenu.get())
        menu->setActive(true);
    SetPanel(panel, 0.0f, "0%");
    if (delayed)
        co_await engine::waitForSeconds(delaySeconds);

    ao = world.scenes().loadAsync(sceneName);
    ao->allowSceneActivation = true;
    while (!ao->isDone()) {
        if (ao->failed()) {
            // The registry has logged why; a panel left up would cover the scene for good.
            if (engine::Object* menu = panel.loadingMenu.get())
                menu->setActive(false);
            co_return;
        }
        ShowLoadingProgress(panel, *ao, rule);
        co_await engine::nextFrame();
    }
}
