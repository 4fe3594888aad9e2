#include "platform/kits/minimap/minimap_renderer.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"

namespace engine {

void MinimapRenderer::setCamera(MinimapCamera* camera) {
    m_camera = Ref<MinimapCamera>(camera);
}

void MinimapRenderer::addHighlightedItem(MinimapItem& item) {
    if (!isHighlighted(item))
        m_highlighted.emplace_back(&item);
}

void MinimapRenderer::removeHighlightedItem(MinimapItem& item) {
    std::erase_if(m_highlighted, [&](const Ref<MinimapItem>& r) { return r.get() == &item; });
}

std::vector<MinimapItem*> MinimapRenderer::highlightedItems() const {
    std::vector<MinimapItem*> out;
    for (const Ref<MinimapItem>& r : m_highlighted)
        if (MinimapItem* i = r.get())
            out.push_back(i);
    return out;
}

bool MinimapRenderer::isHighlighted(const MinimapItem& item) const {
    return std::any_of(m_highlighted.begin(), m_highlighted.end(),
                       [&](const Ref<MinimapItem>& r) { return r.get() == &item; });
}

bool MinimapRenderer::iconPosition(const MinimapItem&, Vec2&) const {
    return false;
}

void MinimapRenderer::awake() {}
void MinimapRenderer::lateUpdate() {}

} // namespace engine
