/*
 * Deactivates the referenced image once at start, ignoring an empty reference.
 */
#include "world/hide_image.h"

#include "platform/core/object.h"

void HideImage::start() {
    if (engine::Object* image = controlsImage.get())
        image->setActive(false);
}
