#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

// A repositioning volume for vehicles: the screen blinks and the vehicle is put at a set spot
// (a ford that cannot be driven through, a new stage), optionally with a message.
class VehiclePositionChange : public engine::Component {
public:
    enum class NeedPopup { Yes = 0, No = 1 };
    enum class NeedRotate { Yes = 0, No = 1 };

    /// Where the vehicle is put.
    engine::Ref<engine::Object> newPostion;
    NeedPopup needPopup = NeedPopup::No;
    /// Yes: the vehicle is put at newPostion; No: it stays where it is.
    NeedRotate needRotate = NeedRotate::Yes;
    std::string TaskInfoText;
    engine::Event<> onTriggerEnterEvent;

    void onTriggerEnter(engine::Collider& other) override;
    /// Hides the info popup and the dimmer.
    void HidePopup();
};
