/*
 * Shows the occupancy grid as a flat map in the scene. Start finds the parent containers, outlines
 * the map square and creates a pin for every trackable drone; after that, update works in timed
 * steps, turning queued wall cells into bricks and moving the pins of registered drones. Taking a
 * cell removes it from the queue, so each queued wall is handled once.
 */
#include "maze/data_drawer.h"

#include "platform/core/world.h"
#include "platform/visual/line_renderer.h"

using engine::Vec3;

namespace {

engine::Quat lyingFlat() {
    return engine::quatAngleAxis(90.0f, engine::axis::right);
}

} // namespace

// On a 1000-cell grid, cell 500,250 lands half the map size along x and a quarter along z from the
// drawer's position. Until a grid is set, the collector's default size stands in.
Vec3 dataDrawer::mapPositionOf(dataCollector::indx cell) const {
    const float size =
        data ? static_cast<float>(data->getArraySize()) : static_cast<float>(dataCollector::dataMaxSize);
    return transform().position() + cell.divideFloat(size) * maxMapSize;
}

engine::Object* dataDrawer::pin(int ticket) const {
    if (ticket < 0 || ticket >= dataCollector::kMaxDrones)
        return nullptr;
    return dronesPins[static_cast<std::size_t>(ticket)].get();
}

void dataDrawer::start() {
    dC = getComponent<dataCollector>();
    auto container = [&](const char* name) {
        if (engine::Transform* t = transform().find(name))
            return engine::Ref<engine::Object>(&t->object());
        // A scene without the container still gets its map, parented to the drawer itself.
        world().log().error(std::string("dataDrawer: no child named \"") + name + "\" under \"" +
                            object().name() + "\"; the drawer's own object is used");
        return object().ref();
    };
    wallspinscontainer = container("wallspinscontainer");
    dronepinscontainer = container("dronepinscontainer");

    engine::LineRenderer& frame = object().addComponent<engine::LineRenderer>();
    frame.setUseWorldSpace(true);
    const Vec3 p0 = transform().position();
    const Vec3 p1 = p0 + maxMapSize * engine::axis::right;
    const Vec3 p2 = p1 + maxMapSize * engine::axis::forward;
    const Vec3 p3 = p2 - maxMapSize * engine::axis::right;
    // The fifth point comes back to the first, which closes the outline.
    const Vec3 p4 = p3 - maxMapSize * engine::axis::forward;
    frame.setPositions({p0, p1, p2, p3, p4});
    lr = &frame;

    if (dronePin.empty()) {
        world().log().error("dataDrawer: no drone pin template is set; drones are not shown on the map");
        return;
    }
    for (auto& p : dronesPins)
        p = dronePin.instantiate(world(), Vec3(0.0f), lyingFlat(), dronepinscontainer.get()).ref();
}

void dataDrawer::update() {
    actualTime -= time().deltaTime();
    if (actualTime >= 0.0f)
        return;
    // Adding the interval keeps the overshoot, so steps do not drift. After a frame longer than
    // the interval the timer can stay negative, and the next frame then runs another step.
    actualTime += interval;
    if (dirtyList != nullptr) {
        // The cap spreads the cost of creating bricks: 25 queued walls take three steps.
        for (int k = 0; k < 10 && !dirtyList->empty(); ++k) {
            const dataCollector::indx cell = dirtyList->front();
            dirtyList->pop_front();
            if (wallObject.empty()) {
                if (!m_reportedNoBrick)
                    world().log().error("dataDrawer: no wall brick template is set; walls are not drawn");
                m_reportedNoBrick = true;
                // The cell is already off the queue, so the queue still drains when there is no
                // template.
                continue;
            }
            wallObject.instantiate(world(), mapPositionOf(cell), lyingFlat(), wallspinscontainer.get());
            ++nrOfBricks;
        }
    }
    if (const dataCollector* collector = dC.get()) {
        // The ticket counter can exceed the arrays, so it is clamped before it bounds the loop.
        const int registered = std::min(collector->ticket, dataCollector::kMaxDrones);
        for (int t = 0; t < registered; ++t)
            if (engine::Object* p = pin(t))
                p->transform().setPosition(
                    mapPositionOf(collector->dronesPositions[static_cast<std::size_t>(t)]));
    }
}
