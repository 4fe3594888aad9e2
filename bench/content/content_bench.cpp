// The level scenes: building one with its navigation mesh.
#include <benchmark/benchmark.h>

#include "content/game/map_layout.h"
#include "content/game/map_world.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation_world.h"

namespace {

engine::WorldSettings quiet() {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/tmp/farm-bench-content");
    s.logEcho = false;
    return s;
}

// Reading the map's layout, building its world and the navigation mesh over it.
void BM_BuildMapWorldWithNavMesh(benchmark::State& state) {
    const content::MapLayoutFile& file = content::mapLayoutFiles()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        engine::World world(quiet());
        content::MapLayoutRead read = content::readMapLayout(file.text, file.name);
        {
            engine::World::BuildScope scope(world);
            content::buildMapWorld(world, *read.layout);
        }
        engine::NavigationWorld& nav = world.service<engine::NavigationWorld>();
        nav.build(content::levelNavMeshSettings());
        benchmark::DoNotOptimize(nav.polygonCount());
    }
    state.SetLabel(std::string(file.name));
}
BENCHMARK(BM_BuildMapWorldWithNavMesh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
