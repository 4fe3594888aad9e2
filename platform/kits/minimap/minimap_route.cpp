#include "platform/kits/minimap/minimap_route.h"

#include "platform/core/world.h"

namespace engine {

void MinimapRoute::setStart(Object* start) {
    m_start = start != nullptr ? Ref<Object>(start) : Ref<Object>();
    m_calculated = false;
}

void MinimapRoute::setDestination(Object* destination) {
    m_destination = destination != nullptr ? Ref<Object>(destination) : Ref<Object>();
    m_calculated = false;
}

void MinimapRoute::calculateAndShow() {
    m_showing = true;
}

void MinimapRoute::awake() {}
void MinimapRoute::lateUpdate() {}
void MinimapRoute::recalculate() {}

void MinimapRoute::clear() {
    m_corners.clear();
}

} // namespace engine
