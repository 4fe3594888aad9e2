/*
 * Puts the version tag in front of custom event names and hands them to the analytics service,
 * while secondary events are dropped.
 */
#include "meta/analytics_reporter.h"

#include "platform/kits/analytics.h"

void AnalyticsReporter::awake() {
    engine::claimSingleton(instance, *this);
}

void AnalyticsReporter::AddCustomEvent(std::string EventName, std::map<std::string, std::string> params) {
    world().service<engine::AnalyticsService>().sendCustomEvent(std::string(versionTag) + EventName, params);
}

void AnalyticsReporter::AddSecondaryEvent(std::string /*EventName*/) {}
