#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

// Turning rotors: each frame every wing turns by the speeds about its own axes, whatever the
// frame's length.
class HelicopterWings : public engine::Component {
public:
    /// Degrees per frame.
    float xSpeed = 20.0f;
    float ySpeed = 20.0f;
    float zSpeed = 20.0f;
    std::vector<engine::Ref<engine::Object>> wings;

    void update() override;
};
