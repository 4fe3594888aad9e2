/*
 * Combines a graphic's colour with its tint, ties graphics to a RectTransform and limits group
 * alpha.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace engine {

Color Graphic::drawColor() const {
    return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a};
}

RectTransform& Graphic::rectTransform() const {
    return requireRect(object());
}

void Graphic::awake() {
    requireRect(object());
}

void CanvasGroup::setAlpha(float alpha) {
    // Tested first because std::clamp would let NaN through; the old alpha stays.
    if (std::isnan(alpha))
        return;
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

} // namespace engine
