#pragma once
#include "platform/core/component.h"

// Whenever its object becomes active, calls its NavmeshPathDraw() 1 s later, which has no
// effect.
class PathDrawEnable : public engine::Component {
public:
    void onEnable() override;
    void NavmeshPathDraw();
};
