#include "platform/ui/graphic.h"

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

} // namespace engine
