#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

// The HUD's on-foot control set (also the drone's): the objects that the field world shows
// and hides one by one.
class ThirdPersonControl : public engine::Component {
public:
    /// The joystick (the farmer's, and the drone's first stick).
    engine::Ref<engine::Object> joystickToggle;
    /// The drone's second stick; the spawner shows it for the drone.
    engine::Ref<engine::Object> droneJoystickToggle;
    /// The action button (it raises E).
    engine::Ref<engine::Object> actionButton;
    /// The warning sign shown at the drone's height limit.
    engine::Ref<engine::Object> caution;
};
