#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
class Text;
struct Sprite;
} // namespace engine
class LevelSelectionMenuManager;

// One numbered button of the level strip: its caption, lock mark, frame and picture.
class LevelUIButton : public engine::Component {
public:
    engine::Ref<LevelSelectionMenuManager> levelSelection;
    /// The level's position in the map's routes (0-based).
    int id = 0;
    engine::Ref<engine::Image> levelImage;
    /// The level's picture, shown large when the level is selected.
    std::shared_ptr<const engine::Sprite> levelSprite;
    engine::Ref<engine::Image> selectedlevelImage;
    engine::Ref<engine::Text> levelCountText;
    engine::Ref<engine::Object> lockedIcon;

    void onEnable() override;

    /// Caption and lock mark for the level at `id` of the selected map.
    void Initialize();
    void OnClick_Level(LevelUIButton& levelUI);
    /// The button's own click: OnClick_Level with itself.
    void OnClick_Level();
};

/// "Level 01" ... "Level 09", then "Level 10" onward, for a 0-based level position.
std::string LevelCaption(int id);
