#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/core/world.h"

// The game's one gateway to the analytics service: custom events with a few text
// parameters, each name sent with the version tag in front. The first reporter becomes
// `instance` and stays across scene loads; a later one removes itself.
class AnalyticsReporter : public engine::Component {
public:
    static inline engine::Ref<AnalyticsReporter> instance;
    /// Put in front of every event name; its blank is part of the name the service receives.
    static constexpr std::string_view versionTag = "v2.2 ";

    void awake() override;

    /// Sends "v2.2 " + EventName with `params`. The service's answer is not examined.
    void AddCustomEvent(std::string EventName, std::map<std::string, std::string> params);
    /// Takes the combined name ("level_start " followed by the level number) and does nothing:
    /// there is no second service to forward it to.
    void AddSecondaryEvent(std::string EventName);
};
