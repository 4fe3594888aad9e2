// The tween kit's cost per frame with many tweens running.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/tween/tween.h"

namespace {

using namespace engine;

void BM_FrameOfTwoThousandTweens(benchmark::State& state) {
    WorldSettings s;
    s.folders = AppFolders::under("/tmp/farm-bench");
    s.logEcho = false;
    World world(s);
    // Two tweens on each of 1000 objects make the 2000. Both loop without end (-1), so the load
    // does not shrink however many frames are timed.
    for (int i = 0; i < 1000; ++i) {
        Object& o = world.createObject("item");
        tweenMove(o.transform(), {10, 0, 0}, 2.0f).setLoops(-1, LoopType::Yoyo).setEase(Ease::InOutSine);
        tweenLocalRotate(o.transform(), {0, 0, 200}, 1.0f, RotateMode::LocalAxisAdd)
            .setEase(Ease::Linear)
            .setLoops(-1, LoopType::Incremental);
    }
    // One frame runs before the timing starts, so the first update of the new tweens is not
    // counted.
    world.step(1.0f / 60.0f);
    for (auto _ : state)
        world.step(1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(world.service<Tweens>().activeCount());
}
BENCHMARK(BM_FrameOfTwoThousandTweens)->Unit(benchmark::kMicrosecond);

} // namespace
