#pragma once
#include "platform/core/component.h"

// A destination marker (beside a minimap item): the minimap's route leads to it and the
// minimap keeps it highlighted.
class MinimapDestination : public engine::Component {
public:
    /// Becomes the route display's destination.
    void start() override;
    /// Each time it becomes active: DestinationPoint() 0.5 s later.
    void onEnable() override;

    void delayDestinationPoint(float delayTime);
    /// Shows the route display; takes it over when it has no destination; highlights the
    /// marker's minimap item.
    void DestinationPoint();
};
