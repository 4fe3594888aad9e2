/*
 * Runs the level strip: it selects a level, shows its details and starts the scene of its map.
 * Enabling the screen unlocks level records, takes the map's levelCompleted as the level to select
 * and hands it to LevelSnapping, which selects that button and scrolls to it. SelectLevel stores
 * the level and its objective in GameConstants and refreshes the picture, text, frames and play
 * button. OnClick_Play then reads the map and level back from GameConstants, so selection has to
 * come before play.
 */
#include "menus/level_selection_menu_manager.h"

#include "menus/level_ui_button.h"
#include "menus/main_menu_manager.h"
#include "menus/menu_analytics.h"
#include "menus/menu_audio.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tweens.h"
#include "state/game_constants.h"

// Gives null when an index is out of range or a list is absent. The pointer leads into the record
// itself, so writing through it changes the record, and it must not be kept while those lists are
// resized.
Level* FindLevel(PlayerData& record, int map, int level) {
    if (!record.maps || map < 0 || static_cast<std::size_t>(map) >= record.maps->size())
        return nullptr;
    Map& m = (*record.maps)[static_cast<std::size_t>(map)];
    if (!m.routes || level < 0 || static_cast<std::size_t>(level) >= m.routes->size())
        return nullptr;
    return &(*m.routes)[static_cast<std::size_t>(level)];
}

const Level* FindLevel(const PlayerData& record, int map, int level) {
    // The cast lets both overloads share one lookup. The lookup writes nothing, and the result
    // becomes const again on return.
    return FindLevel(const_cast<PlayerData&>(record), map, level);
}

float LevelScrollTarget(int currentLevel, int count) {
    if (count <= 0)
        return 0.0f;
    // From the middle on, the target is moved one place further so that the last level reaches the
    // very end. With 10 levels, level 4 gives 0.4, level 5 gives 0.6 and level 9 gives 1.0.
    const int p = currentLevel >= count / 2 ? currentLevel + 1 : currentLevel;
    return static_cast<float>(p) / static_cast<float>(count);
}

void LevelSelectionMenuManager::onEnable() {
    Initialize();
}

void LevelSelectionMenuManager::Initialize() {
    MainMenuManager* menu = mainMenuManager.get();
    if (menu == nullptr || menu->playerData == nullptr)
        return;
    PlayerData& record = *menu->playerData;
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        Level* level = FindLevel(record, 0, static_cast<int>(i));
        if (level == nullptr)
            continue;
        // The lock is cleared in the record before the button initialises, and SelectLevel later
        // reads the same flag.
        level->isLocked = false;
        if (LevelUIButton* button = levelButtons[i].get())
            button->Initialize();
    }
    const int map = GameConstants::currentlySelectedMap;
    if (!record.maps || map < 0 || static_cast<std::size_t>(map) >= record.maps->size()) {
        world().log().error("LevelSelectionMenuManager on \"" + object().path() +
                            "\": the progress record has no map " + std::to_string(map));
        return;
    }
    // levelCompleted serves directly as a position counted from zero: a value of 3 selects the
    // fourth button.
    GameConstants::currentlySelectedLevel = (*record.maps)[static_cast<std::size_t>(map)].levelCompleted;
    LevelSnapping(GameConstants::currentlySelectedLevel);
}

void LevelSelectionMenuManager::LevelSnapping(int currentLevel) {
    const int n = static_cast<int>(levelButtons.size());
    LevelUIButton* button = currentLevel >= 0 && currentLevel < n
                                ? levelButtons[static_cast<std::size_t>(currentLevel)].get()
                                : nullptr;
    // A position without a live button is logged, and the picture, text and frames stay as they
    // were.
    if (button == nullptr) {
        world().log().error("LevelSelectionMenuManager on \"" + object().path() + "\" has no level button " +
                            std::to_string(currentLevel) + " (it has " + std::to_string(n) + ")");
        return;
    }
    SelectLevel(*button);
    if (engine::RectTransform* rect = button->getComponent<engine::RectTransform>())
        SnapTo(*rect);
    if (engine::ScrollRect* strip = levelScrollRect.get()) {
        // An earlier scroll still running would pull the same strip towards its old target, so it
        // is stopped first.
        scrolling.kill();
        scrolling = engine::tweenHorizontalScroll(*strip, LevelScrollTarget(currentLevel, n), 1.0f);
    }
}

