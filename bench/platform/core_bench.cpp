// One frame of a large scene whose components do nothing: the engine's own cost per frame.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"

namespace {

struct Empty : engine::Component {
    void update() override { benchmark::DoNotOptimize(this); }
};
struct EmptyLate : engine::Component {
    void update() override { benchmark::DoNotOptimize(this); }
    void lateUpdate() override { benchmark::DoNotOptimize(this); }
    void fixedUpdate() override { benchmark::DoNotOptimize(this); }
};

// 10,000 objects in trees of ten with 20,000 components, one physics step per frame.
void BM_FrameOfTenThousandObjects(benchmark::State& state) {
    engine::WorldSettings settings;
    settings.folders = engine::AppFolders::under("/tmp/farm-bench");
    settings.logEcho = false;
    engine::World world(settings);
    for (int tree = 0; tree < 1000; ++tree) {
        engine::Object& root = world.createObject("root");
        root.addComponent<Empty>();
        root.addComponent<EmptyLate>();
        for (int i = 0; i < 9; ++i) {
            engine::Object& child = world.createObject("child", &root);
            child.addComponent<Empty>();
            child.addComponent<EmptyLate>();
        }
    }
    world.step(0.02f);
    for (auto _ : state)
        world.step(0.02f);
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["components"] = static_cast<double>(world.componentCount());
}
BENCHMARK(BM_FrameOfTenThousandObjects)->Unit(benchmark::kMicrosecond);

} // namespace
