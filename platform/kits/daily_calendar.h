#pragma once
// The daily-reward calendar kit: a row of day buttons, one claimable at a time, a wait between
// claims, and the current day kept across runs in the stored preferences ("DailyRewardCurrentDay",
// the next day to claim, from 1; "DailyRewardSavedTime", the moment of the last claim as
// reward_clock.h stores it). Both keys are written in one write before the claim listener runs.
// The wait is measured by the same clock rules as the timer buttons.
//
// The view is built under the calendar popup object the game hands in:
//   <view>/Day<n>          a button per day, n from 1; interactable only while claimable
//   <view>/Day<n>/Title    the day caption ("Day 3")
//   <view>/Day<n>/Value    the day's reward value text
//   <view>/Day<n>/State    "Claimed", "Claim", or the time until it can be claimed ("05:12:09")
// and refreshed once a second (real time) while it is shown.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/kits/reward_clock.h"

namespace engine {

class Object;

struct CalendarDay {
    /// The reward value as the day shows it and the listener receives it.
    std::string rewardValue = {};
};

struct CalendarSettings {
    std::vector<CalendarDay> days = {};
    /// Seconds between two claims.
    double waitSeconds = 24.0 * 3600.0;
};

/// The view's words; the game hands them in its current language.
struct CalendarTexts {
    /// "{0}" stands for the day number.
    std::string dayCaption = "Day {0}";
    std::string claimed = "Claimed";
    std::string claim = "Claim";
};

using CalendarClaimListener = std::function<void(int dayNumber, std::string rewardValue)>;

/// Reach it with world.service<DailyCalendar>().
class DailyCalendar : public Service {
public:
    using Service::Service;

    static constexpr const char* kCurrentDayKey = "DailyRewardCurrentDay";
    static constexpr const char* kSavedTimeKey = "DailyRewardSavedTime";

    void configure(CalendarSettings settings);
    const CalendarSettings& settings() const { return m_settings; }
    void setTexts(CalendarTexts texts);

    /// Loads the saved current day and saved time.
    void initialize();
    /// Builds one day button per entry of `days` under `view` (replacing any built before)
    /// and marks the claimable one.
    void loadCalendarPopup(Object& view, const std::vector<CalendarDay>& days);
    /// A day can be claimed now.
    bool isRewardAvailable();
    /// The one listener; a later one replaces it.
    void setClaimListener(CalendarClaimListener listener) { m_listener = std::move(listener); }

    /// The next day to claim, from 1.
    int currentDay() const { return m_currentDay; }
    /// Seconds until the current day can be claimed; 0 when it can.
    double secondsUntilClaimable();
    /// What the day button does: claims day `dayNumber` when it is the claimable one. The
    /// claim is written first; when that write fails nothing changes and no listener runs.
    bool claim(int dayNumber);
    /// Rewrites the view's texts now.
    void refreshView();

    void frameUpdate() override;

private:
    int dayCount() const;

    CalendarSettings m_settings;
    CalendarTexts m_texts;
    std::vector<CalendarDay> m_viewDays;
    CalendarClaimListener m_listener;
    Ref<Object> m_view;
    int m_currentDay = 1;
    std::optional<StoredMoment> m_savedTime;
    bool m_initialized = false;
    double m_lastRefresh = -1.0;
};

} // namespace engine
