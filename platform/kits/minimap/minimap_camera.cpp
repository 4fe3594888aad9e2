/*
 * Keeps an orthographic camera above a followed object, looking straight down, and renders it into
 * a square texture. Setup creates the texture, finds or adds the camera, and ends by running the
 * same placement step that later repeats in lateUpdate. The followed object is looked up again at
 * each placement, so an emptied target falls back to the root of this hierarchy.
 */
#include "platform/kits/minimap/minimap_camera.h"

#include <cmath>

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
    cam->setAspect(1.0f);
    cam->setClearFlags(CameraClearFlags::SolidColor);
    cam->setTargetTexture(m_texture);
    cam->setRedrawInterval(redrawInterval);
    lateUpdate();
}

void MinimapCamera::lateUpdate() {
    Camera* cam = camera();
    const Object* player = followed();
    if (cam == nullptr || player == nullptr)
        return;
    // Read at each update, so the zoom can change while running; zero, negative or non-finite
    // values leave the camera's last size in place.
    if (std::isfinite(viewRadius) && viewRadius > 0.0f && cam->orthographicSize() != viewRadius)
        cam->setOrthographicSize(viewRadius);
    // Straight down from above the player; the top of the picture is the player's heading (or north).
    const Transform& t = player->transform();
    // Dropping y keeps the heading level. A player facing straight up or down leaves almost no
    // length, and normalizing that would give NaN, so axis::forward takes over below 1e-4.
    Vec3 heading = rotateWithTarget ? Vec3{t.forward().x, 0.0f, t.forward().z} : axis::forward;
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : axis::forward;
    const Vec3 above = t.position() + axis::up * height;
    // The far plane has to reach past the player: with height 60 it becomes at least 120, which
    // covers 60 units below the player. A larger existing value is kept.
    if (cam->farClipPlane() < height * 2.0f)
        cam->setFarClipPlane(height * 2.0f);
    transform().setPositionAndRotation(above, quatLookRotation(-axis::up, heading));
}

} // namespace engine
