/*
 * Turns the result flag set during play into a frozen win or loss screen and settles the progress
 * record. Enabling the screen picks the branch. A win fills in the reward texts, then pays and
 * opens the next level while the map's counter has not passed this one. The buttons hand over to
 * the HUD, which loads the scene; the static selection in GameConstants tells that scene what to
 * open.
 */
#include "level/game_over_menu_manager.h"

#include "level/hud_menu_manager.h"
#include "level/level_record.h"
#include "menus/level_selection_menu_manager.h"
#include "menus/menu_analytics.h"
#include "menus/menu_audio.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "state/game_constants.h"
#include "state/player_data.h"

namespace {

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.get())
        o->setActive(shown);
}

/// The map's levels, or null when the record has no such map.
const Map* SelectedMap(const PlayerData& record) {
    // The selection is a plain int, so a negative value is rejected before the cast to size_t
    // would turn it into a huge index.
    const int m = GameConstants::currentlySelectedMap;
    if (!record.maps || m < 0 || static_cast<std::size_t>(m) >= record.maps->size())
        return nullptr;
    return &(*record.maps)[static_cast<std::size_t>(m)];
}

// The cast to int keeps "count - 1" signed: a missing map gives 0 and then -1, which no valid
// level index is below.
int LevelCount(const Map* map) {
    return map != nullptr && map->routes ? static_cast<int>(map->routes->size()) : 0;
}

} // namespace

std::string RewardMessage(float reward) {
    return "Congratulations! You've just gained <color=yellow>" + engine::formatFloat(reward) +
           "</color> coins.";
}

void GameOverMenuManager::onEnable() {
    world().time().setTimeScale(0.0f);
    if (GameConstants::isPlayerWin)
        LevelComplete();
    else
        LevelFailed();
}

void GameOverMenuManager::LevelComplete() {
    const int m = GameConstants::currentlySelectedMap;
    const int l = GameConstants::currentlySelectedLevel;
    SetShown(levelCollectRewardPopup, true);
    SetShown(levelCompletePopup, true);
    SetShown(levelFailPopup, false);

    PlayerData* record = LiveRecord();
    // The counter is tested before it is raised: it starts at 1, so the first win shows no prompt,
    // the second (2) does and the third (3) does not. A stored rateUS of 3 suppresses the prompt
    // for good, while the counter still goes up.
    if (record != nullptr && record->rateUS != 3 && rateScreenCounter % 2 == 0)
        SetShown(gameRateScreen, true);
    ++rateScreenCounter;

    Level* level = record != nullptr ? FindLevel(*record, m, l) : nullptr;
    const float r = level != nullptr ? static_cast<float>(level->reward) : 0.0f;
    if (engine::Text* text = rewardCash.get())
        text->setText(engine::formatFloat(r));
    if (engine::Text* text = collectRewardCash.get())
        text->setText(RewardMessage(r));

    if (record == nullptr) {
        world().log().error("GameOverMenuManager on \"" + object().path() +
                            "\": no progress record; the level's reward is not paid");
    } else if (level == nullptr) {
        world().log().error("GameOverMenuManager on \"" + object().path() + "\": map " + std::to_string(m) +
                            " of the record has no level " + std::to_string(l + 1) + "; nothing is paid");
    } else {
        // The map's own counter: the one over all maps runs ahead as soon as another map has
        // been played, and would leave a bought map's levels unpaid and closed.
        Map& map = (*record->maps)[static_cast<std::size_t>(m)];
        // Pays a level once it is reached and not again after the counter has moved past it. With
        // levelCompleted 2 in a map of 5, winning index 2 pays, unlocks index 3 and makes the
        // counter 3; replaying index 2 then fails 2 >= 3 and changes nothing.
        if (l >= map.levelCompleted) {
            record->playerCash += r;
            if (l < LevelCount(&map) - 1) {
                (*map.routes)[static_cast<std::size_t>(l + 1)].isLocked = false;
                record->routeCompleted += 1;
                map.levelCompleted += 1;
            }
            SaveRecord();
        }
    }
    ReportLevel(l + 1);
}

void GameOverMenuManager::LevelFailed() {
    SetShown(levelFailPopup, true);
    SetShown(levelCompletePopup, false);
    ReportLevel(GameConstants::currentlySelectedLevel + 1);
}

void GameOverMenuManager::ReportLevel(int number) {
    ReportLevelEvent("level_complete ", number);
}

void GameOverMenuManager::OnClick_Retry() {
    PlayClickSound();
    if (HudMenuManager* hud = hudMenu.get())
        hud->RetryLevel();
}

void GameOverMenuManager::OnClick_Next() {
    PlayClickSound();
    HudMenuManager* hud = hudMenu.get();
    const PlayerData* record = LiveRecord();
    const int levels = record != nullptr ? LevelCount(SelectedMap(*record)) : 0;
    // Indices start at 0: with 10 levels, index 8 moves on to 9, while 9 fails 9 < 9 and leads to
    // the menu. Without a record the count is 0, which also leads there. The index must change
    // before the reload, as it is what carries the choice across.
    if (GameConstants::currentlySelectedLevel < levels - 1) {
        GameConstants::currentlySelectedLevel += 1;
        if (hud != nullptr)
            hud->RetryLevel();
        return;
    }
    GameConstants::openLevels = true;
    if (hud != nullptr)
        hud->LoadMainMenu();
}

void GameOverMenuManager::OnClick_MainMenu() {
    PlayClickSound();
    GameConstants::openLevels = false;
    if (HudMenuManager* hud = hudMenu.get())
        hud->LoadMainMenu();
}

void GameOverMenuManager::OnclickCollect_Reward() {
    SetShown(levelCollectRewardPopup, false);
}
