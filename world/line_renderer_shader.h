#pragma once
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Renderer;
}

// Feeds the main camera's position to the line's material ("_PlayerPosition"), whose shader
// fades the line near the viewer.
class LineRendererShader : public engine::Component {
public:
    static constexpr std::string_view description =
        "THIS SCRIPT GETS THE LINE RENDERER MATERIAL AND ADDS OUT MAIN CAMERA POSITION TO THE SHADER TO WORK "
        "PROPERLY";

    void start() override;
    /// The camera is sought again every frame while there is none (rigs come with the player).
    void update() override;

private:
    engine::Ref<engine::Object> mainCamera;
    engine::Ref<engine::Renderer> render;
};
