#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "state/player_data.h"

namespace engine {
class Image;
class Text;
struct AudioClip;
struct Sprite;
} // namespace engine
class HudMenuManager;
class LevelLoaderManager;

// The HUD's objective panel: types the level's objective, shows its picture, and its play
// button starts the level.
class LevelObjectiveMenuManager : public engine::Component {
public:
    engine::Ref<LevelLoaderManager> levelLoaderManager;
    /// An ambient bird flock; no rule uses it.
    engine::Ref<engine::Object> birdControl;
    engine::Ref<HudMenuManager> hudMenu;
    /// One picture per level position.
    std::vector<std::shared_ptr<const engine::Sprite>> levelImagesprites;
    engine::Ref<engine::Image> levelImage;
    engine::Ref<engine::Text> levelDescription;
    std::shared_ptr<const engine::AudioClip> typingSound;
    /// This map's objective texts by level position (optional). When one is there for the
    /// running level it becomes the context's description before it is typed: the next-level
    /// button reloads the scene without passing through level selection, which is what sets
    /// the description otherwise.
    LevelObjectives levelObjectives;

    /// Types the objective over 1 second, plays the typing sound on the HUD's source and
    /// shows the level's picture.
    void onEnable() override;
    /// Click; hides the level's cut scene if it has one; starts the level; hides the panel.
    void OnClick_Play();

    const engine::Tween& Typing() const { return typing; }

private:
    engine::Tween typing;
};
