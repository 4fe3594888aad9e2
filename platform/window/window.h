#pragma once
// The desktop (and phone) window: SDL video with an OpenGL 3.3 core context (ES 3.0 on
// phones), and the translation of SDL's events into the world's input, focus and quit.
#include <memory>
#include <optional>
#include <string>

#include <SDL2/SDL.h>

#include "platform/core/input.h"
#include "platform/window/gl_api.h"

namespace engine {

class World;

/// A display to open windows on is there: SDL's video starts with a real (not dummy or
/// offscreen) driver. On Linux that needs DISPLAY or WAYLAND_DISPLAY to lead somewhere.
bool displayAvailable();

struct WindowSettings {
    std::string title = "Farm";
    /// Size in screen points; on a high-DPI screen the drawable has more pixels.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool highDpi = true;
    /// Not shown on screen (tests): it still draws and reads back its frames.
    bool hidden = false;
    /// Wait for the screen's refresh on every swap.
    bool vsync = true;
};

/// An SDL window with its GL context, current on the thread that made it.
class Window {
public:
    /// Null, with the reason in `error`, when no window or context can be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return m_window; }
    const GlApi& gl() const { return m_gl; }
    /// Size in screen points (what mouse events use).
    void windowSize(int& width, int& height) const;
    /// Size in pixels (the frame's size).
    void drawableSize(int& width, int& height) const;
    /// Pixels per inch of the window's screen (96 when unknown).
    float dpi() const;
    /// The GL renderer's own description ("llvmpipe (LLVM 15...)").
    std::string rendererName() const;
    void swap();

private:
    Window() = default;
    void openAccelerometer();
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    SDL_Sensor* m_accelerometer = nullptr;
    bool m_sensorStarted = false;
    GlApi m_gl;
};

/// The key an SDL key stands for; nullopt for keys the game does not know. The phone's back
/// key reads as Escape, the back action.
std::optional<Key> keyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

/// Gravity in units of g in the screen's frame (x right, y up the screen, z out of it) from an
/// accelerometer's reading in m/s² along the device's natural axes, for the display's
/// orientation.
Vec3 gravityOnScreen(const float deviceAcceleration[3], SDL_DisplayOrientation orientation);

/// Turns SDL events into the world's input queue, focus hook, screen size and quit request.
/// The pointer is the mouse's left button or the first finger on a touch screen; the touch
/// events SDL makes up from the mouse and the mouse events it makes up from touches are
/// ignored, so one touch is one pointer press. Every finger is also one of the input's
/// touches; the accelerometer, where there is one, feeds the input's acceleration.
class WindowInput {
public:
    explicit WindowInput(World& world) : m_world(&world) {}

    /// Window size in points and drawable size in pixels, to map event coordinates to screen
    /// pixels (origin bottom left).
    void setMetrics(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Handles one event; false when it was not one of ours.
    bool handle(const SDL_Event& event);

    /// Screen pixel (origin bottom left) of a window point (origin top left).
    Vec2 toScreen(float windowX, float windowY) const;
    /// Window point of a screen pixel (for tests that click at laid-out rectangles).
    Vec2 toWindow(Vec2 screen) const;
    bool hasFocus() const { return m_focus; }

private:
    void focus(bool hasFocus);

    World* m_world;
    int m_windowWidth = 1;
    int m_windowHeight = 1;
    int m_drawableWidth = 1;
    int m_drawableHeight = 1;
    bool m_focus = true;
    bool m_mouseDown = false;
    std::optional<SDL_FingerID> m_finger;
};

} // namespace engine
