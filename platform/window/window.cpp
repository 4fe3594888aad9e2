/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into the engine's input.
 * Window::open starts video, then makes the window, the context and the GL functions in that
 * order; the destructor undoes this backwards, also after a failed opening. Events go through
 * WindowInput::handle, which translates keys, positions and sensor readings and queues them in the
 * world's Input. Positions depend on the sizes last given to setMetrics, so these have to follow
 * the window's. The mouse and one finger share a single pointer, tracked by m_mouseDown and
 * m_finger.
 */
#include "platform/window/window.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/world.h"

namespace engine {

namespace {

// Set before SDL's video starts: one path for touches and mouse (no made-up events either
// way), the phone's back key delivered as a key, and high-DPI pixels where the system asks.
void setHints() {
    // Left on, these two would deliver a touch a second time as a mouse event, and a click as a
    // touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // By default SDL asks X11's compositor to step aside for its windows; this turns that off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

// Needs the video subsystem running: without it the driver's name is null and the answer false.
// The drivers ruled out by name start without a screen to show anything on.
bool realVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

} // namespace

// Finds out by starting video for a moment. SDL counts the starts and stops of a subsystem, so
// video already running for an open window stays up.
bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset. With neither display server named, SDL is not started at
    // all.
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0'))
        return false;
#endif
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Has to be asked before the subsystem is let go, as the driver's name is gone afterwards.
    const bool real = realVideoDriver() && SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// Returns null at the first step that fails; the half-built Window then releases whatever exists
// by that point.
std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL's video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once video has started: the destructor always quits video, so an earlier Window
    // would give back a start it never had.
    std::unique_ptr<Window> window(new Window());
#ifdef FARM_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // This and the other attributes count for windows and contexts made later, so they stay above
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn into a framebuffer of the renderer's own (with its depth buffer) and
    // copied to the window, so the window's surface needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // The drawable may then have more pixels than the window has units, which is why windowSize
    // and drawableSize are separate.
    if (settings.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->m_window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, settings.width), std::max(1, settings.height), flags);
    if (window->m_window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr; // the destructor lets the video subsystem go
    }
    // SDL makes the new context current on this thread; loading the GL functions and setting the
    // swap interval both need that.
    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (window->m_context == nullptr) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    if (!window->m_gl.load(error))
        return nullptr;
    // The result is ignored: a driver that refuses the interval still leaves a usable window.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    window->openAccelerometer();
    return window;
}

// Reports no error and leaves m_accelerometer null when there is nothing to open, so the window
// does not depend on it. An opened sensor makes SDL send the SDL_SENSORUPDATE events that
// WindowInput::handle reads.
void Window::openAccelerometer() {
    // Desktops have none; a phone without one drives by the on-screen controls.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return;
    // Noted at once, so that the destructor balances the start even when no accelerometer is
    // found.
    m_sensorStarted = true;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            // The first accelerometer that opens is kept; one that fails is passed over for the
            // next.
            m_accelerometer = SDL_SensorOpen(i);
            if (m_accelerometer != nullptr)
                return;
        }
}

// The sensor goes before its subsystem, the context before its window, and video last. The tests
// cover a Window given up halfway through open.
Window::~Window() {
    if (m_accelerometer != nullptr)
        SDL_SensorClose(m_accelerometer);
    if (m_sensorStarted)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (m_context != nullptr)
        SDL_GL_DeleteContext(m_context);
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In window units, the ones SDL's mouse events use.
void Window::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(m_window, &width, &height);
}

// In pixels: with high DPI, a window of 800 x 600 units may give 1600 x 1200 here.
void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

// The diagonal density of the display the window is on now, so it can change when the window is
// moved. Gives 96 when the display is unknown, the query fails or the answer is 0.
float Window::dpi() const {
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
        return ddpi;
    return 96.0f;
}

