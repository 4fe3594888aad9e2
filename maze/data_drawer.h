#pragma once
// The map of the occupancy grid drawn as a scale model beside the maze: a frame, a brick
// per wall cell found and a pin per registered drone.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "maze/data_collector.h"
#include "platform/core/component.h"
#include "platform/core/template.h"

namespace engine {
class LineRenderer;
}

class dataDrawer : public engine::Component {
public:
    engine::Template wallObject;
    engine::Template dronePin;
    /// Side of the drawn map, world units; the whole grid maps onto it.
    float maxMapSize = 200.0f;
    std::int32_t nrOfBricks = 0;

    /// Called by the collector when the grid is made: keeps the grid and its dirty list.
    void setData(std::shared_ptr<dataCollector::Data> grid) {
        data = std::move(grid);
        dirtyList = data ? &data->getDirtyValuesList() : nullptr;
    }

    /// The map position of a cell: the drawer's position + cell / arraySize × maxMapSize.
    engine::Vec3 mapPositionOf(dataCollector::indx cell) const;
    engine::Object* pin(int ticket) const;

    void start() override;
    void update() override;

private:
    std::array<engine::Ref<engine::Object>, dataCollector::kMaxDrones> dronesPins{};
    std::shared_ptr<dataCollector::Data> data;
    std::deque<dataCollector::indx>* dirtyList = nullptr; // the grid's own list, owned by `data`
    float interval = 0.01f;
    float actualTime = 1.0f;
    engine::Ref<dataCollector> dC;
    engine::Ref<engine::LineRenderer> lr;
    engine::Ref<engine::Object> wallspinscontainer;
    engine::Ref<engine::Object> dronepinscontainer;
    bool m_reportedNoBrick = false;
};
