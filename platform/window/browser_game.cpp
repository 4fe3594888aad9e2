/*
 * Runs a world on a page's canvas. runInBrowser opens a BrowserGame, hands it to the browser's
 * animation frames and returns at once; after that the work is done in callbacks, which find the
 * game through their user pointer or, for the page's own calls, through g_running. Input events
 * are queued through BrowserInput, while frame() measures the canvas, steps the world and presents
 * the result. Opening goes from context to GL functions, canvas size, renderer, sound and
 * listeners; the destructor begins with the listeners.
 */
#include "platform/window/browser_game.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/core/display.h"
#include "platform/core/world.h"

// The page's side, in browser_library.js.
extern "C" {
int farm_web_coarse_pointer();
void farm_web_listen_back();
void farm_web_frame_shown();
// The text has to be read before this returns: runInBrowser passes the characters of a temporary
// string.
void farm_web_stopped(const char* message);
}

namespace engine {

namespace {

// Set by runInBrowser. The destructor clears it when it points to the dying game, so the page's
// calls then see null and not a stale pointer.
BrowserGame* g_running = nullptr;

BrowserGame& gameOf(void* user) {
    return *static_cast<BrowserGame*>(user);
}

// A true result stops the browser's default action. "F5" is a known key but passes the function
// key test, so it still reloads; "KeyF" has four characters and does not pass it.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    const std::string_view code = event->code;
    const bool known = gameOf(user).input().key(code, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0);
    // The browser keeps its function keys (reload, full screen, its tools); the game's other
    // keys do not scroll the page or move the focus.
    const bool functionKey =
        code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '0' && code[1] <= '9';
    return known && !functionKey ? EM_TRUE : EM_FALSE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    // Listened to on the window, so that a press dragged off the canvas still ends; the canvas
    // fills the page from its top left, so the page's coordinates are the canvas's.
    BrowserInput& input = gameOf(user).input();
    const auto x = static_cast<double>(event->clientX);
    const auto y = static_cast<double>(event->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        input.mouseMove(x, y);
    else
        input.mouseButton(event->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
    return EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    BrowserTouchPhase phase = BrowserTouchPhase::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        phase = BrowserTouchPhase::Start;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        phase = BrowserTouchPhase::End;
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        phase = BrowserTouchPhase::Cancel;
    BrowserInput& input = gameOf(user).input();
    // The list holds the fingers still down as well as those the event is about. Without the
    // isChanged test, lifting one of two fingers would send End for both.
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (t.isChanged == 0)
            continue;
        input.touch(phase, t.identifier, static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    }
    // Handled here: the browser makes no mouse events of it, and does not scroll or zoom.
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    gameOf(user).visibilityChanged(event->hidden == 0);
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* user) {
    gameOf(user).contextLost();
    // A true result prevents the default action, and WebGL restores a lost context only when that
    // was prevented.
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* user) {
    gameOf(user).contextRestored();
    return EM_TRUE;
}

EM_BOOL onAnimationFrame(double nowMs, void* user) {
    return gameOf(user).frame(nowMs) ? EM_TRUE : EM_FALSE;
}

// The page's events to `game`, or to nobody when it is null.
void routeEvents(BrowserGame* game, const char* canvas) {
    // A null callback removes the handler registered for the same target and event, so undoing
    // needs the same canvas selector as listening; both callers take it from m_options.canvas.
    const bool on = game != nullptr;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, game, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, game, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, game, EM_TRUE, on ? onMouse : nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, game, EM_TRUE, on ? onMouse : nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, game, EM_TRUE, on ? onMouse : nullptr);
    emscripten_set_touchstart_callback(canvas, game, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchmove_callback(canvas, game, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchend_callback(canvas, game, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchcancel_callback(canvas, game, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_visibilitychange_callback(game, EM_TRUE, on ? onVisibility : nullptr);
    emscripten_set_webglcontextlost_callback(canvas, game, EM_TRUE, on ? onContextLost : nullptr);
    emscripten_set_webglcontextrestored_callback(canvas, game, EM_TRUE, on ? onContextRestored : nullptr);
}

} // namespace

std::unique_ptr<BrowserGame> BrowserGame::open(World& world, const BrowserOptions& options,
                                               std::string& error) {
    // Owned from the start, so the early returns below run the destructor. It skips what was not
    // reached: m_context is 0 until a context exists and m_renderer is null until one is attached.
    std::unique_ptr<BrowserGame> game(new BrowserGame(world, options));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The frame is drawn into a framebuffer of the renderer's own (with its depth buffer and
    // samples) and copied onto the canvas, which needs colour only. The page's check for WebGL 2
    // (farm_page.js) makes the canvas's context with these same attributes.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    if (context <= 0) {
        error = "this browser offers no WebGL 2 on the canvas " + options.canvas;
        return nullptr;
    }
    game->m_context = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    if (!game->m_gl.load(error))
        return nullptr;
    game->syncSize();
    if (!game->attachRenderer(error))
        return nullptr;
    const char* renderer = reinterpret_cast<const char*>(game->m_gl.glGetString(GL_RENDERER));
    world.log().info(
        "Canvas ready: " + std::to_string(game->m_pixelWidth) + " x " + std::to_string(game->m_pixelHeight) +
        " pixels at " + formatFloat(static_cast<float>(emscripten_get_device_pixel_ratio())) +
        " device pixels per CSS pixel, WebGL renderer \"" + (renderer != nullptr ? renderer : "") + "\"");
    // Sound is optional: a failure is logged with its own text and the game goes on without it,
    // leaving `error` untouched.
    if (options.sound) {
        std::string soundError;
        game->m_sound = SoundDevice::open(world, soundError);
        if (game->m_sound == nullptr)
            world.log().info("Sound off: " + soundError);
    }
    game->listen();
    return game;
}

// Shared by the first start and contextRestored(). The renderer is a service of the world and not
// owned here, so a failed attach just drops the pointer; frame() then steps the world without
// presenting, and the destructor has nothing to detach.
bool BrowserGame::attachRenderer(std::string& error) {
    m_renderer = &m_world->service<FrameRenderer>();
    const std::string fonts =
        m_options.fontFolder.empty() ? FontLibrary::defaultFolder() : m_options.fontFolder;
    if (!m_renderer->attach(m_gl, fonts, error)) {
        m_renderer = nullptr;
        return false;
    }
    return true;
}

// The order matters: the handlers go first so that no event reaches a game being taken apart, and
// the renderer detaches while its context still exists. Closing the sound uses the world too,
// which is one reason it must outlive the game.
BrowserGame::~BrowserGame() {
    routeEvents(nullptr, m_options.canvas.c_str());
    m_sound.reset();
    if (m_renderer != nullptr)
        m_renderer->detach();
    if (m_context > 0)
        emscripten_webgl_destroy_context(m_context);
    if (g_running == this)
        g_running = nullptr;
}

void BrowserGame::listen() {
    routeEvents(this, m_options.canvas.c_str());
    farm_web_listen_back();
    // The visibility event reports changes only, and BrowserInput starts out visible. A page
    // opened in a background tab has to be asked about here, or it would count as shown.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden != 0)
        visibilityChanged(false);
}

// Runs on each animation frame, so a resized window or a changed pixel ratio needs no event of its
// own. For 800 x 600 CSS pixels, a device ratio of 3 and the default cap of 2, the canvas gets
// 1600 x 1200 pixels.
void BrowserGame::syncSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(m_options.canvas.c_str(), &cssWidth, &cssHeight);
    cssWidth = std::max(1.0, cssWidth);
    cssHeight = std::max(1.0, cssHeight);
    const float scale = canvasPixelScale(emscripten_get_device_pixel_ratio(), m_options.maxPixelScale);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * scale)));
    // Setting a canvas's width or height clears it, even to the same value, so this is done for
    // real changes only.
    if (width != m_pixelWidth || height != m_pixelHeight) {
        emscripten_set_canvas_element_size(m_options.canvas.c_str(), width, height);
        m_pixelWidth = width;
        m_pixelHeight = height;
    }
    m_input.setMetrics(cssWidth, cssHeight, width, height);
    Display& display = m_world->service<Display>();
    display.setSize(width, height);
    display.setDpi(canvasDpi(scale, farm_web_coarse_pointer() != 0));
}

