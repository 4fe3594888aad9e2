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
        game->m_renderer = nullptr;
        return nullptr;
    }
    world.service<Display>().setDpi(game->m_window->dpi());
    game->syncSize();
    world.log().info("Window open: " + std::to_string(world.service<Display>().width()) + " x " +
                     std::to_string(world.service<Display>().height()) + " pixels, OpenGL renderer \"" +
                     game->m_window->rendererName() + "\"");
    if (options.sound) {
        std::string soundError;
        game->m_sound = SoundDevice::open(world, soundError);
        if (game->m_sound == nullptr)
            world.log().info("Sound off: " + soundError);
    }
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
    if (seconds < 0.0f)
        seconds = m_options.fixedFrameSeconds > 0.0f
                      ? m_options.fixedFrameSeconds
                      : std::min(static_cast<float>(real), m_options.maxFrameSeconds);
    m_world->step(seconds);
    int dw = 0;
    int dh = 0;
    m_window->drawableSize(dw, dh);
    m_renderer->present(dw, dh);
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
        if (options.frames > 0 && ++frames >= options.frames)
            break;
    }
    if (options.frames > 0 && !options.screenshotPath.empty() &&
        !world.service<Screenshot>().writePng(options.screenshotPath))
        return 1;
    return 0;
}

} // namespace engine
