/*
 * Tracks the next day to claim and the moment of the last claim, and allows a claim once the wait
 * between them has passed. The state is loaded from the preferences on first need by
 * secondsUntilClaimable() or loadCalendarPopup(). A claim is stored first, then taken into memory
 * and shown, and only then reported to the listener. The view holds no state of its own:
 * refreshView() rewrites it from the current day and the remaining wait.
 */
#include "platform/kits/daily_calendar.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

namespace {
// Fills in the first "{0}" only: "Day {0}" with 3 gives "Day 3". A caption without the mark comes
// back unchanged.
std::string replaceDay(std::string caption, int day) {
    const auto at = caption.find("{0}");
    if (at != std::string::npos)
        caption.replace(at, 3, std::to_string(day));
    return caption;
}
} // namespace

void DailyCalendar::configure(CalendarSettings settings) {
    m_settings = std::move(settings);
}

void DailyCalendar::setTexts(CalendarTexts texts) {
    m_texts = std::move(texts);
    refreshView();
}

int DailyCalendar::dayCount() const {
    // The days of the loaded popup take precedence over the configured ones. The result is at
    // least 1, so day 1 is valid even before any days are set.
    const auto n = m_viewDays.empty() ? m_settings.days.size() : m_viewDays.size();
    return std::max(1, static_cast<int>(n));
}

void DailyCalendar::initialize() {
    Preferences& prefs = world().preferences();
    m_currentDay = 1;
    m_savedTime.reset();
    if (prefs.hasKey(kCurrentDayKey)) {
        const std::int64_t day = prefs.getInt(kCurrentDayKey, 1);
        // The range is judged by the days known at this moment, so configure() belongs before the
        // first load: with no days set, dayCount() is 1 and a stored day 5 would be refused.
        if (day >= 1 && day <= dayCount())
            m_currentDay = static_cast<int>(day);
        else
            world().log().error("Daily calendar: the stored day " + std::to_string(day) +
                                " is outside the calendar; starting at day 1");
    }
    if (prefs.hasKey(kSavedTimeKey)) {
        m_savedTime = StoredMoment::parse(prefs.getString(kSavedTimeKey));
        if (!m_savedTime)
            world().log().error("Daily calendar: the stored time \"" + prefs.getString(kSavedTimeKey) +
                                "\" cannot be read; the current day can be claimed");
    }
    m_initialized = true;
}

double DailyCalendar::secondsUntilClaimable() {
    if (!m_initialized)
        initialize();
    // No saved time means no claim to wait for, so the current day is open at once.
    if (!m_savedTime)
        return 0.0;
    double since = secondsSince(*m_savedTime, world().clock());
    if (since < 0.0) {
        // Claimed "in the future": the wait starts again from now.
        StoredMoment now = StoredMoment::now(world().clock());
        // Stored as well as kept in memory, so that a restart goes on with the same wait.
        world().preferences().setString(kSavedTimeKey, now.format());
        m_savedTime = now;
        since = 0.0;
    }
    // With a wait of 86400 seconds, a claim 3600 seconds ago leaves 82800; one 90000 seconds ago
    // gives -3600, which is raised to 0.
    return std::clamp(m_settings.waitSeconds - since, 0.0, m_settings.waitSeconds);
}

bool DailyCalendar::isRewardAvailable() {
    return secondsUntilClaimable() <= 0.0;
}

bool DailyCalendar::claim(int dayNumber) {
    if (dayNumber != m_currentDay || !isRewardAvailable())
        return false;
    // The calendar starts over after its last day: with seven days, claiming day 3 leads to day 4
    // and claiming day 7 leads to day 1.
    const int next = m_currentDay >= dayCount() ? 1 : m_currentDay + 1;
    const StoredMoment now = StoredMoment::now(world().clock());
    Preferences::Batch batch;
    batch.setInt(kCurrentDayKey, next).setString(kSavedTimeKey, now.format());
    // Must succeed before the listener hears of the claim: a reward paid without a stored claim
    // could be claimed again after a restart.
    if (!world().preferences().write(batch)) {
        world().log().error("Daily calendar: the claim of day " + std::to_string(dayNumber) +
                            " could not be stored; nothing is paid");
        return false;
    }
    m_currentDay = next;
    m_savedTime = now;
    refreshView();
    // Uses dayNumber because m_currentDay has already moved on. Day 3 is entry 2, taken from the
    // popup's days if it is there, else from the configured ones, else the value is empty.
    const std::size_t index = static_cast<std::size_t>(dayNumber - 1);
    const std::string value = index < m_viewDays.size()        ? m_viewDays[index].rewardValue
                              : index < m_settings.days.size() ? m_settings.days[index].rewardValue
                                                               : std::string();
    // Runs last, so a listener that asks for the current day or the wait sees the state after the
    // claim.
    if (m_listener)
        m_listener(dayNumber, value);
    return true;
}

