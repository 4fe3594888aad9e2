#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class LineRenderer;

/// The HUD's route display: once asked to calculate and show, it keeps a route over the
/// navigation mesh from its start (the player) to its destination, as the corners of the path,
/// drawn by a LineRenderer on its object (world space, raised a little above the ground, for
/// the minimap camera). The route is redrawn when the start (or the destination) has moved by
/// redrawDistance. Without a start or a destination, or while no path joins them, it shows
/// nothing; a destination whose object is removed empties.
class MinimapRoute : public Component {
public:
    /// Units the start or the destination must move before the route is calculated again.
    float redrawDistance = 0.5f;
    /// Height of the drawn line above the path, units.
    float lineHeight = 0.5f;
    /// Width and colour of the line, taken when the route first becomes active.
    float lineWidth = 1.5f;
    Color lineColor{0.2f, 0.8f, 1.0f, 1.0f};

    void setStart(Object* start);
    /// (Named so as not to hide Component::start.)
    Object* startPoint() const { return m_start.get(); }
    void setDestination(Object* destination);
    Object* destination() const { return m_destination.get(); }

    /// Starts calculating and showing the route (and keeps it up to date from now on).
    void calculateAndShow();
    bool showing() const { return m_showing; }
    /// The path's corners from the start to the destination; empty when nothing is shown.
    const std::vector<Vec3>& corners() const { return m_corners; }
    /// Times the route was calculated (for diagnostics).
    int calculations() const { return m_calculations; }

    void awake() override;
    void lateUpdate() override;

private:
    void recalculate();
    void clear();
    Ref<Object> m_start;
    Ref<Object> m_destination;
    bool m_showing = false;
    std::vector<Vec3> m_corners;
    Vec3 m_lastStart{0.0f};
    Vec3 m_lastDestination{0.0f};
    bool m_calculated = false;
    int m_calculations = 0;
};

} // namespace engine
