#include "platform/kits/minimap/minimap_item.h"

namespace engine {

void MinimapItem::onEnable() {}
void MinimapItem::onDisable() {}

} // namespace engine
