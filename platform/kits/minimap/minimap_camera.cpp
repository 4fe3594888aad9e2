#include "platform/kits/minimap/minimap_camera.h"

#include "platform/core/world.h"
#include "platform/visual/camera.h"

namespace engine {

Camera* MinimapCamera::camera() const {
    return getComponent<Camera>();
}

Object* MinimapCamera::followed() const {
    if (Object* t = target.get())
        return t;
    return &transform().root().object();
}

void MinimapCamera::awake() {
    m_texture = std::make_shared<RenderTexture>(RenderTexture{textureName, textureSize, textureSize});
    Camera* cam = camera();
    if (cam == nullptr)
        cam = &object().addComponent<Camera>();
    cam->setOrthographic(true);
    cam->setTargetTexture(m_texture);
}

void MinimapCamera::lateUpdate() {}

} // namespace engine
