#include "sim/line_drawer.h"

#include "platform/visual/line_renderer.h"

// Set up when the object is created rather than at its first frame: the flight controller
// takes its tickets in its own start, which may run first.
void lineDrawer::awake() {
    ticket = initialPosition;
    engine::LineRenderer* r = getComponent<engine::LineRenderer>();
    lr = engine::Ref<engine::LineRenderer>(r);
    if (r == nullptr)
        return;
    r->setUseWorldSpace(false);
    r->setPositionCount(lengthOfLineRenderer);
    for (int k = initialPosition; k < lengthOfLineRenderer; ++k)
        r->setPosition(k, engine::Vec3(0.0f));
}

int lineDrawer::getTicket() {
    const int t = ticket;
    ticket += 2;
    return t;
}

void lineDrawer::drawPosition(int slot, engine::Vec3 point) {
    engine::LineRenderer* r = lr.get();
    if (r == nullptr || slot < 0 || slot >= r->positionCount())
        return;
    r->setPosition(slot, point);
}
