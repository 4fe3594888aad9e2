#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class Key : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Plus,
    Minus,
    Comma,
    Period,
    Slash,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// Where a touch is in its life on the frame it is read.
enum class TouchPhase : std::uint8_t {
    Began,      ///< the finger went down this frame
    Moved,      ///< it moved this frame
    Stationary, ///< held without moving this frame
    Ended,      ///< it was lifted this frame (listed this one frame more)
    Canceled,   ///< the system took it away (a call, a gesture); listed this one frame more
};

/// One finger on the screen.
struct Touch {
    /// Small and stable while the finger is down: the lowest id not in use when it went down.
    int id = 0;
    /// Screen pixels, origin at the bottom left.
    Vec2 position{0.0f};
    /// Movement since the last frame, pixels.
    Vec2 delta{0.0f};
    /// Where the finger went down.
    Vec2 startPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool ended() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

/// The id under which pointerAsTouch() reports the mouse, apart from every finger's.
inline constexpr int kPointerTouchId = -1;

/// "E", "Escape", "UpArrow", "Alpha1" ... (the enumerator names); nullopt for others.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

/// Keyboard and pointer state of one world, updated once per frame from queued events.
/// Events come from the window backend, from on-screen buttons, or from tests and scripts.
class Input {
public:
    /// Held down now.
    bool getKey(Key key) const { return m_held[index(key)]; }
    /// Went down during this frame.
    bool getKeyDown(Key key) const { return m_down[index(key)]; }
    /// Went up during this frame.
    bool getKeyUp(Key key) const { return m_up[index(key)]; }
    /// The device's back key went down this frame (Escape on the desktop).
    bool getBackKeyDown() const { return getKeyDown(Key::Escape); }
    /// -1, 0 or 1 from a pair of keys held (e.g. LeftArrow/RightArrow).
    float axis(Key negative, Key positive) const;

    /// The pointer (mouse or first touch) in screen pixels, origin at the bottom left.
    Vec2 pointerPosition() const { return m_pointer; }
    bool pointerHeld() const { return m_pointerHeld; }
    bool pointerDown() const { return m_pointerDown; }
    bool pointerUp() const { return m_pointerUp; }

    /// Pointer movement since the last frame, pixels.
    Vec2 pointerDelta() const { return m_pointerDelta; }

    /// Fingers down now, and those lifted or cancelled this frame, in the order they went down.
    const std::vector<Touch>& touches() const { return m_touches; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    /// The touch of that id this frame, or null.
    const Touch* findTouch(int id) const;
    /// The pointer as a touch of id kPointerTouchId while it is held or on the frame it went up,
    /// for controls that follow fingers and, on a desktop, the mouse alike; false otherwise.
    /// Controls look at it only when there are no touches: on a touch screen the pointer is
    /// the first finger, already among the touches.
    bool pointerAsTouch(Touch& out) const;

    /// The device's acceleration (gravity included) in units of g in the screen's frame: x to
    /// the right, y up the screen, z out of it. A phone lying flat reads (0, 0, -1); one held
    /// upright in front of the player reads (0, -1, 0). Nullopt without a sensor.
    const std::optional<Vec3>& acceleration() const { return m_acceleration; }

    /// Queue events; they take effect at the start of the next frame, in order.
    void queueKeyDown(Key key);
    void queueKeyUp(Key key);
    /// Down now and up on the frame after (a tap of the key).
    void queueKeyTap(Key key);
    void queuePointerMove(Vec2 position);
    void queuePointerDown(Vec2 position);
    void queuePointerUp(Vec2 position);
    /// A finger with the backend's own id (any value; ids of fingers lifted may come again)
    /// goes down, moves, lifts or is cancelled. Moves and lifts of unknown fingers are ignored.
    void queueTouchDown(std::int64_t finger, Vec2 position);
    void queueTouchMove(std::int64_t finger, Vec2 position);
    void queueTouchUp(std::int64_t finger, Vec2 position);
    void queueTouchCancel(std::int64_t finger);
    /// Every finger is cancelled (the window lost the focus).
    void queueTouchCancelAll();
    /// The sensor's reading; nullopt says the sensor is gone.
    void queueAcceleration(std::optional<Vec3> acceleration);

    /// Called by the world at the start of every frame.
    void beginFrame();

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    enum class EventKind : std::uint8_t {
        KeyDown,
        KeyUp,
        PointerMove,
        PointerDown,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        TouchCancelAll,
        Acceleration,
    };
    struct Event {
        EventKind kind;
        Key key;
        Vec2 position;
        bool tap = false;
        std::int64_t finger = 0;
        std::optional<Vec3> acceleration = std::nullopt;
    };
    struct Finger {
        std::int64_t backendId;
        int id;
        bool endPending = false; // lifted on the frame it went down: ends on the next
        bool cancelPending = false;
    };
    void beginTouchFrame();
    void applyTouch(const Event& e);
    int fingerIndex(std::int64_t backendId) const;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> m_held{};
    std::array<bool, kKeys> m_down{};
    std::array<bool, kKeys> m_up{};
    Vec2 m_pointer{0.0f};
    bool m_pointerHeld = false;
    bool m_pointerDown = false;
    bool m_pointerUp = false;
    Vec2 m_pointerDelta{0.0f};
    Vec2 m_pointerStart{0.0f};
    std::vector<Touch> m_touches;
    std::vector<Finger> m_fingers; // by the index of their touch in m_touches
    std::optional<Vec3> m_acceleration;
    std::vector<Event> m_queue;
    std::vector<Key> m_releaseNextFrame;
};

} // namespace engine