void BrowserGame::visibilityChanged(bool visible) {
    // No game time passes while the page is hidden: the next frame starts the clock afresh.
    if (visible != m_input.visible())
        m_lastMs = -1.0;
    m_input.setVisible(visible);
}

// Just sets a flag: frame() goes on stepping the world and leaves out present() while it is set.
void BrowserGame::contextLost() {
    m_contextLost = true;
    m_world->log().info("The WebGL context was lost; drawing stops until the browser gives it back");
}

void BrowserGame::contextRestored() {
    // Every GL object went with the old context: the renderer starts over on the new one.
    m_contextLost = false;
    if (m_renderer != nullptr)
        m_renderer->detach();
    std::string error;
    if (!m_gl.load(error) || !attachRenderer(error))
        m_world->log().error("The WebGL context came back but the renderer cannot start again: " + error);
    else
        m_world->log().info("The WebGL context came back; drawing again");
}

bool BrowserGame::frame(double nowMs) {
    syncSize();
    if (!m_input.visible()) {
        m_lastMs = -1.0;
        return true;
    }
    // A negative m_lastMs means there is no earlier frame to measure from, so a sixtieth of a
    // second is assumed. Otherwise the gap is clamped: 16 ms gives 0.016, 2000 ms is cut to a
    // third of a second by the default options, and a negative gap gives 0.
    const double seconds = m_lastMs < 0.0 ? 1.0 / 60.0
                                          : std::clamp((nowMs - m_lastMs) / 1000.0, 0.0,
                                                       static_cast<double>(m_options.maxFrameSeconds));
    m_lastMs = nowMs;
    const double start = emscripten_get_now();
    m_world->step(static_cast<float>(seconds));
    const double stepped = emscripten_get_now();
    if (m_renderer != nullptr && !m_contextLost)
        m_renderer->present(m_pixelWidth, m_pixelHeight);
    const double shown = emscripten_get_now();
    ++m_times.frames;
    m_times.stepMs += stepped - start;
    m_times.presentMs += shown - stepped;
    const std::string& scene = m_world->scenes().activeSceneName();
    // m_drawnScene starts empty, so the first named scene also tells the page that a frame is
    // shown; a change from one named scene to another is only logged.
    if (scene != m_drawnScene) {
        if (m_drawnScene.empty())
            farm_web_frame_shown();
        m_drawnScene = scene;
        m_world->log().info("First frame of scene \"" + scene + "\" shown " +
                            std::to_string(static_cast<long long>(std::lround(shown))) +
                            " ms after the page began loading");
    }
    // Asked after present(), so the last step can still be shown. Returning false ends the loop,
    // while g_running keeps the game for the page's calls.
    if (m_world->quitRequested()) {
        m_world->log().info("The game has ended");
        farm_web_stopped("The game has ended. Reload the page to play again.");
        return false;
    }
    return true;
}

