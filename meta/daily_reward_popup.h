#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}
class MainMenuNavigation;

/// The daily-reward popup: hosts the calendar kit's view and pays a claimed day: day 1
/// through the reward collector (200), days 2 to 7 their value, each saved at once.
class DailyRewardPopup : public engine::Component {
public:
    static constexpr int kDayOneAmount = 200;

    engine::Ref<MainMenuNavigation> mainMenuManager;
    /// The calendar kit's view inside this popup.
    engine::Ref<engine::Object> calendarPopup;

    void start() override;
    void onEnable() override;

    void OnClick_Reward(int dayNumber, std::string rewardValue);
    void OnClick_Close();
};

/// The small popup a day-1 claim opens; its close button returns to the daily reward.
class RewardCollectorPopup : public engine::Component {
public:
    engine::Ref<MainMenuNavigation> mainMenuManager;
    /// Shows the amount collected.
    engine::Ref<engine::Text> collectedAmountText;

    /// Pays `value` into the player's cash (saved at once) and shows it.
    void CollectGold(int value);
    void OnClick_Close();
};