void DailyCalendar::loadCalendarPopup(Object& view, const std::vector<CalendarDay>& days) {
    if (!m_initialized)
        initialize();
    // Matches by name prefix, so any other direct child whose name starts with "Day" is removed
    // too.
    for (Transform* child : view.transform().children())
        if (child->object().name().rfind("Day", 0) == 0)
            world().destroy(child->object());
    m_viewDays = days;
    // A shorter list can leave the current day past its end. Only memory changes here; the stored
    // day stays until the next claim.
    if (m_currentDay > dayCount())
        m_currentDay = 1;
    m_view = Ref<Object>(view);
    const int n = static_cast<int>(days.size());
    const float width = 120.0f;
    const float gap = 12.0f;
    for (int i = 0; i < n; ++i) {
        // Centres the row on the view: with three days and a step of 132 units, the buttons stand
        // at -132, 0 and 132.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * (width + gap);
        Object& day = createUiObject(view, "Day" + std::to_string(i + 1),
                                     RectSpec{.anchoredPosition = {x, 0}, .sizeDelta = {width, 150}});
        day.addComponent<Image>().setColor({0.98f, 0.76f, 0.22f, 1.0f});
        Button& button = day.addComponent<Button>();
        const int number = i + 1;
        button.onClick.add([this, number] { claim(number); });
        auto addLabel = [&](const char* name, float y, int size) {
            Object& o =
                createUiObject(day, name, RectSpec{.anchoredPosition = {0, y}, .sizeDelta = {width, 40}});
            Text& t = o.addComponent<Text>();
            t.setFontSize(size);
            t.setAlignment(TextAnchor::MiddleCenter);
            t.setColor({0.1f, 0.1f, 0.1f, 1.0f});
            t.setRaycastTarget(false);
        };
        addLabel("Title", 45, 22);
        addLabel("Value", 0, 26);
        addLabel("State", -45, 18);
    }
    refreshView();
}

void DailyCalendar::refreshView() {
    Object* view = m_view.get();
    if (view == nullptr)
        return;
    // Read once, so the state text and the button of a day cannot disagree about whether the wait
    // is over.
    const double wait = secondsUntilClaimable();
    for (int i = 0; i < static_cast<int>(m_viewDays.size()); ++i) {
        Object* day = view->findChild("Day" + std::to_string(i + 1));
        if (day == nullptr || day->pendingRemoval())
            continue;
        const int number = i + 1;
        auto set = [&](const char* name, const std::string& text) {
            if (Object* o = day->findChild(name))
                if (Text* t = o->getComponent<Text>())
                    t->setText(text);
        };
        set("Title", replaceDay(m_texts.dayCaption, number));
        set("Value", m_viewDays[static_cast<std::size_t>(i)].rewardValue);
        // With day 3 current, days 1 and 2 read as claimed, day 3 shows the claim word or the
        // countdown, and later days stay blank.
        std::string state;
        if (number < m_currentDay)
            state = m_texts.claimed;
        else if (number == m_currentDay)
            state = wait <= 0.0 ? m_texts.claim : formatCountdown(wait);
        set("State", state);
        if (Button* b = day->getComponent<Button>())
            b->setInteractable(number == m_currentDay && wait <= 0.0);
    }
}

void DailyCalendar::frameUpdate() {
    Object* view = m_view.get();
    if (view == nullptr || !view->activeInHierarchy())
        return;
    const double now = world().time().unscaledTime();
    // The negative start value lets the first refresh through. Unscaled time keeps the countdown
    // running while game time is slowed or stopped.
    if (m_lastRefresh >= 0.0 && now - m_lastRefresh < 1.0)
        return;
    m_lastRefresh = now;
    refreshView();
}

} // namespace engine
