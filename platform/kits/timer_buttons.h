#pragma once
// The timer-button kit: countdowns that reward buttons wait on (a gift every hour, a free spin
// every three hours ...), each kept in the stored preferences under its name, so that they run
// on while the game is closed. Elapsed time is measured as reward_clock.h says: setting the
// wall clock neither shortens nor lengthens a countdown while the device has not restarted,
// a start that lies in the future (the clock was set back across a restart) restarts from now,
// and the time remaining never exceeds the countdown's length.
//
// Queries read no file: each timer's start is read once, when it is first initialised.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/service.h"
#include "platform/kits/reward_clock.h"

namespace engine {

struct TimerButtonSettings {
    /// The key in the stored preferences.
    std::string name = {};
    /// Seconds; positive.
    double lengthSeconds = 3600.0;
    /// A timer met for the first time starts out expired, so its first reward is there at once.
    bool expiredAtFirstUse = true;
};

/// Reach it with world.service<TimerButtons>(). Timers are named by an id of the game's own
/// (its TimerButtonIDs value). Callbacks run at once, on the caller's thread.
class TimerButtons : public Service {
public:
    using Service::Service;

    /// Declares timer `id`; an id declared again takes the new settings. A bad length or an
    /// empty name is an error in the log and declares nothing.
    bool configure(int id, TimerButtonSettings settings);

    /// Loads the timer's stored start (creating and storing it on first use), then calls
    /// `complete` with the remaining time as text. Nothing (an error in the log) for an
    /// undeclared id.
    void initialize(int id, const std::function<void(std::string remainingTime)>& complete);
    /// The remaining time as formatCountdown writes it; "00:00:00" once expired.
    std::string remainingTimeText(int id);
    /// Seconds left, from 0 to the timer's length.
    double remainingSeconds(int id);
    bool isTimeExpired(int id);
    /// A press of the timer's button: when its time has expired the countdown restarts from now
    /// and the new start is written first; then `result` hears whether it had expired. When
    /// that write fails nothing is called (and nothing changes): a reward is never paid on a
    /// restart that did not reach the disk.
    void press(int id, const std::function<void(bool timeExpired)>& result);
    /// Takes a span off the countdown (the start moves back by it). False when the write failed.
    bool removeTime(int id, int hours, int minutes, int seconds);

    /// The stored start of a timer initialised in this run, for checks.
    std::optional<StoredMoment> start(int id) const;

private:
    struct Timer {
        TimerButtonSettings settings;
        std::optional<StoredMoment> start;
    };
    Timer* find(int id, const char* what);
    /// Loads the start when it is not loaded yet; null for an undeclared id.
    Timer* ready(int id, const char* what);
    double elapsed(Timer& timer);
    bool store(Timer& timer, const StoredMoment& start);

    std::map<int, Timer> m_timers;
};

} // namespace engine
