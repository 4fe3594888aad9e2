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
    // The numeric keypad's digits, apart from the row of digits above the letters.
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    Count
};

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

    /// Queue events; they take effect at the start of the next frame, in order.
    void queueKeyDown(Key key);
    void queueKeyUp(Key key);
    /// Down now and up on the frame after (a tap of the key).
    void queueKeyTap(Key key);
    void queuePointerMove(Vec2 position);
    void queuePointerDown(Vec2 position);
    void queuePointerUp(Vec2 position);

    /// Called by the world at the start of every frame.
    void beginFrame();

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    enum class EventKind : std::uint8_t { KeyDown, KeyUp, PointerMove, PointerDown, PointerUp };
    struct Event {
        EventKind kind;
        Key key;
        Vec2 position;
        bool tap = false;
    };
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> m_held{};
    std::array<bool, kKeys> m_down{};
    std::array<bool, kKeys> m_up{};
    Vec2 m_pointer{0.0f};
    bool m_pointerHeld = false;
    bool m_pointerDown = false;
    bool m_pointerUp = false;
    std::vector<Event> m_queue;
    std::vector<Key> m_releaseNextFrame;
};

} // namespace engine
