/*
 * Keeps a square occupancy grid of free, wall and unseen cells that several drones fill and query
 * together. World points become cell indices by scaling their offset from a reference point, and
 * the indices are checked against the grid before a cell is touched. The first registration
 * creates the grid around the registering drone and shares it with the drawer, so it has to come
 * before marks, which are otherwise dropped. A new wall also queues its cell for the drawer, and
 * the free and wall counts move with each change.
 */
#include "maze/data_collector.h"

#include <cstdio>

#include <fmt/format.h>

#include "maze/data_drawer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using engine::Vec3;

namespace {

// Truncation of a float that may be huge or NaN: converting those to an integer is undefined,
// so they become a value far outside every grid (and far from overflowing when offset).
constexpr std::int32_t kFarAway = -(1 << 30);

std::int32_t truncateToInt(float f) {
    // The range test is negated so that NaN, which fails both comparisons, is caught here too
    // instead of reaching the cast.
    if (!(f > -1.0e9f && f < 1.0e9f))
        return kFarAway;
    return static_cast<std::int32_t>(f);
}

} // namespace

// --- indx -------------------------------------------------------------------------------

dataCollector::indx::indx(Vec3 v) : x(truncateToInt(v.x)), z(truncateToInt(v.z)) {}

Vec3 dataCollector::indx::multiplyFloat(float f) const {
    return {static_cast<float>(x) * f, 0.0f, static_cast<float>(z) * f};
}

Vec3 dataCollector::indx::divideFloat(float i) const {
    const float r = 1.0f / i;
    return {r * static_cast<float>(x), 0.0f, r * static_cast<float>(z)};
}

std::string dataCollector::indx::ToString() const {
    return fmt::format("[x:{},z:{}]", x, z);
}

// --- Data -------------------------------------------------------------------------------

dataCollector::Data::Data(std::int32_t dataArraySize, float explorableDistance, Vec3 zero, indx zeroInData)
    : zeroPoint(zero), zeroPointInData(zeroInData), maxExplorableDistance(explorableDistance),
      arraySize(dataArraySize > 0 ? dataArraySize : 0),
      dataArray(static_cast<std::size_t>(arraySize) * static_cast<std::size_t>(arraySize), kUnseen) {}

// With 1000 cells over 500 units, an offset of 3.7 gives 7.4 and so 7, while -0.3 gives -0.6 and
// so 0.
std::int32_t dataCollector::Data::cellOf(float offset) const {
    // Division before multiplication, in single precision, as every index in the maze
    // tools was computed; changing the order moves cell borders by a rounding step.
    return truncateToInt(offset / maxExplorableDistance * static_cast<float>(arraySize));
}

dataCollector::indx dataCollector::Data::v3ToIndx(Vec3 v) const {
    const std::int32_t dx = cellOf(v.x - zeroPoint.x);
    const std::int32_t dz = cellOf(v.z - zeroPoint.z);
    // The far-away marker is passed on unshifted, so it stays negative and contains() rejects it
    // whatever the reference cell is.
    return {dx == kFarAway ? kFarAway : zeroPointInData.x + dx,
            dz == kFarAway ? kFarAway : zeroPointInData.z + dz};
}

Vec3 dataCollector::Data::indxToV3(indx i) const {
    // The fraction dropped by truncation does not come back: with cells 0.5 wide, a point 3.7 past
    // the reference went to index 507 of 500, which returns 3.5.
    const float c = maxExplorableDistance / static_cast<float>(arraySize);
    return {zeroPoint.x + c * static_cast<float>(i.x - zeroPointInData.x), zeroPoint.y,
            zeroPoint.z + c * static_cast<float>(i.z - zeroPointInData.z)};
}

void dataCollector::Data::reportOutside(Vec3 v, const char* what) const {
    if (m_reportedOutside)
        return;
    // Marks and lookups share this flag, so whichever strays first silences later reports of both
    // kinds.
    m_reportedOutside = true;
    const std::string text = fmt::format(
        "dataCollector: {} at ({}, {}, {}) lies outside the occupancy grid ({} cells around ({}, {}, {})); "
        "such positions are ignored and read as wall (reported once)",
        what, v.x, v.y, v.z, arraySize, zeroPoint.x, zeroPoint.y, zeroPoint.z);
    if (m_log != nullptr)
        m_log->error(text);
    else
        std::fprintf(stderr, "[error] %s\n", text.c_str());
}

bool dataCollector::Data::setValue(Vec3 v, std::uint8_t val) {
    const indx i = v3ToIndx(v);
    // Checked here as well as in setCell, so that the error names the caller's own point and not a
    // cell corner computed back from its index.
    if (!contains(i)) {
        reportOutside(v, "a mark");
        return false;
    }
    return setCell(i, val);
}

