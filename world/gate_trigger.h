#pragma once
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

// A farm gate that opens for the player ("Open" on the door's animator) and closes 3 s after
// the player has gone through ("Close").
class GateTrigger : public engine::Component {
public:
    static constexpr std::string_view kPlayerTag = "Player";

    /// The object whose animator takes "Open" and "Close".
    engine::Ref<engine::Object> door;
    /// Set: the entrant's own GateTrigger is left as it is.
    bool isThisTruck = false;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void DoorCloseAnim();

private:
    void SetDoor(std::string_view trigger);
    bool entrantReported = false;
};
