#pragma once
#include "platform/core/component.h"

// Removes its object a set time after it starts (0: never).
class SelfDestruct : public engine::Component {
public:
    /// Seconds.
    float selfdestruct_in = 4.0f;

    void start() override;
    void DestroyNow();
};
