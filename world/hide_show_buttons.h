#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

// The Tab key hides and shows a set of buttons in turn, hiding them at the first press.
class HideShowButtons : public engine::Component {
public:
    engine::Ref<engine::Object> buttons;

    void update() override;

private:
    bool areVisible = false;
};
