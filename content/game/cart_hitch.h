#pragma once
#include "platform/core/component.h"

// A grain cart waiting at the spawn for the level's vehicle: it hitches itself to the player's
// vehicle once there is one without a trailer of its own (a harvester that unloads into it).
class CartHitch : public engine::Component {
public:
    void update() override;
    bool Hitched() const { return hitched; }

private:
    bool hitched = false;
};
