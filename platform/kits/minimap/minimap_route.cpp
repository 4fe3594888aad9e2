/*
 * Keeps a navigation path between two objects and draws it through a LineRenderer. Nothing is
 * calculated until calculateAndShow sets the showing flag; from then on lateUpdate decides each
 * frame whether the stored path is still good enough. Changing either end only marks the path as
 * stale, and the next update does the work. recalculate snaps both ends to the mesh, searches for
 * a path, and either replaces the corners and the line together or clears both.
 */
#include "platform/kits/minimap/minimap_route.h"

#include "platform/core/world.h"
#include "platform/navigation/navigation_world.h"
#include "platform/visual/line_renderer.h"

namespace engine {

namespace {
// How far a route's end may be from the navigation mesh: near it first, then (a drone in the
// air, a marker on a roof) well above it.
constexpr float kNearMesh = 3.0f;
constexpr float kFarFromMesh = 60.0f;

bool onMesh(NavigationWorld& nav, Vec3 point, Vec3& out) {
    return nav.samplePosition(point, kNearMesh, out) || nav.samplePosition(point, kFarFromMesh, out);
}
} // namespace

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
    m_calculated = false;
    // Run at once, so corners() already holds the result when the call returns, provided both ends
    // are set and a path was found.
    lateUpdate();
}

void MinimapRoute::awake() {
    LineRenderer* line = getComponent<LineRenderer>();
    if (line == nullptr)
        line = &object().addComponent<LineRenderer>();
    line->setUseWorldSpace(true);
    line->setStartWidth(lineWidth);
    line->setEndWidth(lineWidth);
    line->setStartColor(lineColor);
    line->setEndColor(lineColor);
    line->setPositionCount(0);
}

void MinimapRoute::clear() {
    m_corners.clear();
    if (LineRenderer* line = getComponent<LineRenderer>(); line != nullptr && line->positionCount() != 0)
        line->setPositionCount(0);
}

void MinimapRoute::recalculate() {
    const Vec3 from = m_start->transform().position();
    const Vec3 to = m_destination->transform().position();
    // The positions are recorded before the search and even when it fails. An unreachable
    // destination is therefore not searched again every frame, but only once an end has moved far
    // enough.
    m_lastStart = from;
    m_lastDestination = to;
    m_calculated = true;
    ++m_calculations;
    NavigationWorld& nav = world().service<NavigationWorld>();
    Vec3 a{0.0f}, b{0.0f};
    std::vector<Vec3> corners;
    if (!onMesh(nav, from, a) || !onMesh(nav, to, b) || !nav.calculatePath(a, b, corners)) {
        clear();
        return;
    }
    m_corners = std::move(corners);
    if (LineRenderer* line = getComponent<LineRenderer>()) {
        // Only the copy given to the line is raised; m_corners keeps the path as the navigation
        // search returned it.
        std::vector<Vec3> raised = m_corners;
        for (Vec3& p : raised)
            p.y += lineHeight;
        line->setPositions(std::move(raised));
    }
}

void MinimapRoute::lateUpdate() {
    if (!m_showing)
        return;
    if (!m_start || !m_destination) {
        clear();
        // Forces a new search once both ends exist again, even if they stand where the last ones
        // stood.
        m_calculated = false;
        return;
    }
    const Vec3 from = m_start->transform().position();
    const Vec3 to = m_destination->transform().position();
    // Distance is measured from the last calculation, not the last frame, so slow movement adds
    // up: with redrawDistance 0.5 and steps of 0.2, the third step (0.6) triggers it.
    if (!m_calculated || glm::length(from - m_lastStart) >= redrawDistance ||
        glm::length(to - m_lastDestination) >= redrawDistance)
        recalculate();
}

} // namespace engine
