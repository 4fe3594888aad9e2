#pragma once
// What the popups of timed rewards (gifts, lucky spins, the share reward) do alike with their
// countdown: read it, press its button, and count the rewards they hold. A popup gets its answers
// through its InitializationComplete(std::string remainingTime) and ClickResult(bool timeExpired),
// and not at all once it is gone.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/kits/timer_buttons.h"
#include "state/enums.h"

/// Reads `id`'s countdown (started from now when there is none) for `popup`.
template <class Popup>
void InitializeCountdown(Popup& popup, TimerButtonIDs id) {
    engine::Ref<Popup> self(&popup);
    popup.world().template service<engine::TimerButtons>().initialize(
        static_cast<int>(id), [self](std::string remaining) {
            if (Popup* p = self.get())
                p->InitializationComplete(std::move(remaining));
        });
}

/// A press of `id`'s button for `popup`.
template <class Popup>
void PressCountdown(Popup& popup, TimerButtonIDs id) {
    engine::Ref<Popup> self(&popup);
    popup.world().template service<engine::TimerButtons>().press(static_cast<int>(id), [self](bool expired) {
        if (Popup* p = self.get())
            p->ClickResult(expired);
    });
}

/// Takes one of the `held` rewards for a press: any while more than one is held, the last only
/// when its time had run out, and then `id`'s countdown starts again. True when one was taken.
template <class Popup>
bool TakeHeldReward(Popup& popup, TimerButtonIDs id, std::int32_t& held, bool timeExpired) {
    if (held > 1) {
        held -= 1;
        return true;
    }
    if (held == 1 && timeExpired) {
        InitializeCountdown(popup, id);
        held -= 1;
        return true;
    }
    return false;
}

/// A watched advertisement: one more reward held (up to `most`, when known) while any is held;
/// with none held, an hour off `id`'s countdown instead. True when it went to `held`.
bool RewardWatchedAd(engine::World& world, TimerButtonIDs id, std::int32_t& held,
                     std::optional<std::int32_t> most);
