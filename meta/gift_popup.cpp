/*
 * Keeps a count of held gifts, fed by a countdown and by watched ads, and pays cash for a claimed
 * one. RefreshButton is the centre: while the countdown runs it sets `initialized`, which makes
 * update call it again at intervals; once the time is up it clears the flag and the polling stops.
 * giftCounter is a working copy, loaded from the record in onEnable and written back after changes
 * and in onDisable.
 */
#include "meta/gift_popup.h"

#include "meta/main_menu_navigation.h"
#include "meta/reward_payments.h"
#include "meta/timed_reward.h"
#include "platform/core/world.h"
#include "platform/kits/timer_buttons.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/player_data.h"

namespace {
engine::TimerButtons& timers(engine::World& world) {
    return world.service<engine::TimerButtons>();
}
} // namespace

void GiftPopup::onEnable() {
    if (PlayerData* data = LiveRecord(world(), "GiftPopup"))
        giftCounter = data->giftCounter;
    RefreshGiftText();
}

void GiftPopup::start() {
    InitializeCountdown(*this, buttonID);
}

void GiftPopup::InitializationComplete(std::string remainingTime) {
    if (engine::Text* t = nextGiftTime.get())
        t->setText("Next Gift in " + remainingTime);
    RefreshButton();
}

void GiftPopup::RefreshButton() {
    engine::TimerButtons& kit = timers(world());
    const int id = static_cast<int>(buttonID);
    if (engine::Text* t = nextGiftTime.get())
        t->setText("Next Gift in " + kit.remainingTimeText(id));
    RefreshGiftText();
    if (!kit.isTimeExpired(id)) {
        initialized = true;
        return;
    }
    // Expiry only fills an empty count: 0 becomes 1, while 2 stays 2. A repeated call after expiry
    // therefore finds 1 and adds nothing.
    if (giftCounter <= 0) {
        giftCounter += 1;
        storeCounter();
    }
    RefreshGiftText();
    if (engine::Text* t = nextGiftTime.get())
        t->setText("");
    if (engine::Button* b = giftButton.get()) {
        b->setInteractable(true);
        if (auto* image = b->object().getComponent<engine::Image>()) {
            // The sprite is set before setNativeSize, so the size follows the new image; an empty
            // list keeps the current sprite.
            if (!giftButtonSprite.empty())
                image->setSprite(giftButtonSprite[0]);
            image->setNativeSize();
        }
    }
    initialized = false;
}

void GiftPopup::update() {
    if (!initialized)
        return;
    currentTime += time().deltaTime();
    // With frames of 0.125 s the sum passes 0.3 on the third one (0.375), and the excess is
    // dropped.
    if (currentTime > refreshTime) {
        currentTime = 0.0f;
        RefreshButton();
    }
}

void GiftPopup::RefreshGiftText() {
    if (engine::Text* t = giftCounterText.get())
        t->setText("Gifts Remaining : " + std::to_string(giftCounter));
}

void GiftPopup::OnClick_ClaimGift() {
    PressCountdown(*this, buttonID);
}

void GiftPopup::ClickResult(bool timeExpired) {
    if (TakeHeldReward(*this, buttonID, giftCounter, timeExpired)) {
        // The record gets the new count before PayCash, so the save made with the payment covers
        // both.
        if (PlayerData* data = LiveRecord(world(), "GiftPopup"))
            data->giftCounter = giftCounter;
        PayCash(world(), static_cast<float>(kGiftCash), mainMenuManager.get(), "GiftPopup");
    }
    RefreshGiftText();
}

void GiftPopup::OnClick_WatchAdForGift() {
    // The limit is looked up only while a gift is held; with none held, or without a record,
    // nullopt is passed instead.
    const PlayerData* data = giftCounter != 0 ? LiveRecord(world(), "GiftPopup") : nullptr;
    if (RewardWatchedAd(world(), TimerButtonIDs::HourlyGift, giftCounter,
                        data != nullptr ? std::optional(data->maxGifts) : std::nullopt))
        storeCounter();
    RefreshGiftText();
}

void GiftPopup::OnClick_RemoveTime() {
    timers(world()).removeTime(static_cast<int>(TimerButtonIDs::HourlyGift), 60, 0, 0);
}

void GiftPopup::OnClick_Close() {
    if (MainMenuNavigation* nav = mainMenuManager.get())
        nav->OnClick_HandleBackMenu();
}

void GiftPopup::onDisable() {
    storeCounter();
}

void GiftPopup::storeCounter() {
    if (PlayerData* data = LiveRecord(world(), "GiftPopup", true)) {
        data->giftCounter = giftCounter;
        SaveRecord(world());
    }
}
