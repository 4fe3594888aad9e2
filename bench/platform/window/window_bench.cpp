// The window's cost per frame. The drawing benchmarks need a display: run them under
// xvfb-run (software OpenGL) on a machine without one, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/platform/window/bench_platform_window
// "CPU" is the main thread's time (our GL calls, plus what the GL driver does on that thread);
// "Time" is the wall time of a frame finished with glFinish, which the frames-per-second
// counter follows. "all_threads_ms" is the processor time of every thread of the process
// (the GL driver's rasteriser threads included) per frame: the work a frame takes, which on a
// busy machine varies less than the wall time.
#include <algorithm>
#include <filesystem>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/ads.h"
#include "platform/ui/ui_system.h"
#include "platform/window/font.h"
#include "platform/window/game_window.h"
#include "platform/window/showcase.h"
#include "platform/window/ui_painter.h"

#ifdef FARM_BENCH_GAME_MENUS
#include "content/game/game_content.h"
#include "content/game/game_run.h"
#include "content/game/map_pictures.h"
#include "menus/main_menu_manager.h"
#include "state/game_constants.h"
#endif

using namespace engine;

namespace {

WorldSettings quiet(const std::filesystem::path& root) {
    WorldSettings s;
    s.folders = AppFolders::under(root.string());
    s.logEcho = false;
    return s;
}

const std::filesystem::path kRoot =
    std::filesystem::temp_directory_path() / ("farm-window-bench-" + std::to_string(::getpid()));

// Opens a hidden 1280 x 720 window over `world`, builds the scene, and times frames.
double processSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void timeFrames(benchmark::State& state, World& world, const std::function<bool(GameWindow&)>& build) {
    if (!displayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    WindowOptions options;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.highDpi = false;
    options.sound = false;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    std::string error;
    std::unique_ptr<GameWindow> game = GameWindow::open(world, options, error);
    if (game == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!build(*game)) {
        state.SkipWithError("the scene did not come up");
        return;
    }
    FrameRenderer& renderer = game->renderer();
    const GlApi& gl = game->window().gl();
    const double cpuBefore = processSeconds();
    for (auto _ : state) {
        renderer.drawFrame();
        gl.glFinish();
    }
    const double cpuPerFrame =
        (processSeconds() - cpuBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["all_threads_ms"] = 1000.0 * cpuPerFrame;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["glyphs"] = renderer.stats().glyphs;
    // What the quality level made of the 3D view: samples per pixel, resolution against the screen's.
    state.counters["multisamples"] = renderer.stats().multisamples;
    state.counters["render_scale"] = renderer.stats().renderScale;
}

void BM_DrawShowcaseFrame(benchmark::State& state) {
    World world{quiet(kRoot)};
    timeFrames(state, world, [&](GameWindow& game) {
        buildShowcase(world);
        for (int i = 0; i < 10; ++i)
            game.frame();
        return true;
    });
}
BENCHMARK(BM_DrawShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef FARM_BENCH_GAME_MENUS
// The start menu at rest, in a fresh folder. The menu's scene first draws the map and level
// pictures the cache lacks (the picture studio, on the offstage layer, behind the Menu from its
// second frame on); the warm-up waits until the studio is done, so that the timed frames are
// the menu alone (the counter "studio_frames" says how many frames it was busy after the menu
// came up), then 60 frames more. `consentAnswered` stores a consent choice first, as on every
// visit but the first; otherwise the consent form and its full-screen dimming are over the menu.
void drawStartMenu(benchmark::State& state, bool consentAnswered) {
    GameConstants::ResetToLaunchValues();
    std::filesystem::remove_all(kRoot);
    World world{quiet(kRoot)};
    if (consentAnswered && !world.preferences().setString(Consent::kChoiceKey, "agree")) {
        state.SkipWithError("the consent choice could not be stored");
        return;
    }
    content::prepareGameRun(world);
    timeFrames(state, world, [&](GameWindow& game) {
        world.scenes().loadNow(kLaunchScene);
        for (int i = 0; i < 900; ++i) {
            game.frame();
            if (world.scenes().activeSceneName() == kMenuScene)
                break;
        }
        int studioFrames = 0;
        for (; studioFrames < 3000 && world.findObjectOfType<content::PictureStudio>() != nullptr;
             ++studioFrames)
            game.frame();
        state.counters["studio_frames"] = studioFrames;
        if (world.findObjectOfType<content::PictureStudio>() != nullptr)
            return false;
        for (int i = 0; i < 60; ++i)
            game.frame();
        const MainMenuManager* nav = world.findObjectOfType<MainMenuManager>();
        const Object* form = world.find("ConsentForm/Window/Agree");
        const bool consentShown = form != nullptr && form->activeInHierarchy();
        return nav != nullptr && nav->GetCurrentMenuName() == MenuNames::MAIN_MENU &&
               consentShown != consentAnswered;
    });
    std::filesystem::remove_all(kRoot);
}

// The first visit: the consent form over the menu.
void BM_DrawStartMenuFrame(benchmark::State& state) {
    drawStartMenu(state, false);
}
BENCHMARK(BM_DrawStartMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every later visit: the consent answered, the menu alone.
void BM_DrawStartMenuFrameConsentAnswered(benchmark::State& state) {
    drawStartMenu(state, true);
}
BENCHMARK(BM_DrawStartMenuFrameConsentAnswered)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The interface's triangles for the showcase, on the CPU alone (no display needed).
void BM_PaintShowcaseInterface(benchmark::State& state) {
    World world{quiet(kRoot)};
    HeadlessRunner run(world);
    buildShowcase(world);
    run.frames(2);
    FontLibrary fonts;
    std::string error;
    if (!fonts.load(FontLibrary::defaultFolder(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    UiSystem& ui = world.service<UiSystem>();
    UiPainter painter;
    painter.build(ui.drawList(), &fonts); // packs the atlases once
    for (auto _ : state) {
        ui.layout();
        painter.build(ui.drawList(), &fonts);
        benchmark::DoNotOptimize(painter.vertices().data());
    }
    state.counters["glyphs"] = static_cast<double>(painter.glyphCount());
}
BENCHMARK(BM_PaintShowcaseInterface)->Unit(benchmark::kMicrosecond);

} // namespace
