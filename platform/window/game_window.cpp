/*
 * Runs the game in a window: it joins a World to a window, its GL context, the renderer and
 * optional sound, then drives the frames until the world asks to quit or a set count is reached.
 * Each frame feeds SDL events and the current sizes in first, then steps the world, whose end of
 * frame draws into the renderer's own framebuffer, and last copies that picture to the window and
 * swaps. The renderer belongs to the world and only borrows the window's GL functions, so it must
 * be detached before the window goes.
 */
#include "platform/window/game_window.h"

#include <algorithm>

#include "platform/core/display.h"
#include "platform/core/world.h"
#include "platform/window/screenshot.h"

namespace engine {

std::unique_ptr<GameWindow> GameWindow::open(World& world, const WindowOptions& options, std::string& error) {
    std::unique_ptr<GameWindow> game(new GameWindow(world, options));
    game->m_window = Window::open(options.window, error);
    if (game->m_window == nullptr)
        return nullptr;
    game->m_renderer = &world.service<FrameRenderer>();
    const std::string fonts = options.fontFolder.empty() ? FontLibrary::defaultFolder() : options.fontFolder;
    if (!game->m_renderer->attach(game->m_window->gl(), fonts, error)) {
        // Cleared so that the destructor, which runs on this return, does not detach a renderer
        // that failed to attach.
        game->m_renderer = nullptr;
        return nullptr;
    }
    world.service<Display>().setDpi(game->m_window->dpi());
    game->syncSize();
    world.log().info("Window open: " + std::to_string(world.service<Display>().width()) + " x " +
                     std::to_string(world.service<Display>().height()) + " pixels, OpenGL renderer \"" +
                     game->m_window->rendererName() + "\"");
    if (options.sound) {
        // Kept apart from `error`: a missing sound device is only logged and the game still opens.
        std::string soundError;
        game->m_sound = SoundDevice::open(world, soundError);
        if (game->m_sound == nullptr)
            world.log().info("Sound off: " + soundError);
    }
    // Taken last, so the first frame's real time leaves out the loading above.
    game->m_lastTicks = SDL_GetPerformanceCounter();
    return game;
}

GameWindow::~GameWindow() {
    m_sound.reset();
    // The renderer's GL objects go while the context is still there.
    if (m_renderer != nullptr)
        m_renderer->detach();
    m_window.reset();
}

// Window units and drawable pixels can differ on high-density screens: input gets both sizes, the
// Display only pixels.
void GameWindow::syncSize() {
    int ww = 0;
    int wh = 0;
    int dw = 0;
    int dh = 0;
    m_window->windowSize(ww, wh);
    m_window->drawableSize(dw, dh);
    m_input.setMetrics(ww, wh, dw, dh);
    m_world->service<Display>().setSize(dw, dh);
}

bool GameWindow::frame(float seconds) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        m_input.handle(event);
    syncSize();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double real =
        static_cast<double>(now - m_lastTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_lastTicks = now;
    // A negative argument means the options or the clock decide. With a cap of 0.1, a stall of 2 s
    // advances the world by 0.1 s.
    if (seconds < 0.0f)
        seconds = m_options.fixedFrameSeconds > 0.0f
                      ? m_options.fixedFrameSeconds
                      : std::min(static_cast<float>(real), m_options.maxFrameSeconds);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::uint64_t start = SDL_GetPerformanceCounter();
    m_world->step(seconds);
    const std::uint64_t stepped = SDL_GetPerformanceCounter();
    int dw = 0;
    int dh = 0;
    m_window->drawableSize(dw, dh);
    m_renderer->present(dw, dh);
    const std::uint64_t shown = SDL_GetPerformanceCounter();
    ++m_times.frames;
    m_times.stepSeconds += static_cast<double>(stepped - start) / frequency;
    m_times.presentSeconds += static_cast<double>(shown - stepped) / frequency;
    // Outside both timings, since a swap may wait for the screen's refresh.
    m_window->swap();
    return !m_world->quitRequested();
}

int runWindowed(World& world, const WindowOptions& options) {
    std::string error;
    std::unique_ptr<GameWindow> game = GameWindow::open(world, options, error);
    if (game == nullptr) {
        world.log().error("No window: " + error);
        return 1;
    }
    int frames = 0;
    while (game->frame()) {
        // Without a limit the count stays at 0 and only a quit ends the loop.
        if (options.frames > 0 && ++frames >= options.frames)
            break;
        // Runs of a set length (benchmarks, screenshots) say what their frames cost.
        if (options.frames > 0 && frames % 300 == 0) {
            const GameWindow::FrameTimes& t = game->frameTimes();
            const double n = static_cast<double>(t.frames);
            world.log().info(
                "Frames " + std::to_string(frames - t.frames + 1) + "-" + std::to_string(frames) +
                ": the game's own time " +
                formatFloat(static_cast<float>(1000.0 * (t.stepSeconds + t.presentSeconds) / n)) +
                " ms a frame (world step " + formatFloat(static_cast<float>(1000.0 * t.stepSeconds / n)) +
                " ms, showing " + formatFloat(static_cast<float>(1000.0 * t.presentSeconds / n)) + " ms)");
            game->resetFrameTimes();
        }
    }
    // Written while `game` still lives, because its destructor detaches the renderer that holds
    // the last frame.
    if (options.frames > 0 && !options.screenshotPath.empty() &&
        !world.service<Screenshot>().writePng(options.screenshotPath))
        return 1;
    return 0;
}

} // namespace engine
