/*
 * Copies the main camera's position into the renderer's material every frame. The renderer is
 * fetched once in start(), while the camera is looked up by tag again whenever its reference is
 * empty.
 */
#include "world/line_renderer_shader.h"

#include "platform/core/world.h"
#include "platform/visual/camera.h"
#include "platform/visual/material.h"
#include "platform/visual/renderer.h"

void LineRendererShader::start() {
    render = engine::Ref<engine::Renderer>(getComponent<engine::Renderer>());
    mainCamera = engine::Ref<engine::Object>(world().findWithTag(engine::Camera::kMainCameraTag));
}

void LineRendererShader::update() {
    if (!mainCamera)
        mainCamera = engine::Ref<engine::Object>(world().findWithTag(engine::Camera::kMainCameraTag));
    engine::Object* camera = mainCamera.get();
    engine::Renderer* renderer = render.get();
    if (camera == nullptr || renderer == nullptr)
        return;
    // The material is the shared one, so whatever else draws with it receives the same position.
    if (const std::shared_ptr<engine::Material>& material = renderer->sharedMaterial()) {
        const engine::Vec3 p = camera->transform().position();
        material->setVector("_PlayerPosition", engine::Vec4(p.x, p.y, p.z, 0.0f));
    }
}