// The caller must keep the world alive after this returns, since the frames to come go on using
// it.
int runInBrowser(World& world, const BrowserOptions& options) {
    std::string error;
    std::unique_ptr<BrowserGame> game = BrowserGame::open(world, options, error);
    if (game == nullptr) {
        world.log().error("The game cannot start: " + error);
        farm_web_stopped(("The game cannot start: " + error + ".").c_str());
        return 1;
    }
    // The page keeps the game until it is closed.
    g_running = game.release();
    emscripten_request_animation_frame_loop(onAnimationFrame, g_running);
    return 0;
}

BrowserGame* runningBrowserGame() {
    return g_running;
}

} // namespace engine

// The page's calls into the game.
extern "C" {

EMSCRIPTEN_KEEPALIVE void farm_web_back() {
    if (engine::BrowserGame* game = engine::runningBrowserGame())
        game->input().back();
}

/// "frames stepMs presentMs" since the last reset, for the page and its benchmark.
EMSCRIPTEN_KEEPALIVE const char* farm_web_frame_times(int reset) {
    // Static, because the page reads the characters after the return; they hold until the next
    // call overwrites them. The text is built before the reset, so a call with `reset` set still
    // returns the totals it clears.
    static std::string text;
    engine::BrowserGame* game = engine::runningBrowserGame();
    if (game == nullptr)
        return "";
    const engine::BrowserFrameTimes& t = game->frameTimes();
    text = std::to_string(t.frames) + " " + std::to_string(t.stepMs) + " " + std::to_string(t.presentMs);
    if (reset != 0)
        game->resetFrameTimes();
    return text.c_str();
}
}
