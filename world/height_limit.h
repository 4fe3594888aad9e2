#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

// The drone's height warning: at maxHeight from `obj` the climb stick is taken away.
class HeightLimit : public engine::Component {
public:
    float maxHeight = 30.0f;
    /// Not used.
    float minHeight = 0.0f;
    /// The last distance measured.
    float dist = 0.0f;
    /// What the distance is measured from.
    engine::Ref<engine::Object> obj;

    void update() override;

private:
    bool missingReported = false;
};
