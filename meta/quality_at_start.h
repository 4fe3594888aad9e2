#pragma once
#include "platform/core/component.h"

/// Applies the record's saved graphics quality when the record loads. Placed on the progress
/// record controller's object, after the controller, so that it wakes right after the load.
class QualityAtStart : public engine::Component {
public:
    void awake() override;
};
