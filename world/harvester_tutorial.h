#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class VehicleButtons;
}

// The harvester's hint: while it shows, the harvester stands with its engine stopped and its
// driving buttons disabled, until the player switches the cutter on.
class HarvesterTutorial : public engine::Component {
public:
    engine::Ref<engine::VehicleButtons> vehicleButtons;

    void onEnable() override;
};
