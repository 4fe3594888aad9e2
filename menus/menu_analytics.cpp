/*
 * Reports a level event in two forms; the number is appended without a separator, so "level_select
 * " with 3 gives "level_select 3" only because of its trailing space.
 */
#include "menus/menu_analytics.h"

#include <string>

#include "meta/analytics_reporter.h"

void ReportLevelEvent(std::string_view eventName, int levelNumber) {
    AnalyticsReporter* reporter = AnalyticsReporter::instance.get();
    if (reporter == nullptr)
        return;
    const std::string number = std::to_string(levelNumber);
    reporter->AddCustomEvent(std::string(eventName), {{"level_index", number}});
    reporter->AddSecondaryEvent(std::string(eventName) + number);
}
