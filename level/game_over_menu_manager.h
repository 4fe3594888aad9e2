#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}
class HudMenuManager;

// The level-end screen: freezes the game, shows the level as completed or failed, pays the
// reward and opens the next level on a completion the map has not yet passed, saves, offers
// the rating prompt, and moves on to retry, the next level or the main menu.
class GameOverMenuManager : public engine::Component {
public:
    engine::Ref<HudMenuManager> hudMenu;
    engine::Ref<engine::Object> levelCompletePopup;
    engine::Ref<engine::Object> levelCollectRewardPopup;
    engine::Ref<engine::Object> levelFailPopup;
    /// Level completions in this run, from 1; the prompt comes on even values. Not saved.
    static inline int rateScreenCounter = 1;
    /// The rating prompt (AskRateUs).
    engine::Ref<engine::Object> gameRateScreen;
    engine::Ref<engine::Text> rewardCash;
    engine::Ref<engine::Text> collectRewardCash;

    /// Time scale 0, then LevelComplete or LevelFailed by GameConstants.isPlayerWin.
    void onEnable() override;

    void LevelComplete();
    void LevelFailed();
    void OnClick_Retry();
    /// The next level of the map (also a locked one); after the map's last level, the main
    /// menu on level selection.
    void OnClick_Next();
    void OnClick_MainMenu();
    void OnclickCollect_Reward();

private:
    void ReportLevel(int number);
};

/// The reward panel's message for a reward of `reward` coins (written in shortest form).
std::string RewardMessage(float reward);
