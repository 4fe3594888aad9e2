/*
 * Checks an image's fill amount and sizes its rectangle from its sprite.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Image::setFillAmount(float amount) {
    if (std::isnan(amount)) {
        world().log().error("Fill amount NaN refused for the image on \"" + object().path() + "\"");
        return;
    }
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::setNativeSize() {
    if (!m_sprite)
        return;
    RectTransform& r = rectTransform();
    // With both anchors together, the size delta alone sets the size: 200 x 100 pixels at 2 per
    // unit gives 100 x 50.
    r.setAnchorMax(r.anchorMin());
    r.setSizeDelta(Vec2(static_cast<float>(m_sprite->width), static_cast<float>(m_sprite->height)) /
                   m_sprite->pixelsPerUnit);
}

} // namespace engine
