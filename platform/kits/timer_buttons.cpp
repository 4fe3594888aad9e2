/*
 * Runs countdown timers whose start moments are kept in the preferences under each timer's name. A
 * timer has to be declared with configure first; the other calls that act on it go through ready,
 * which loads the stored start on first use or creates one. Remaining time is not counted down
 * anywhere: it is worked out on demand from the start and the clock. Restarting or shortening a
 * timer therefore means storing a different start, which goes through store.
 */
#include "platform/kits/timer_buttons.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace engine {

bool TimerButtons::configure(int id, TimerButtonSettings settings) {
    // The negated comparison also refuses NaN, and isfinite refuses an infinite length.
    if (settings.name.empty() || !(settings.lengthSeconds > 0.0) || !std::isfinite(settings.lengthSeconds)) {
        world().log().error("Timer " + std::to_string(id) +
                            " not declared: it needs a name and a positive length");
        return false;
    }
    Timer& timer = m_timers[id];
    // The name is the preferences key, so a new name drops the cached start and ready loads the
    // one under the new key. With the same name the timer runs on under its new settings.
    if (timer.settings.name != settings.name)
        timer.start.reset();
    timer.settings = std::move(settings);
    return true;
}

TimerButtons::Timer* TimerButtons::find(int id, const char* what) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        world().log().error(std::string("Timer ") + std::to_string(id) + " is not declared; " + what +
                            " ignored");
        return nullptr;
    }
    return &it->second;
}

TimerButtons::Timer* TimerButtons::ready(int id, const char* what) {
    Timer* timer = find(id, what);
    // Stops here for an undeclared timer, already logged by find, and for one whose start is in
    // memory; preferences are read only before that.
    if (timer == nullptr || timer->start)
        return timer;
    Preferences& prefs = world().preferences();
    const std::string& key = timer->settings.name;
    if (prefs.hasKey(key)) {
        // An unreadable value leaves the start empty, so the code below treats the timer as used
        // for the first time.
        timer->start = StoredMoment::parse(prefs.getString(key));
        if (!timer->start)
            world().log().error("Timer \"" + key + "\": the stored start \"" + prefs.getString(key) +
                                "\" cannot be read; the timer starts again");
    }
    if (!timer->start) {
        StoredMoment first = StoredMoment::now(world().clock());
        // Moving the start back by the whole length makes the timer expired at once: with a length
        // of 3600 it starts an hour ago.
        if (timer->settings.expiredAtFirstUse)
            first = first.earlier(timer->settings.lengthSeconds);
        // Kept in memory even when the write fails, so that this run still works.
        store(*timer, first);
        timer->start = first;
    }
    return timer;
}

bool TimerButtons::store(Timer& timer, const StoredMoment& start) {
    // The start in memory changes only after the write succeeds, so a failed store leaves the
    // timer as it was.
    if (!world().preferences().setString(timer.settings.name, start.format()))
        return false;
    timer.start = start;
    return true;
}

double TimerButtons::elapsed(Timer& timer) {
    // Requires a start, so callers get the timer from ready first.
    double seconds = secondsSince(*timer.start, world().clock());
    if (seconds < 0.0) {
        // The start lies ahead of every clock that could measure it: begin again from now.
        world().log().info("Timer \"" + timer.settings.name +
                           "\" started in the future; it restarts from now");
        store(timer, StoredMoment::now(world().clock()));
        // Set even if the write above failed; otherwise the start would stay in the future and
        // each query would restart the timer again.
        timer.start = StoredMoment::now(world().clock());
        seconds = 0.0;
    }
    return seconds;
}

void TimerButtons::initialize(int id, const std::function<void(std::string)>& complete) {
    if (ready(id, "initialize") == nullptr)
        return;
    if (complete)
        complete(remainingTimeText(id));
}

double TimerButtons::remainingSeconds(int id) {
    Timer* timer = ready(id, "a query");
    if (timer == nullptr)
        return 0.0;
    // The clamp keeps the result between 0 and the full length, so a long-expired timer reports 0,
    // not a negative time.
    return std::clamp(timer->settings.lengthSeconds - elapsed(*timer), 0.0, timer->settings.lengthSeconds);
}

std::string TimerButtons::remainingTimeText(int id) {
    return formatCountdown(remainingSeconds(id));
}

bool TimerButtons::isTimeExpired(int id) {
    Timer* timer = ready(id, "a query");
    // An undeclared timer counts as not expired, although remainingSeconds gives 0 for it.
    return timer != nullptr && elapsed(*timer) >= timer->settings.lengthSeconds;
}

void TimerButtons::press(int id, const std::function<void(bool)>& result) {
    Timer* timer = ready(id, "a press");
    if (timer == nullptr)
        return;
    const bool expired = elapsed(*timer) >= timer->settings.lengthSeconds;
    // The new start is stored before the callback hears true, so a reward is not granted on a
    // restart that was not saved. On failure the callback does not run and the timer stays
    // expired. A press before expiry writes nothing and reports false.
    if (expired && !store(*timer, StoredMoment::now(world().clock()))) {
        world().log().error("Timer \"" + timer->settings.name +
                            "\": the restart could not be stored; the press is not counted");
        return;
    }
    if (result)
        result(expired);
}

bool TimerButtons::removeTime(int id, int hours, int minutes, int seconds) {
    Timer* timer = ready(id, "removing time");
    if (timer == nullptr)
        return false;
    // Summed as double, so large hour counts do not overflow int; 1 h 30 min 15 s gives 5415.
    const double span = hours * 3600.0 + minutes * 60.0 + seconds;
    // An earlier start means more time has elapsed, which shortens what remains by the same span.
    return store(*timer, timer->start->earlier(span));
}

std::optional<StoredMoment> TimerButtons::start(int id) const {
    auto it = m_timers.find(id);
    // Does not load from the preferences: a declared timer gives an empty result until one of the
    // other calls has made it ready.
    return it == m_timers.end() ? std::nullopt : it->second.start;
}

} // namespace engine
