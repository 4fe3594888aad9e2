/*
 * Turns a watched advertisement into either a shorter countdown or one more held reward, depending
 * on the current count.
 */
#include "meta/timed_reward.h"

#include <algorithm>

bool RewardWatchedAd(engine::World& world, TimerButtonIDs id, std::int32_t& held,
                     std::optional<std::int32_t> most) {
    if (held == 0) {
        world.service<engine::TimerButtons>().removeTime(static_cast<int>(id), 0, 60, 0);
        return false;
    }
    // At the limit the count stays put, yet the result is still true.
    held = most ? std::min(held + 1, *most) : held + 1;
    return true;
}