// glGetString gives null on an error, and a std::string must not be built from null, so the name
// is then empty.
std::string Window::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(m_gl.glGetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

// With vsync on, this may wait for the display's next refresh.
void Window::swap() {
    SDL_GL_SwapWindow(m_window);
}

// The result is in units of g along the axes of the screen as it is held now. Turning the device
// within the plane of its screen leaves z alone, while x and y change sign or places.
Vec3 gravityOnScreen(const float deviceAcceleration[3], SDL_DisplayOrientation orientation) {
    // The sensor reads the push that holds the device up (+9.81 on the axis pointing up at
    // rest), along the axes of its natural orientation; gravity is the opposite.
    const Vec3 d = Vec3{deviceAcceleration[0], deviceAcceleration[1], deviceAcceleration[2]} / -9.80665f;
    switch (orientation) {
    // The sensor then reads about (9.81, 0, 0), so d is (-1, 0, 0) and the result (0, -1, 0), down
    // on the screen.
    case SDL_ORIENTATION_LANDSCAPE: // the device's right edge up
        return {-d.y, d.x, d.z};
    // Here d is (1, 0, 0), and the result is again (0, -1, 0).
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: // its left edge up
        return {d.y, -d.x, d.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return {-d.x, -d.y, d.z};
    // Upright portrait and an unknown orientation keep the sensor's own axes.
    default:
        return d;
    }
}

// Goes by keycode, so letters follow the user's keyboard layout; the back key is recognised by
// scancode as well. A key without a counterpart gives nullopt, which handle reports as not
// handled.
std::optional<Key> keyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_AC_BACK)
        return Key::Escape;
    // The three ranges are mapped by distance, which needs Key to list its letters, digits and
    // function keys in unbroken runs in SDL's order: SDLK_c lies 2 past SDLK_a and gives the value
    // 2 past Key::A.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    // The size has to equal the number of pairs. Too small does not compile; too large adds pairs
    // with keycode 0, which is SDLK_UNKNOWN, and unknown keys would then pass for a real one.
    static constexpr std::array<std::pair<SDL_Keycode, Key>, 26> kKeys{{
        {SDLK_SPACE, Key::Space},         {SDLK_RETURN, Key::Return},     {SDLK_KP_ENTER, Key::Return},
        {SDLK_ESCAPE, Key::Escape},       {SDLK_AC_BACK, Key::Escape},    {SDLK_TAB, Key::Tab},
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},     {SDLK_INSERT, Key::Insert},
        {SDLK_HOME, Key::Home},           {SDLK_END, Key::End},           {SDLK_PAGEUP, Key::PageUp},
        {SDLK_PAGEDOWN, Key::PageDown},   {SDLK_UP, Key::UpArrow},        {SDLK_DOWN, Key::DownArrow},
        {SDLK_LEFT, Key::LeftArrow},      {SDLK_RIGHT, Key::RightArrow},  {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RSHIFT, Key::RightShift},   {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl},
        {SDLK_LALT, Key::LeftAlt},        {SDLK_RALT, Key::RightAlt},     {SDLK_PLUS, Key::Plus},
        {SDLK_MINUS, Key::Minus},         {SDLK_COMMA, Key::Comma},
    }};
    for (const auto& [sdl, ours] : kKeys)
        if (sdl == key)
            return ours;
    if (key == SDLK_PERIOD)
        return Key::Period;
    if (key == SDLK_SLASH)
        return Key::Slash;
    // The equals key counts as plus without Shift, since the two share a key on many layouts.
    if (key == SDLK_KP_PLUS || key == SDLK_EQUALS)
        return Key::Plus;
    if (key == SDLK_KP_MINUS)
        return Key::Minus;
    return std::nullopt;
}

// At least 1 each, so that a window reporting a size of 0 does not make toScreen and toWindow
// divide by zero.
void WindowInput::setMetrics(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    m_windowWidth = std::max(1, windowWidth);
    m_windowHeight = std::max(1, windowHeight);
    m_drawableWidth = std::max(1, drawableWidth);
    m_drawableHeight = std::max(1, drawableHeight);
}

// With a window of 800 x 600 and a drawable of 1600 x 1200 both scales are 2, and the top left
// point (0, 0) gives (1, 1199).
Vec2 WindowInput::toScreen(float windowX, float windowY) const {
    // The middle of the pixel under the point, counted from the bottom.
    const float sx = static_cast<float>(m_drawableWidth) / static_cast<float>(m_windowWidth);
    const float sy = static_cast<float>(m_drawableHeight) / static_cast<float>(m_windowHeight);
    return {(windowX + 0.5f) * sx, (static_cast<float>(m_windowHeight) - windowY - 0.5f) * sy};
}

