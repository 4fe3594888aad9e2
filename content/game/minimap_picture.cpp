/*
 * Registers the minimap camera's texture as a sprite under the texture's own name when the
 * component awakes.
 */
#include "content/game/minimap_picture.h"

#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/ui/sprite.h"
#include "platform/visual/camera.h"

void MinimapPicture::awake() {
    const engine::MinimapCamera* camera = getComponent<engine::MinimapCamera>();
    // The camera must already have its texture; otherwise an error is logged.
    if (camera == nullptr || camera->texture() == nullptr) {
        world().log().error("MinimapPicture on \"" + object().path() + "\" has no minimap camera to show");
        return;
    }
    world().service<engine::Sprites>().addRenderTexture(camera->texture()->name, camera->texture());
}
