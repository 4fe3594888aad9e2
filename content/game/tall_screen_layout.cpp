/*
 * Keeps two placements for each registered rectangle and, in every late update, turns the height
 * of its own rectangle into a blend factor between them. Nothing is written while the factor stays
 * the same, so registering a rectangle has to make the stored factor out of date.
 */
#include "content/game/tall_screen_layout.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace content {

void TallScreenLayout::add(engine::RectTransform& rect, engine::Vec2 tallPosition, engine::Vec2 tallSize) {
    m_places.push_back({engine::Ref<engine::RectTransform>(rect), rect.anchoredPosition(), rect.sizeDelta(),
                        tallPosition, tallSize});
    // A real factor is never negative, so the next apply places the new entry even on an unchanged
    // canvas.
    m_applied = -1.0f;
}

void TallScreenLayout::addSize(engine::RectTransform& rect, engine::Vec2 tallSize) {
    add(rect, rect.anchoredPosition(), tallSize);
    m_places.back().moves = false;
}

void TallScreenLayout::add(engine::RectTransform& rect, engine::Vec2 tallPosition) {
    add(rect, tallPosition, rect.sizeDelta());
}

float TallScreenLayout::tallness() const {
    const auto* own = object().getComponent<engine::RectTransform>();
    if (own == nullptr)
        return 0.0f;
    // A height of 760 gives (760 - 640) / 240 = 0.5, halfway between the two placements.
    return std::clamp((own->rect().height - kWideHeight) / (kTallHeight - kWideHeight), 0.0f, 1.0f);
}

void TallScreenLayout::onEnable() {
    apply();
}

void TallScreenLayout::lateUpdate() {
    apply();
}

void TallScreenLayout::apply() {
    const float t = tallness();
    // Placed again only when the canvas's shape changes: moving a rectangle makes the
    // interface lay itself out again.
    if (t == m_applied)
        return;
    m_applied = t;
    for (const Place& p : m_places)
        if (engine::RectTransform* r = p.rect.get()) {
            if (p.moves)
                r->setAnchoredPosition(glm::mix(p.position, p.tallPosition, t));
            r->setSizeDelta(glm::mix(p.size, p.tallSize, t));
        }
}

} // namespace content
