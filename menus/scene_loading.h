#pragma once
// The asynchronous loading routine behind every change of scene. The splash, the main menu
// and the level HUD each carry a copy of the same loading members (panel, slider, text, the
// pending load) and run it with their own panel; only the splash waits before it starts, and
// only the splash switches to 100% as soon as the progress reaches 0.9.
#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace engine {
class Object;
class Slider;
class Text;
class World;
} // namespace engine

/// The loading panel of one owner, as wired in its scene.
struct LoadingPanel {
    engine::Ref<engine::Object> loadingMenu;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> loadingProgressText;
};

/// When the display switches to a full bar and "100%".
enum class LoadingCompletion {
    /// The splash: on every frame whose progress is 0.9 or more.
    AtLeastNineTenths,
    /// The main menu and the HUD: only on a frame whose progress is exactly 0.9.
    ExactlyNineTenths,
};

/// The percentage text of a load's progress (0 to 1): the progress times 100 truncated
/// toward zero, then "%" (0.456 gives "45%").
std::string LoadingPercentText(float progress);

/// Shows one frame of progress on the panel; true when it switched to the full bar (and
/// allowed activation of the new scene).
bool ShowLoadingProgress(const LoadingPanel& panel, engine::SceneLoad& load, LoadingCompletion rule);

/// The loading routine, to be started on its owner (it ends with the owner's scene):
/// shows the panel at 0 and "0%", waits `delaySeconds` of game time when `delayed` (a wait of
/// 0 still lets one frame pass), starts loading `sceneName` in the background into `ao` with
/// activation left allowed, then shows the progress once per frame until the load is done.
/// A scene that cannot be loaded ends the routine and hides the panel again, so the owner's
/// scene stays usable (the reason is in the log). `ao` must outlive the routine: pass a
/// member of the owner.
engine::Routine RunLoadingRoutine(engine::World& world, std::string sceneName, bool delayed,
                                  float delaySeconds, LoadingPanel panel, LoadingCompletion rule,
                                  std::shared_ptr<engine::SceneLoad>& ao);
