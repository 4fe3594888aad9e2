#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

// Hides an image of the controls when it starts.
class HideImage : public engine::Component {
public:
    engine::Ref<engine::Object> controlsImage;

    void start() override;
};
