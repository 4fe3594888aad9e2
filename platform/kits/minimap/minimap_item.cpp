/*
 * Maintains the shared list of minimap items, which enter it when enabled and leave it when
 * disabled, and hands readers a fresh list of raw pointers to those still active.
 */
#include "platform/kits/minimap/minimap_item.h"

#include <algorithm>

#include "platform/core/world.h"

namespace engine {

void MinimapItem::onEnable() {
    world().service<MinimapItems>().add(*this);
}

void MinimapItem::onDisable() {
    world().service<MinimapItems>().remove(*this);
}

void MinimapItems::add(MinimapItem& item) {
    // A second registration is ignored, so an item is never listed twice.
    for (const Ref<MinimapItem>& r : m_items)
        if (r.get() == &item)
            return;
    m_items.emplace_back(&item);
}

void MinimapItems::remove(MinimapItem& item) {
    // References that have become empty are swept out in the same pass, so they do not pile up.
    std::erase_if(m_items, [&](const Ref<MinimapItem>& r) { return r.get() == &item || !r; });
}

std::vector<MinimapItem*> MinimapItems::items() const {
    std::vector<MinimapItem*> out;
    for (const Ref<MinimapItem>& r : m_items)
        if (MinimapItem* i = r.get(); i != nullptr && i->isActiveAndEnabled())
            out.push_back(i);
    return out;
}

} // namespace engine
