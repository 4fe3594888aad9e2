// A path query across a field of buildings: the navigation world's calculatePath, and beside it
// (RawDetour) the same query put to Detour directly on a mesh built from the same scene, so the
// wrapper's share reads as a ratio of two figures from one run.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace engine;

// Settings for the throwaway worlds of both benchmarks: files go under one fixed folder in /tmp,
// and echoing of the log is switched off.
WorldSettings benchSettings() {
    WorldSettings settings;
    settings.folders = AppFolders::under("/tmp/farm-bench");
    settings.logEcho = false;
    return settings;
}

// A 200-unit walkable ground with 8 by 5 buildings across it.
void buildField(World& world) {
    world.service<PhysicsWorld>();
    Object& ground = world.createObject("Ground");
    // The slab is 1 unit thick and centred at y = -0.5, so its top lies at y = 0, the height at
    // which the query ends in kEnds are given.
    ground.transform().setPosition(Vec3{0.0f, -0.5f, 0.0f});
    auto& floor = ground.addComponent<BoxCollider>();
    floor.setSize(Vec3{200.0f, 1.0f, 200.0f});
    // The buildings below are not given this flag; the ground is the one collider marked walkable.
    floor.setNavigationWalkable(true);
    for (int i = 0; i < 40; ++i) {
        Object& b = world.createObject("Building");
        // i % 8 picks the column and i / 8 the row. Building 0 stands at (-77, 60) and building
        // 39, in column 7 and row 4, at (77, -60). Height 4 centred at y = 2 puts the base on the
        // ground.
        b.transform().setPosition(
            Vec3{static_cast<float>(i % 8) * 22.0f - 77.0f, 2.0f, 60.0f - 30.0f * static_cast<float>(i / 8)});
        // Widths cycle through 6, 10 and 14. With columns 22 apart, the narrowest gap in a row is
        // 22 - (10 + 14) / 2 = 10 units, so an agent of radius 0.6 can pass between neighbours.
        b.addComponent<BoxCollider>().setSize(Vec3{6.0f + static_cast<float>(i % 3) * 4.0f, 4.0f, 12.0f});
    }
}

// Shared by both benchmarks: the two timings compare only while both meshes are built with the
// same radius and cell size.
NavMeshSettings fieldSettings() {
    NavMeshSettings s;
    s.agentRadius = 0.6f;
    s.cellSize = 0.4f;
    return s;
}

// Corner to corner and back and across, in turn.
const Vec3 kEnds[][2] = {
    {{-95.0f, 0.0f, -95.0f}, {95.0f, 0.0f, 95.0f}},
    {{95.0f, 0.0f, -95.0f}, {-95.0f, 0.0f, 95.0f}},
    {{-95.0f, 0.0f, 0.0f}, {95.0f, 0.0f, 10.0f}},
    {{0.0f, 0.0f, -95.0f}, {5.0f, 0.0f, 95.0f}},
};

void BM_PathAcrossAFieldOfBuildings(benchmark::State& state) {
    World world(benchSettings());
    buildField(world);
    NavigationWorld& nav = world.service<NavigationWorld>();
    if (!nav.build(fieldSettings())) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    std::vector<Vec3> corners;
    std::size_t i = 0;
    std::int64_t total = 0;
    for (auto _ : state) {
        // The four routes differ in length, so the figures are an average over the rotation. A run
        // whose iteration count is not a multiple of 4 weights the first routes slightly more.
        const auto& ends = kEnds[i++ % 4];
        if (!nav.calculatePath(ends[0], ends[1], corners)) {
            state.SkipWithError("no path");
            return;
        }
        total += static_cast<std::int64_t>(corners.size());
    }
    state.counters["corners"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_PathAcrossAFieldOfBuildings)->Unit(benchmark::kMicrosecond);

// The same queries with dtNavMeshQuery: nearest polygons, the polygon path, the straight path.
void BM_PathAcrossAFieldOfBuildingsRawDetour(benchmark::State& state) {
    World world(benchSettings());
    buildField(world);
    detail::NavGeometry geometry;
    // Takes the geometry straight from the world's objects, so this benchmark needs no
    // NavigationWorld; the scene must be complete before the call.
    detail::collectGeometry(world, geometry);
    std::string error;
    const std::unique_ptr<detail::NavMeshData> mesh = detail::buildNavMesh(geometry, fieldSettings(), error);
    if (!mesh) {
        state.SkipWithError(error.c_str());
        return;
    }
    dtNavMeshQuery& query = *mesh->query;
    const dtQueryFilter filter;
    // Half extents of the box searched around each end point: 2.4 wide, 4 high and 2.4 deep in
    // all.
    const float reach[3] = {1.2f, 2.0f, 1.2f};
    // The array sizes must match the limits passed to Detour below: 4096 polygon references, and
    // 1024 corners of three floats each. Being static, the arrays stay off the stack.
    static dtPolyRef polygons[4096];
    static float straight[1024 * 3];
    std::size_t i = 0;
    std::int64_t total = 0;
    for (auto _ : state) {
        const auto& ends = kEnds[i++ % 4];
        const float from[3] = {ends[0].x, ends[0].y, ends[0].z};
        const float to[3] = {ends[1].x, ends[1].y, ends[1].z};
        // Zero is Detour's null reference and stays in place if no polygon is found. findPath then
        // refuses it with a count of 0, findStraightPath writes no corners, and the cornerCount
        // test below catches the failure without reading any status.
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        float startPoint[3];
        float endPoint[3];
        query.findNearestPoly(from, reach, &filter, &startRef, startPoint);
        query.findNearestPoly(to, reach, &filter, &endRef, endPoint);
        int count = 0;
        query.findPath(startRef, endRef, startPoint, endPoint, &filter, polygons, &count, 4096);
        int cornerCount = 0;
        query.findStraightPath(startPoint, endPoint, polygons, count, straight, nullptr, nullptr,
                               &cornerCount, 1024);
        if (cornerCount == 0) {
            state.SkipWithError("no path");
            return;
        }
        total += cornerCount;
    }
    state.counters["corners"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["polygons"] = mesh->polygons;
}
BENCHMARK(BM_PathAcrossAFieldOfBuildingsRawDetour)->Unit(benchmark::kMicrosecond);

} // namespace
