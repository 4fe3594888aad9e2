/*
 * Turns each day claimed in the calendar kit into cash. The listener set in start leads to
 * OnClick_Reward, which sends day 1 through the collector popup and pays days 2 to 7 itself. Both
 * ways end in PayCash, and both popups close through the navigator.
 */
#include "meta/daily_reward_popup.h"

#include <charconv>

#include "meta/main_menu_navigation.h"
#include "meta/reward_payments.h"
#include "meta/word_ids.h"
#include "platform/core/world.h"
#include "platform/kits/daily_calendar.h"
#include "platform/ui/text.h"

// The listener holds a Ref instead of a bare pointer, so a claim that arrives after this popup is
// gone finds null and does nothing.
void DailyRewardPopup::start() {
    engine::Ref<DailyRewardPopup> self(this);
    world().service<engine::DailyCalendar>().setClaimListener([self](int day, std::string value) {
        if (DailyRewardPopup* popup = self.get())
            popup->OnClick_Reward(day, std::move(value));
    });
}

// The words are looked up again at every enabling, so a reopened popup follows the language in
// force.
void DailyRewardPopup::onEnable() {
    engine::DailyCalendar& calendar = world().service<engine::DailyCalendar>();
    calendar.setTexts({.dayCaption = Word(world(), WordIDs::DayID) + " {0}",
                       .claimed = Word(world(), WordIDs::ClaimedID),
                       .claim = Word(world(), WordIDs::ClaimID)});
}

void DailyRewardPopup::OnClick_Reward(int dayNumber, std::string rewardValue) {
    engine::Log& log = world().log();
    log.info("Click " + std::to_string(dayNumber) + " " + rewardValue);
    log.info("Your reward is " + rewardValue + " on Day " + std::to_string(dayNumber));
    log.info(std::to_string(dayNumber));
    MainMenuNavigation* nav = mainMenuManager.get();
    // Day 1 does not use rewardValue: the collector pays kDayOneAmount and sets its text before
    // the popup is shown.
    if (dayNumber == 1) {
        log.info("Day 1 Reward is collected");
        if (nav != nullptr) {
            if (RewardCollectorPopup* collector = nav->rewardCollectorPopup.get())
                collector->CollectGold(kDayOneAmount);
            nav->ShowPopup(PopupNames::REWARD_COLLECTOR);
        }
    } else if (dayNumber >= 2 && dayNumber <= 7) {
        log.info("Day " + std::to_string(dayNumber) + " Reward is collected");
        int amount = 0;
        // The whole text must be a positive number: "500" pays 500, while "500 x" stops at the
        // space. That text, "+5", an empty text and a number too large for int all end in the
        // error below.
        const auto [end, ec] =
            std::from_chars(rewardValue.data(), rewardValue.data() + rewardValue.size(), amount);
        if (ec == std::errc() && end == rewardValue.data() + rewardValue.size() && amount > 0)
            PayCash(world(), static_cast<float>(amount), nav, "DailyRewardPopup");
        else
            log.error("DailyRewardPopup: the reward \"" + rewardValue + "\" of day " +
                      std::to_string(dayNumber) + " is not an amount of cash; nothing is paid");
    }
}

void DailyRewardPopup::OnClick_Close() {
    if (MainMenuNavigation* nav = mainMenuManager.get())
        nav->OnClick_HandleBackMenu();
}

void RewardCollectorPopup::CollectGold(int value) {
    PayCash(world(), static_cast<float>(value), mainMenuManager.get(), "RewardCollectorPopup");
    if (engine::Text* t = collectedAmountText.get())
        t->setText("+" + std::to_string(value));
}

void RewardCollectorPopup::OnClick_Close() {
    if (MainMenuNavigation* nav = mainMenuManager.get())
        nav->CloseAndOpenPreviousPopup();
}
