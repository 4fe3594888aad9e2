#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Camera;
}

// Keeps a camera's horizontal view the same on every screen shape: each frame its vertical
// field of view follows from horizontalFoV and the picture's height over width.
class CameraPosition : public engine::Component {
public:
    void awake() override;
    void update() override;

    /// The vertical field of view for a horizontal one on a picture of that height over width,
    /// degrees.
    static float VerticalFieldOfView(float horizontalFoV, float heightOverWidth);

private:
    float horizontalFoV = 60.0f;
    engine::Ref<engine::Camera> _camera;
};
