/*
 * Looks up the level's bounds, giving nothing when the MapBounds found is missing or disabled.
 */
#include "platform/kits/common/map_bounds.h"

#include "platform/core/world.h"

namespace engine {

std::optional<Bounds> MapBounds::find(World& world) {
    if (const MapBounds* m = world.findObjectOfType<MapBounds>(); m != nullptr && m->enabled())
        return m->bounds;
    return std::nullopt;
}

} // namespace engine
