#pragma once
#include "platform/core/component.h"

// On the farmer: a count of actions that scene events lower.
class FootActionCounter : public engine::Component {
public:
    int actionTry = 0;

    /// Lowers actionTry by 1 (nothing else).
    void DeductActionTry() { actionTry -= 1; }
};