void LevelSelectionMenuManager::SnapTo(engine::RectTransform& target) {
    engine::ScrollRect* scroll = scrollRect.get();
    engine::RectTransform* content = contentPanel.get();
    if (scroll == nullptr || content == nullptr)
        return;
    // The positions read below depend on the layout, so it is brought up to date first.
    world().service<engine::UiSystem>().layout();
    const engine::Transform& space = scroll->transform();
    // Both points are taken into the scroll view's local space so that they can be subtracted.
    // With the content at x 50 and the target at x 250, the content's anchored x becomes -200.
    const engine::Vec3 contentPoint = space.inverseTransformPoint(content->transform().position());
    const engine::Vec3 targetPoint = space.inverseTransformPoint(target.transform().position());
    content->setAnchoredPosition(
        engine::Vec2(contentPoint.x - targetPoint.x, contentPoint.y - targetPoint.y));
}

void LevelSelectionMenuManager::SelectLevel(LevelUIButton& levelUIButton) {
    const int map = GameConstants::currentlySelectedMap;
    // The id, not the button's place in the strip, is used below to index the objectives, the
    // buttons and the record's levels, so ids must count from 0 in the order of levelButtons.
    const int id = levelUIButton.id;
    GameConstants::currentlySelectedLevel = id;
    // Stays empty when the map or level has no objective; the selection still goes through, with
    // an empty description.
    std::string objective;
    if (map >= 0 && static_cast<std::size_t>(map) < levelObjectives.size() && id >= 0 &&
        static_cast<std::size_t>(id) < levelObjectives[static_cast<std::size_t>(map)].objectives.size())
        objective = levelObjectives[static_cast<std::size_t>(map)].objectives[static_cast<std::size_t>(id)];
    else
        world().log().error("LevelSelectionMenuManager on \"" + object().path() +
                            "\" has no objective for level " + std::to_string(id) + " of map " +
                            std::to_string(map));
    GameConstants::currentlySelectedLevelDescription = objective;

    if (engine::Image* image = levelImage.get())
        image->setSprite(levelUIButton.levelSprite);
    if (engine::Text* text = levelDescriptionText.get()) {
        // A new selection replaces the text still being typed rather than racing it.
        typing.kill();
        text->setText("");
        typing = engine::tweenText(*text, objective, 1.0f);
    }
    PlaySoundOnce(typingSound);

    // Resetting every frame first means the previously selected button need not be remembered; the
    // chosen one is then marked on its own.
    for (const engine::Ref<LevelUIButton>& ref : levelButtons)
        if (LevelUIButton* button = ref.get())
            if (engine::Image* frame = button->selectedlevelImage.get())
                frame->setSprite(selectedllevelSprite[0]);
    const int selected = GameConstants::currentlySelectedLevel;
    if (selected >= 0 && static_cast<std::size_t>(selected) < levelButtons.size())
        if (LevelUIButton* button = levelButtons[static_cast<std::size_t>(selected)].get())
            if (engine::Image* frame = button->selectedlevelImage.get())
                frame->setSprite(selectedllevelSprite[1]);

    const MainMenuManager* menu = mainMenuManager.get();
    const Level* level =
        menu != nullptr && menu->playerData != nullptr ? FindLevel(*menu->playerData, map, id) : nullptr;
    // A level that cannot be found in the record counts as locked, so the play button is hidden
    // for it.
    const bool locked = level == nullptr || level->isLocked;
    if (engine::Object* play = playButton.get())
        play->setActive(!locked);
    if (engine::Object* lockedMark = lockedButton.get())
        lockedMark->setActive(locked);
}

// The scene depends on the map alone, while the chosen level stays in GameConstants. The reported
// level number counts from 1, so position 0 is sent as 1.
void LevelSelectionMenuManager::OnClick_Play() {
    PlayClickSound();
    MainMenuManager* menu = mainMenuManager.get();
    const int map = GameConstants::currentlySelectedMap;
    if (menu != nullptr) {
        if (map >= 0 && static_cast<std::size_t>(map) < sceneName.size())
            menu->LoadLevel(sceneName[static_cast<std::size_t>(map)]);
        else
            world().log().error("LevelSelectionMenuManager on \"" + object().path() +
                                "\" has no level scene for map " + std::to_string(map));
    }
    // The level music is not scheduled from here: loading the level scene removes this screen
    // before a delayed call could run, so the level scene's HUD starts its own music.
    ReportLevelEvent("level_select ", GameConstants::currentlySelectedLevel + 1);
}

void LevelSelectionMenuManager::DelayAudio() {
    PlayLevelMusic();
}