Vec2 WindowInput::toWindow(Vec2 screen) const {
    const float sx = static_cast<float>(m_drawableWidth) / static_cast<float>(m_windowWidth);
    const float sy = static_cast<float>(m_drawableHeight) / static_cast<float>(m_windowHeight);
    return {screen.x / sx - 0.5f, static_cast<float>(m_windowHeight) - screen.y / sy - 0.5f};
}

// Passes on changes only. Going to the background can bring both a lost window focus and
// SDL_APP_WILLENTERBACKGROUND, and the world is told once.
void WindowInput::focus(bool hasFocus) {
    if (hasFocus == m_focus)
        return;
    m_focus = hasFocus;
    if (!hasFocus) {
        // Fingers on a window that lost the focus never come up: the system has them now.
        m_world->input().queueTouchCancelAll();
    }
    m_world->setApplicationFocus(hasFocus);
}

// True means the event is dealt with, even if it was dropped on purpose; false is for unmapped
// keys and other event types.
bool WindowInput::handle(const SDL_Event& event) {
    Input& input = m_world->input();
    switch (event.type) {
    case SDL_QUIT:
        m_world->quit();
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key sends further downs marked as repeats; dropping them leaves one down for each
        // press.
        if (event.key.repeat != 0)
            return true;
        const std::optional<Key> key = keyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        if (!key)
            return false;
        if (event.type == SDL_KEYDOWN)
            input.queueKeyDown(*key);
        else
            input.queueKeyUp(*key);
        return true;
    }
    case SDL_MOUSEMOTION:
        // The finger events already move the pointer, so a mouse event made from a touch would
        // move it twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return true;
        input.queuePointerMove(
            toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return true;
        const Vec2 at = toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Drops a second down or a lone up, so the mouse's downs and ups alternate.
        if (down == m_mouseDown)
            return true;
        m_mouseDown = down;
        if (down)
            input.queuePointerDown(at);
        else
            input.queuePointerUp(at);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Fingers come as fractions of the window. Every finger is a touch; the first one down
        // is also the pointer.
        const Vec2 at{event.tfinger.x * static_cast<float>(m_drawableWidth),
                      (1.0f - event.tfinger.y) * static_cast<float>(m_drawableHeight)};
        const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN)
            input.queueTouchDown(finger, at);
        else if (event.type == SDL_FINGERMOTION)
            input.queueTouchMove(finger, at);
        else
            input.queueTouchUp(finger, at);
        if (event.type == SDL_FINGERDOWN) {
            // A finger landing while another finger or the mouse holds the pointer stays a plain
            // touch. It does not take over later either, since the pointer is claimed only when a
            // finger comes down.
            if (m_finger || m_mouseDown)
                return true;
            m_finger = event.tfinger.fingerId;
            input.queuePointerDown(at);
        } else if (m_finger && *m_finger == event.tfinger.fingerId) {
            if (event.type == SDL_FINGERMOTION) {
                input.queuePointerMove(at);
            } else {
                input.queuePointerUp(at);
                // Lets the next finger to land become the pointer.
                m_finger.reset();
            }
        }
        return true;
    }
    case SDL_SENSORUPDATE:
        // The lookup gives null if the sensor was closed after the event was queued. Orientation
        // is read for each reading, so gravity follows a turned screen.
        if (SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
            sensor != nullptr && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL)
            input.queueAcceleration(gravityOnScreen(event.sensor.data, SDL_GetDisplayOrientation(0)));
        return true;
    // Other window events, such as a resize, count as handled although nothing is done with them
    // here.
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            focus(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            focus(false);
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        // A phone may end the app in the background without another word: the focus hook is
        // where the game saves.
        focus(false);
        return true;
    // Has no effect if SDL_WINDOWEVENT_FOCUS_GAINED came first, since focus ignores a repeated
    // state.
    case SDL_APP_DIDENTERFOREGROUND:
        focus(true);
        return true;
    default:
        return false;
    }
}

} // namespace engine
