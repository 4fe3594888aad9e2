// The interface's cost per frame: the layout pass and the pointer over a menu-sized canvas.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace engine;

WorldSettings quiet() {
    WorldSettings s;
    s.folders = AppFolders::under("/tmp/farm-bench");
    s.logEcho = false;
    return s;
}

// 10 screens of 50 captioned buttons in a grid (1000 rectangles, 500 buttons), as a main
// menu with all its popups built.
void buildMenu(World& world) {
    Object& canvas = createCanvas(world);
    // All ten panels get the same rectangle and none is switched off, so the screens lie on top of
    // one another and all count towards the frame.
    for (int screen = 0; screen < 10; ++screen) {
        Object& panel = createUiObject(canvas, "screen", RectSpec::stretch(10));
        panel.addComponent<Image>();
        panel.addComponent<VerticalLayoutGroup>().setSpacing(2);
        for (int row = 0; row < 5; ++row) {
            // Ten buttons of 110 with nine gaps of 4 take 1136 units, which fits the row's width
            // of 1200.
            Object& line = createUiObject(panel, "row", RectSpec{.sizeDelta = {1200, 120}});
            line.addComponent<HorizontalLayoutGroup>().setSpacing(4);
            for (int i = 0; i < 10; ++i) {
                Object& b = createUiObject(line, "button", RectSpec{.sizeDelta = {110, 110}});
                b.addComponent<Image>();
                b.addComponent<Button>().onClick.add([] {});
                createUiObject(b, "Text", RectSpec::stretch())
                    .addComponent<Text>()
                    .setText("<b>Level</b> 01");
            }
        }
    }
}

void BM_MenuFrameWithPointer(benchmark::State& state) {
    World world(quiet());
    buildMenu(world);
    // The first frame after building the menu is kept out of the timing.
    world.step(1.0f / 60.0f);
    float x = 0.0f;
    for (auto _ : state) {
        // Sweeps the pointer along y = 400 in steps of 7. The limit is tested before the step, so
        // x reaches 1204 and then returns to 0, a cycle of 173 frames.
        x = x > 1200.0f ? 0.0f : x + 7.0f;
        // Queued before the step, so that the move is waiting when the frame runs.
        world.input().queuePointerMove({x, 400.0f});
        world.step(1.0f / 60.0f);
    }
    state.counters["drawn"] = static_cast<double>(world.service<UiSystem>().drawList().size());
}
BENCHMARK(BM_MenuFrameWithPointer)->Unit(benchmark::kMicrosecond);

void BM_RaycastOverAMenu(benchmark::State& state) {
    World world(quiet());
    buildMenu(world);
    // The single step comes before the loop, so the timing covers the pointer query alone, always
    // at the same point.
    world.step(1.0f / 60.0f);
    UiSystem& ui = world.service<UiSystem>();
    // Uses the result, so that the compiler cannot drop the query as dead code.
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.raycast({640.0f, 400.0f}));
}
BENCHMARK(BM_RaycastOverAMenu)->Unit(benchmark::kMicrosecond);

} // namespace
