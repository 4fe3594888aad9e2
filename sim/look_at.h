#pragma once
// A camera that jumps between preset positions on each press of C and always faces its target.
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world.h"

class lookAt : public engine::Component {
public:
    void start() override;
    void update() override;

    /// The object faced.
    engine::Ref<engine::Object> target;
    /// Preset positions (world); empty means "where the camera stands at start".
    std::vector<engine::Vec3> positions;
    int indx = 0;
};
