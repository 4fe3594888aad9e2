#pragma once
// The place of a level's work: the destination of the HUD's route and a highlighted item of the
// minimap, so the way there shows from the start.
#include "platform/core/component.h"

class WorkSite : public engine::Component {
public:
    /// Becomes the route's destination (unless the route has one) and is highlighted on the
    /// minimap; before any start of the frame, so the route the level starts has it.
    void onEnable() override;
};
