#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "state/player_data.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Text;
struct AudioClip;
struct Sprite;
} // namespace engine
class LevelUIButton;
class MainMenuManager;

// The level strip of the selected map: one numbered button per level, the picture and the
// typed objective of the selected level, and the play button that loads the map's level
// scene.
class LevelSelectionMenuManager : public engine::Component {
public:
    engine::Ref<MainMenuManager> mainMenuManager;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentPanel;
    /// The strip scrolled by animation.
    engine::Ref<engine::ScrollRect> levelScrollRect;
    engine::Ref<engine::Image> levelImage;
    engine::Ref<engine::Text> levelDescriptionText;
    engine::Ref<engine::Object> playButton;
    engine::Ref<engine::Object> lockedButton;
    std::shared_ptr<const engine::AudioClip> typingSound;
    /// 0: the frame of an unselected button; 1: the frame of the selected one.
    std::array<std::shared_ptr<const engine::Sprite>, 2> selectedllevelSprite;
    /// One per map, by map position.
    std::vector<LevelObjectives> levelObjectives;
    /// One per level of a map, in level order, button i having id i.
    std::vector<engine::Ref<LevelUIButton>> levelButtons;
    /// The level scene of each map, by map position.
    std::vector<std::string> sceneName;

    void onEnable() override;

    void Initialize();
    void SelectLevel(LevelUIButton& levelUIButton);
    void LevelSnapping(int currentLevel);
    void SnapTo(engine::RectTransform& target);
    /// Click, load the selected map's level scene, report "level_select ".
    void OnClick_Play();
    /// Starts the level music. The play button no longer schedules it (the level scene's HUD
    /// starts the music when it becomes active); kept for wired events.
    void DelayAudio();

private:
    engine::Tween typing;
    engine::Tween scrolling;
};

/// The level at position `level` of map `map`, or null when the record has none there.
Level* FindLevel(PlayerData& record, int map, int level);
const Level* FindLevel(const PlayerData& record, int map, int level);

/// The scroll position (0 left, 1 right) that brings level `currentLevel` of `count` into
/// view: p / count with p = currentLevel + 1 from the middle button on (count / 2, whole-number
/// division), else currentLevel.
float LevelScrollTarget(int currentLevel, int count);
