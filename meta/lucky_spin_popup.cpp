/*
 * Holds a count of spins, spends them on a wheel and pays what the wheel lands on. ClickResult
 * takes a held spin, stores the new count and calls StartSpin; the wheel's end event leads to
 * OnSpinEnd, which pays and frees the buttons. Meanwhile RefreshButton follows the countdown,
 * called from update for as long as `initialized` is set, and grants a spin on expiry when none is
 * held. luckySpinCounter is a working copy, read from the record in onEnable and written back by
 * storeCounter.
 */
#include "meta/lucky_spin_popup.h"

#include <sstream>

#include "meta/main_menu_navigation.h"
#include "meta/reward_payments.h"
#include "meta/timed_reward.h"
#include "meta/word_ids.h"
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
std::string generalNumber(float value) {
    std::ostringstream s;
    s << value;
    return s.str();
}
} // namespace

// Locks or frees the close and spin buttons together, so the close button cannot be used during a
// spin.
void LuckySpinPopup::setButtons(bool ready) {
    if (engine::Button* b = closeButton.get())
        b->setInteractable(ready);
    if (engine::Button* b = uiSpinButton.get()) {
        b->setInteractable(ready);
        if (auto* image = b->object().getComponent<engine::Image>())
            image->setSprite(uiSpinButtonSprites[ready ? 1 : 0]);
    }
}

void LuckySpinPopup::onEnable() {
    // Each opening starts with free buttons, whatever state the last one left them in.
    setButtons(true);
    if (PlayerData* data = LiveRecord(world(), "LuckySpinPopup"))
        luckySpinCounter = data->luckySpinCounter;
    RefreshLuckySpinText();
}

void LuckySpinPopup::start() {
    InitializeCountdown(*this, buttonID);
}

void LuckySpinPopup::InitializationComplete(std::string remainingTime) {
    if (engine::Object* o = nextLuckySpinInfo.get())
        o->setActive(true);
    if (engine::Text* t = nextLuckySpinTime.get())
        t->setText(remainingTime);
    RefreshButton();
}

void LuckySpinPopup::RefreshButton() {
    engine::TimerButtons& kit = timers(world());
    const int id = static_cast<int>(buttonID);
    if (engine::Object* o = nextLuckySpinInfo.get())
        o->setActive(true);
    if (engine::Text* t = nextLuckySpinTime.get())
        t->setText(kit.remainingTimeText(id));
    RefreshLuckySpinText();
    if (!kit.isTimeExpired(id)) {
        // The countdown still runs, so update must keep calling this method; the expiry path below
        // clears the flag again.
        initialized = true;
        return;
    }
    // Grants a spin only when none is held: 0 becomes 1 and is saved, while 3 stays 3. A later
    // call finds 1 and adds nothing.
    if (luckySpinCounter <= 0) {
        luckySpinCounter += 1;
        storeCounter();
    }
    RefreshLuckySpinText();
    if (engine::Object* o = nextLuckySpinInfo.get())
        o->setActive(false);
    if (engine::Text* t = nextLuckySpinTime.get())
        t->setText("");
    if (engine::Button* b = uiSpinButton.get()) {
        b->setInteractable(true);
        if (auto* image = b->object().getComponent<engine::Image>())
            image->setNativeSize();
    }
    initialized = false;
}

void LuckySpinPopup::update() {
    if (!initialized)
        return;
    currentTime += time().deltaTime();
    if (currentTime > refreshTime) {
        currentTime = 0.0f;
        RefreshButton();
    }
}

void LuckySpinPopup::RefreshLuckySpinText() {
    const PlayerData* data = LiveRecord(world(), "LuckySpinPopup");
    // Two spins held with a maxSpin of 5 read "2 / 5"; without a record the limit shows as 0.
    if (engine::Text* t = luckySpinCounterText.get())
        t->setText(std::to_string(luckySpinCounter) + " / " +
                   std::to_string(data != nullptr ? data->maxSpin : 0));
}

void LuckySpinPopup::OnClick_SpinWheel() {
    PressCountdown(*this, buttonID);
}

void LuckySpinPopup::ClickResult(bool timeExpired) {
    if (TakeHeldReward(*this, buttonID, luckySpinCounter, timeExpired)) {
        // Stored before the wheel turns, so a spin once taken stays spent even if the game ends
        // before the wheel stops.
        storeCounter();
        StartSpin();
    }
    RefreshLuckySpinText();
}

void LuckySpinPopup::StartSpin() {
    setButtons(false);
    if (engine::Text* t = uiSpinButtonText.get())
        t->setText("Spinning");
    PickerWheel* wheel = pickerWheel.get();
    if (wheel == nullptr) {
        world().log().error("LuckySpinPopup on \"" + object().path() + "\" has no wheel");
        return;
    }
    engine::Ref<LuckySpinPopup> self(this);
    // Set before Spin, so the end of this spin finds its handler; each spin replaces the handler
    // of the one before. Through the Ref it does nothing once the popup is gone.
    wheel->onSpinEndEvent = [self](WheelPiece piece) {
        if (LuckySpinPopup* p = self.get())
            p->OnSpinEnd(std::move(piece));
    };
    wheel->Spin();
}

void LuckySpinPopup::OnSpinEnd(WheelPiece piece) {
    world().log().info("Index: " + std::to_string(piece.Index) + " Label: " + piece.Label + " Amount: " +
                       std::to_string(piece.Amount) + " Chance: " + generalNumber(piece.Chance) + "%");
    // A piece whose Amount is 0 pays nothing; the buttons and the label are restored either way.
    if (piece.Amount > 0)
        PayCash(world(), static_cast<float>(piece.Amount), mainMenuManager.get(), "LuckySpinPopup");
    setButtons(true);
    if (engine::Text* t = uiSpinButtonText.get())
        t->setText(Word(world(), WordIDs::SpinID));
}

void LuckySpinPopup::OnClick_WatchAdForLuckySpin() {
    // As the limit matters only while a spin is held, a count of 0 skips the lookup and passes
    // nullopt.
    const PlayerData* data = luckySpinCounter != 0 ? LiveRecord(world(), "LuckySpinPopup") : nullptr;
    if (RewardWatchedAd(world(), TimerButtonIDs::LuckySpinWheel, luckySpinCounter,
                        data != nullptr ? std::optional(data->maxSpin) : std::nullopt))
        storeCounter();
    RefreshLuckySpinText();
}

void LuckySpinPopup::OnClick_RemoveTime() {
    timers(world()).removeTime(static_cast<int>(TimerButtonIDs::LuckySpinWheel), 60, 0, 0);
}

void LuckySpinPopup::OnClick_Close() {
    if (MainMenuNavigation* nav = mainMenuManager.get())
        nav->OnClick_HandleBackMenu();
}

void LuckySpinPopup::onDisable() {
    // Closed mid-spin (the back key does not look at the close button): the spin ends here and
    // pays, rather than turning on behind a closed popup.
    if (PickerWheel* wheel = pickerWheel.get(); wheel != nullptr && wheel->IsSpinning())
        wheel->FinishSpin();
    storeCounter();
}

void LuckySpinPopup::storeCounter() {
    if (PlayerData* data = LiveRecord(world(), "LuckySpinPopup", true)) {
        data->luckySpinCounter = luckySpinCounter;
        SaveRecord(world());
    }
}
