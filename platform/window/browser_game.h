#pragma once
// The game in a web page (the browser build): a WebGL 2 context on the page's canvas through
// emscripten's HTML5 API, the page's keyboard, mouse and touch events into the world's input,
// its visibility as the application's focus, its back gesture as the back action, Web Audio
// for sound, and the browser's animation frames driving the world. The renderer is the same
// as on the desktop, on its OpenGL ES 3.0 path.
#include <memory>
#include <string>

#include "platform/window/browser_input.h"
#include "platform/window/frame_renderer.h"
#include "platform/window/gl_api.h"
#include "platform/window/sound_output.h"

namespace engine {

class World;

struct BrowserOptions {
    /// CSS selector of the canvas to draw on.
    std::string canvas = "#canvas";
    /// Folder of the fonts we ship (FontLibrary::defaultFolder() unless set).
    std::string fontFolder = {};
    /// Play sound through Web Audio (started by the page's first touch, click or key).
    bool sound = true;
    /// Canvas pixels per CSS pixel at most (see canvasPixelScale).
    float maxPixelScale = 2.0f;
    /// Frame times are cut to this, seconds: a stall (a busy tab) is not a jump. As long as
    /// the engine's own cap on a frame's game time: a phone's browser may draw only a few
    /// frames a second while the game starts, and a timed wait (the splash's) should not
    /// stretch to several times its length for it.
    float maxFrameSeconds = 1.0f / 3.0f;
};

/// Time the game itself spent on its frames, for the page and its benchmark.
struct BrowserFrameTimes {
    long long frames = 0;
    /// Milliseconds in the world's steps (which draw the frame at their end) and in showing it.
    double stepMs = 0.0;
    double presentMs = 0.0;
};

/// A world drawn on a page's canvas. The world must outlive it.
class BrowserGame {
public:
    /// Makes the WebGL 2 context and the renderer and listens to the page. Null, with the reason
    /// in `error`, when there is no WebGL 2 or the renderer cannot start.
    static std::unique_ptr<BrowserGame> open(World& world, const BrowserOptions& options, std::string& error);
    ~BrowserGame();
    BrowserGame(const BrowserGame&) = delete;
    BrowserGame& operator=(const BrowserGame&) = delete;

    /// One animation frame at the browser's time `nowMs`: the canvas's size, a world step,
    /// the frame shown. False once the world asked to quit.
    bool frame(double nowMs);

    BrowserInput& input() { return m_input; }
    const BrowserFrameTimes& frameTimes() const { return m_times; }
    void resetFrameTimes() { m_times = {}; }

    // For the page's event handlers.
    void visibilityChanged(bool visible);
    void contextLost();
    void contextRestored();

private:
    BrowserGame(World& world, const BrowserOptions& options)
        : m_world(&world), m_options(options), m_input(world) {}
    bool attachRenderer(std::string& error);
    void listen();
    void syncSize();

    World* m_world;
    BrowserOptions m_options;
    BrowserInput m_input;
    int m_context = 0;
    GlApi m_gl;
    FrameRenderer* m_renderer = nullptr;
    std::unique_ptr<SoundDevice> m_sound;
    double m_lastMs = -1.0;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    bool m_contextLost = false;
    std::string m_drawnScene;
    BrowserFrameTimes m_times;
};

/// Starts the world on the page: opens the game and hands it to the browser's animation
/// frames, then returns (the page keeps it running until it is closed). The world's launch
/// scene should be loaded already. Returns 0, or 1 when the game cannot start (the reason in
/// the world's log and on the page).
int runInBrowser(World& world, const BrowserOptions& options);

/// The game runInBrowser started, or null.
BrowserGame* runningBrowserGame();

} // namespace engine
