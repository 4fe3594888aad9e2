#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/operations.h"
#include "platform/core/ref.h"

namespace engine {
class Button;
class Text;
} // namespace engine

/// A watch-ad button: it shows the rewarded ad first, and the ad, once watched, pays through
/// the popup operation this button names (grantOperation on grantTarget), for that show only.
/// While no ad is loaded the button is disabled and says "No video available"; it comes back
/// after the next load.
class RewardedAdButton : public engine::Component {
public:
    static constexpr const char* kNoVideo = "No video available";

    engine::Ref<engine::Component> grantTarget;
    /// "Type.Operation", as content wires buttons.
    std::string grantOperation;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> caption;
    /// The caption while an ad is ready.
    std::string readyCaption = "Watch Ad";

    void update() override;
    void OnClick_WatchAd();

private:
    void show(bool ready);
    int m_shown = -1; // -1 not shown yet, 0 unavailable, 1 ready
};
