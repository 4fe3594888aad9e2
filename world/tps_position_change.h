#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

class HudMenuManager;

// A repositioning volume for the farmer: the screen blinks, the farmer is put at a set spot
// (optionally looking at something, with a message), a delayed event follows, and after three
// times that delay the farmer is put back.
class TPSPositionChange : public engine::Component {
public:
    enum class NeedPopup { Yes = 0, No = 1 };
    enum class NeedLookAt { Yes = 0, No = 1 };

    /// Where the farmer is put, and put back.
    engine::Ref<engine::Object> newPostion;
    engine::Ref<engine::Object> lastPostion;
    /// Hidden at the return.
    engine::Ref<engine::Object> particle;
    NeedPopup needPopup = NeedPopup::No;
    std::string TaskInfoText;
    NeedLookAt needLookAt = NeedLookAt::No;
    engine::Ref<engine::Object> lookAtTarget;
    engine::Event<> onTriggerEnterEvent;
    /// Seconds to delayEvent; the farmer is put back after three times as long.
    float delayEventTime = 1.0f;
    engine::Event<> delayEvent;

    void onTriggerEnter(engine::Collider& other) override;
    /// Hides the info popup.
    void HidePopup();
    void InvokeDelayEvent();
    /// The farmer back at lastPostion, the controls back.
    void resetPlayer();

private:
    HudMenuManager* Hud();
    engine::Ref<HudMenuManager> hudMenu;
};
