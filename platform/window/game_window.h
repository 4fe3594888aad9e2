#pragma once
// The game in a window: the window, its renderer, input and sound over one world, and the
// loop that runs them until the game quits.
#include <memory>
#include <string>

#include "platform/window/frame_renderer.h"
#include "platform/window/sound_output.h"
#include "platform/window/window.h"

namespace engine {

class World;

struct WindowOptions {
    WindowSettings window = {};
    /// Folder of the fonts we ship (FontLibrary::defaultFolder() unless set).
    std::string fontFolder = {};
    /// Play sound through SDL's audio output (silent, with a line in the log, when none opens).
    bool sound = true;
    /// Stop after this many frames; 0 runs until the game quits or the window is closed.
    int frames = 0;
    /// Written (PNG) after the last frame when `frames` is above 0.
    std::string screenshotPath = {};
    /// Above 0: every frame advances the world by this many seconds (screenshots, tests);
    /// otherwise by the real time since the last frame.
    float fixedFrameSeconds = 0.0f;
    /// Real frame times are cut to this, seconds: a stall (a dragged window) is not a jump.
    float maxFrameSeconds = 0.1f;
};

/// A world drawn in a window. The world must outlive it.
class GameWindow {
public:
    /// Opens the window with its GL context and renderer, and the sound output when asked.
    /// Null, with the reason in `error`, when no window or context can be made; a missing sound
    /// output or font is only reported in the world's log.
    static std::unique_ptr<GameWindow> open(World& world, const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// One frame: SDL's events into the world's input, the display's size from the window, a
    /// world step of `seconds` (real seconds when negative; the options' fixed step when set),
    /// which draws the frame at its end, then the frame shown. False once the world asked to quit.
    bool frame(float seconds = -1.0f);

    Window& window() { return *m_window; }
    WindowInput& input() { return m_input; }
    FrameRenderer& renderer() { return *m_renderer; }
    /// Null when no sound output opened.
    SoundDevice* sound() { return m_sound.get(); }

private:
    GameWindow(World& world, const WindowOptions& options)
        : m_world(&world), m_options(options), m_input(world) {}
    void syncSize();

    World* m_world;
    WindowOptions m_options;
    std::unique_ptr<Window> m_window;
    WindowInput m_input;
    FrameRenderer* m_renderer = nullptr;
    std::unique_ptr<SoundDevice> m_sound;
    std::uint64_t m_lastTicks = 0;

public:
    /// Seconds of the game's own work since the last reset: world steps (which draw the frame
    /// at their end) and showing the frames, without the wait for the screen.
    struct FrameTimes {
        long long frames = 0;
        double stepSeconds = 0.0;
        double presentSeconds = 0.0;
    };
    const FrameTimes& frameTimes() const { return m_times; }
    void resetFrameTimes() { m_times = {}; }

private:
    FrameTimes m_times;
};

/// Runs the world in a window until it quits (or for `options.frames` frames, then writes the
/// screenshot when asked). The world's launch scene should be loaded already. Returns the
/// process exit code: 0, or 1 when the window cannot open or the screenshot cannot be written
/// (the reason in the world's log).
int runWindowed(World& world, const WindowOptions& options);

} // namespace engine
