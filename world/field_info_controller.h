#pragma once
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class HudMenuManager;

// The trigger volume round a crop field: the farmer walking in sees the field's card (its
// owner and crop); the harvester driving in is slowed to 5, stopped and offered the cutter.
class FieldInfoController : public engine::Component {
public:
    static constexpr std::string_view kHarvesterTag = "Harvester";
    /// The harvester's speed in a field, km/h (the vehicle kit's unit).
    static constexpr float kFieldSpeed = 5.0f;

    std::string OwnerName;
    std::string fieldTypeName;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    HudMenuManager* Hud();
    engine::Ref<HudMenuManager> hudMenuManager;
};
