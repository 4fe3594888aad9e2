#pragma once
// The occupancy grid shared by every exploring drone of a scene, and its owner component.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Log;
}

class dataDrawer;

class dataCollector : public engine::Component {
public:
    /// A grid cell: column `x` along world x, row `z` along world z.
    struct indx {
        std::int32_t x = 0;
        std::int32_t z = 0;

        indx() = default;
        indx(std::int32_t x_, std::int32_t z_) : x(x_), z(z_) {}
        /// x and z each truncated toward zero; y is ignored. Components beyond the 32-bit
        /// range (or NaN) become a far-away index that no grid contains.
        explicit indx(engine::Vec3 v);

        indx add(indx i) const { return {x + i.x, z + i.z}; }
        indx subtract(indx i) const { return {x - i.x, z - i.z}; }
        /// (x·f, 0, z·f).
        engine::Vec3 multiplyFloat(float f) const;
        /// ((1/i)·x, 0, (1/i)·z): the reciprocal is taken first, as the drawer's scaling expects.
        engine::Vec3 divideFloat(float i) const;
        /// "[x:500,z:500]".
        std::string ToString() const;
        static bool Equals(indx i1, indx i2) { return i1.x == i2.x && i1.z == i2.z; }
        friend bool operator==(const indx&, const indx&) = default;
    };

    /// Cell values.
    static constexpr std::uint8_t kFree = 0;
    static constexpr std::uint8_t kWall = 1;
    static constexpr std::uint8_t kUnseen = 2;

    /// The grid: `arraySize` × `arraySize` bytes over the ground plane, each free, wall or not
    /// yet seen, plus the list of wall cells the drawer has not taken yet.
    class Data {
    public:
        Data(std::int32_t dataArraySize, float explorableDistance, engine::Vec3 zero, indx zeroInData);

        /// Truncation toward zero makes the reference column and row one world unit wide
        /// (offsets in (-0.5, 0.5)); every other cell is L / s wide.
        indx v3ToIndx(engine::Vec3 v) const;
        /// The corner of the cell nearest the reference cell's corner, at the reference height.
        engine::Vec3 indxToV3(indx i) const;
        /// Whether the cell changed. A wall never changes again; a new wall joins the dirty
        /// list. A point outside the grid changes nothing (error in the log, once).
        bool setValue(engine::Vec3 v, std::uint8_t val);
        /// setValue for a cell already found.
        bool setCell(indx i, std::uint8_t val);
        /// Cells outside the grid read as wall, so that nothing grows or walks out of it.
        std::uint8_t getValue(std::int32_t x, std::int32_t z) const;
        std::uint8_t getValue(engine::Vec3 v) const;
        /// 1 at the first wall of the (2·(radius/2)+1)² square around v's cell (columns then
        /// rows, ascending), else 2 if a cell is unseen, else 0.
        int areAllFree(engine::Vec3 v, int radius) const;
        std::int32_t getArraySize() const { return arraySize; }
        /// The dirty list itself: the drawer takes cells from its front.
        std::deque<indx>& getDirtyValuesList() { return dirtyValues; }

        bool contains(indx i) const { return i.x >= 0 && i.x < arraySize && i.z >= 0 && i.z < arraySize; }
        bool contains(engine::Vec3 v) const { return contains(v3ToIndx(v)); }
        engine::Vec3 getZeroPoint() const { return zeroPoint; }
        indx getZeroPointInData() const { return zeroPointInData; }
        float getMaxExplorableDistance() const { return maxExplorableDistance; }
        /// Cells known free and known wall (kept by setValue, so no scan is needed).
        std::int64_t freeCells() const { return m_freeCells; }
        std::int64_t wallCells() const { return m_wallCells; }
        /// Where out-of-grid errors go; null writes them to the standard error stream.
        void setLog(engine::Log* log) { m_log = log; }

    private:
        std::int32_t cellOf(float offset) const;
        void reportOutside(engine::Vec3 v, const char* what) const;

        engine::Vec3 zeroPoint;
        indx zeroPointInData;
        float maxExplorableDistance;
        std::int32_t arraySize;
        std::vector<std::uint8_t> dataArray; // [x * arraySize + z]
        std::deque<indx> dirtyValues;
        std::int64_t m_freeCells = 0;
        std::int64_t m_wallCells = 0;
        engine::Log* m_log = nullptr;
        mutable bool m_reportedOutside = false;
    };

    static constexpr std::int32_t dataMaxSize = 1000;
    static constexpr float maxExplorableDistance = 500.0f;
    static constexpr int kMaxDrones = 10;

    /// Where a registered drone is and where it is flying, as it publishes them every frame,
    /// so that drones sharing the grid keep out of each other's way.
    struct FlightPlan {
        bool known = false;
        engine::Vec3 position{0.0f};
        /// The target point it flies after (it reaches it a moment later).
        engine::Vec3 point{0.0f};
        /// The node it is flying to and the frontier node at the end of its path.
        bool hasDestination = false;
        engine::Vec3 destination{0.0f};
        engine::Vec3 finalDestination{0.0f};
    };

    std::shared_ptr<Data> data;
    engine::Ref<dataDrawer> dW;
    std::int32_t ticket = 0;
    std::array<indx, kMaxDrones> dronesPositions{};

    /// Registers a drone and returns its ticket (0, 1, ...). The first call makes the grid
    /// around `dronePosition` and hands it to the drawer.
    int initialize(engine::Vec3 dronePosition);
    void updatePosition(int droneTicket, engine::Vec3 pos);
    /// Records what drone `droneTicket` is doing now; tickets outside 0..kMaxDrones-1 are ignored.
    void publishPlan(int droneTicket, const FlightPlan& plan);
    /// The registered drones' plans, by ticket (those not yet published are not known).
    const std::array<FlightPlan, kMaxDrones>& plans() const { return m_plans; }
    void addDataToTheMatrix(engine::Vec3 v, std::uint8_t b);
    bool sameIndx(engine::Vec3 v1, engine::Vec3 v2) const;
    bool isInitialized() const { return initialized; }

private:
    bool initialized = false;
    std::array<FlightPlan, kMaxDrones> m_plans{};
};
