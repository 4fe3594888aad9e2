/*
 * Draws one level button from the progress record, reached through the level screen and its
 * navigator, and passes clicks back to that screen. Which map's level is read depends on the
 * globally selected map, so that must be set before the button is enabled.
 */
#include "menus/level_ui_button.h"

#include <string>

#include "menus/level_selection_menu_manager.h"
#include "menus/main_menu_manager.h"
#include "menus/menu_audio.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "state/game_constants.h"
#include "state/player_data.h"

// The test is on the 0-based id while the text shows id + 1: id 8 gives "Level 09", id 9 gives
// "Level 10".
std::string LevelCaption(int id) {
    return (id < 9 ? "Level 0" : "Level ") + std::to_string(id + 1);
}

void LevelUIButton::onEnable() {
    Initialize();
}

void LevelUIButton::Initialize() {
    const LevelSelectionMenuManager* screen = levelSelection.get();
    const MainMenuManager* menu = screen != nullptr ? screen->mainMenuManager.get() : nullptr;
    // Without a record the button keeps whatever caption and lock mark it already had.
    if (menu == nullptr || menu->playerData == nullptr)
        return;
    const Level* level = FindLevel(*menu->playerData, GameConstants::currentlySelectedMap, id);
    if (level == nullptr)
        world().log().error("LevelUIButton on \"" + object().path() + "\": map " +
                            std::to_string(GameConstants::currentlySelectedMap) + " has no level " +
                            std::to_string(id) + "; shown as locked");
    const bool locked = level == nullptr || level->isLocked;
    if (engine::Text* caption = levelCountText.get())
        caption->setText(locked ? "Locked" : LevelCaption(id));
    if (engine::Object* lock = lockedIcon.get())
        lock->setActive(locked);
}

void LevelUIButton::OnClick_Level(LevelUIButton& levelUI) {
    PlayClickSound();
    if (LevelSelectionMenuManager* screen = levelSelection.get())
        screen->SelectLevel(levelUI);
}

void LevelUIButton::OnClick_Level() {
    OnClick_Level(*this);
}
