#pragma once
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class Camera;
struct RenderTexture;

/// The player's minimap camera: an orthographic Camera on the same object (added when missing)
/// looking straight down from `height` above its player, drawing into its own RenderTexture.
/// The player is the object set as target, else the root of its own hierarchy (it rides under
/// the player's object). With rotateWithTarget the map turns so the player's heading is up.
class MinimapCamera : public Component {
public:
    Ref<Object> target;
    float height = 60.0f;     ///< above the target, units
    float viewRadius = 40.0f; ///< half the height of the map shown, units
    bool rotateWithTarget = true;
    /// The texture's name and size in pixels ("Minimap" unless set before the camera starts).
    std::string textureName = "Minimap";
    int textureSize = 256;
    /// The map is drawn on one frame in this many (see Camera::setRedrawInterval): it moves
    /// by about a pixel from one frame to the next, and is the frame's second view to draw.
    int redrawInterval = 2;

    const std::shared_ptr<RenderTexture>& texture() const { return m_texture; }
    Camera* camera() const;
    /// The object followed now.
    Object* followed() const;

    void awake() override;
    void lateUpdate() override;

private:
    std::shared_ptr<RenderTexture> m_texture;
};

} // namespace engine
