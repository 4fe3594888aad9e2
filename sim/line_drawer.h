#pragma once
// Spokes from the drone for debugging: each caller takes a ticket (a vertex of one line
// strip) and moves that vertex every step. The vertex after each ticket stays at the origin
// of the drawer's frame, so the strip runs origin -> point -> origin -> point ...
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace engine {
class LineRenderer;
}

class lineDrawer : public engine::Component {
public:
    void awake() override;

    /// The next free vertex slot (initialPosition, +2, +4, ...). Unbounded: callers take at
    /// most (lengthOfLineRenderer - initialPosition) / 2 tickets.
    int getTicket();
    /// Sets vertex `slot` of the strip (drawer's own frame); nothing without a renderer or
    /// for a slot outside the strip.
    void drawPosition(int slot, engine::Vec3 point);

    /// The first vertex slot handed out.
    int initialPosition = 0;
    /// Vertices of the strip.
    int lengthOfLineRenderer = 20;

private:
    int ticket = 0;
    engine::Ref<engine::LineRenderer> lr;
};
