#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"

// A button that repeats its action every frame while it is held.
class ButtonPressHold : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler {
public:
    bool isPressed = false;
    engine::Event<> action;

    void onPointerDown(engine::PointerEventData& event) override;
    void onPointerUp(engine::PointerEventData& event) override;
    void update() override;
    /// Let go when the control goes away, so it does not repeat when it comes back.
    void onDisable() override;
};