bool dataCollector::Data::setCell(indx i, std::uint8_t val) {
    if (!contains(i)) {
        reportOutside(indxToV3(i), "a mark");
        return false;
    }
    std::uint8_t& cell = dataArray[static_cast<std::size_t>(i.x) * static_cast<std::size_t>(arraySize) +
                                   static_cast<std::size_t>(i.z)];
    // Since a wall is final, it can be queued and counted only once, even if many marks hit the
    // same cell.
    if (cell == val || cell == kWall)
        return false;
    // A free cell that turns out to be wall moves from one count to the other; unseen cells belong
    // to neither, so they need no step here.
    if (cell == kFree)
        --m_freeCells;
    if (val == kWall) {
        dirtyValues.push_back(i);
        ++m_wallCells;
    } else if (val == kFree) {
        ++m_freeCells;
    }
    cell = val;
    return true;
}

std::uint8_t dataCollector::Data::getValue(std::int32_t x, std::int32_t z) const {
    if (!contains(indx{x, z})) {
        reportOutside(indxToV3(indx{x, z}), "a lookup");
        return kWall;
    }
    return dataArray[static_cast<std::size_t>(x) * static_cast<std::size_t>(arraySize) +
                     static_cast<std::size_t>(z)];
}

std::uint8_t dataCollector::Data::getValue(Vec3 v) const {
    const indx i = v3ToIndx(v);
    if (!contains(i)) {
        reportOutside(v, "a lookup");
        return kWall;
    }
    return dataArray[static_cast<std::size_t>(i.x) * static_cast<std::size_t>(arraySize) +
                     static_cast<std::size_t>(i.z)];
}

// Radii 4 and 5 both halve to 2 and scan the same 5 by 5 square. An unseen cell is only
// remembered, because a wall later in the scan outranks it.
int dataCollector::Data::areAllFree(Vec3 v, int radius) const {
    const int h = radius / 2;
    const indx c = v3ToIndx(v);
    bool unseen = false;
    // The square is aligned with the grid, so two opposite corners inside it prove that every cell
    // between them is inside.
    if (contains(indx{c.x - h, c.z - h}) && contains(indx{c.x + h, c.z + h})) {
        // The whole square lies in the grid: read the rows directly (the growth step spends
        // most of its time here).
        for (std::int32_t x = c.x - h; x <= c.x + h; ++x) {
            const std::uint8_t* row =
                dataArray.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(arraySize);
            for (std::int32_t z = c.z - h; z <= c.z + h; ++z) {
                const std::uint8_t value = row[z];
                if (value == kWall)
                    return 1;
                unseen = unseen || value == kUnseen;
            }
        }
        return unseen ? 2 : 0;
    }
    // With a non-negative radius, a square that sticks out has at least one cell that getValue
    // reads as wall, so this path ends in 1.
    for (std::int32_t x = c.x - h; x <= c.x + h; ++x)
        for (std::int32_t z = c.z - h; z <= c.z + h; ++z) {
            const std::uint8_t value = getValue(x, z);
            if (value == kWall)
                return 1;
            if (value == kUnseen)
                unseen = true;
        }
    return unseen ? 2 : 0;
}

// --- dataCollector ----------------------------------------------------------------------

int dataCollector::initialize(Vec3 dronePosition) {
    if (!initialized) {
        // The first drone's position becomes cell 500,500, which leaves about 250 world units of
        // grid on each side of it. Later drones join this grid and do not recentre it.
        data = std::make_shared<Data>(dataMaxSize, maxExplorableDistance, dronePosition,
                                      indx{dataMaxSize / 2, dataMaxSize / 2});
        data->setLog(&world().log());
        if (dataDrawer* drawer = dW.get())
            drawer->setData(data);
        initialized = true;
    }
    if (ticket < kMaxDrones)
        dronesPositions[static_cast<std::size_t>(ticket)] = data->v3ToIndx(dronePosition);
    else
        world().log().error(fmt::format("dataCollector: at most {} drones register; drone with ticket {} "
                                        "explores but is not tracked",
                                        kMaxDrones, ticket));
    // The ticket grows past the tracked range too: an eleventh drone gets 10, which updatePosition
    // and publishPlan then ignore.
    return ticket++;
}

void dataCollector::updatePosition(int droneTicket, Vec3 pos) {
    if (!initialized || droneTicket < 0 || droneTicket >= kMaxDrones)
        return;
    dronesPositions[static_cast<std::size_t>(droneTicket)] = data->v3ToIndx(pos);
}

void dataCollector::publishPlan(int droneTicket, const FlightPlan& plan) {
    if (droneTicket < 0 || droneTicket >= kMaxDrones)
        return;
    m_plans[static_cast<std::size_t>(droneTicket)] = plan;
    // Set after the copy, because the copy overwrites it with the caller's flag, which is false by
    // default.
    m_plans[static_cast<std::size_t>(droneTicket)].known = true;
}

void dataCollector::addDataToTheMatrix(Vec3 v, std::uint8_t b) {
    if (!initialized) {
        world().log().error("dataCollector: a mark before any drone registered is ignored");
        return;
    }
    data->setValue(v, b);
}

// True when both points fall in one cell: offsets 3.6 and 3.9 both scale to 7. Before the grid
// exists even equal points compare as different.
bool dataCollector::sameIndx(Vec3 v1, Vec3 v2) const {
    if (!initialized)
        return false;
    return data->v3ToIndx(v1) == data->v3ToIndx(v2);
}
