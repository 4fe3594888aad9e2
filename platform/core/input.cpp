#include "platform/core/input.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "None",      "A",         "B",          "C",         "D",          "E",           "F",
    "G",         "H",         "I",          "J",         "K",          "L",           "M",
    "N",         "O",         "P",          "Q",         "R",          "S",           "T",
    "U",         "V",         "W",          "X",         "Y",          "Z",           "Alpha0",
    "Alpha1",    "Alpha2",    "Alpha3",     "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",    "Alpha9",    "Space",      "Return",    "Escape",     "Tab",         "Backspace",
    "Delete",    "Insert",    "Home",       "End",       "PageUp",     "PageDown",    "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",  "Plus",       "Minus",     "Comma",      "Period",      "Slash",
    "F1",        "F2",        "F3",         "F4",        "F5",         "F6",          "F7",
    "F8",        "F9",        "F10",        "F11",       "F12",        "Keypad0",     "Keypad1",
    "Keypad2",   "Keypad3",   "Keypad4",    "Keypad5",   "Keypad6",    "Keypad7",     "Keypad8",
    "Keypad9",
};
} // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view("None");
}

float Input::axis(Key negative, Key positive) const {
    return (getKey(positive) ? 1.0f : 0.0f) - (getKey(negative) ? 1.0f : 0.0f);
}

void Input::queueKeyDown(Key key) {
    m_queue.push_back({EventKind::KeyDown, key, {}});
}
void Input::queueKeyUp(Key key) {
    m_queue.push_back({EventKind::KeyUp, key, {}});
}
void Input::queueKeyTap(Key key) {
    m_queue.push_back({EventKind::KeyDown, key, {}, true});
}
void Input::queuePointerMove(Vec2 p) {
    m_queue.push_back({EventKind::PointerMove, Key::None, p});
}
void Input::queuePointerDown(Vec2 p) {
    m_queue.push_back({EventKind::PointerDown, Key::None, p});
}
void Input::queuePointerUp(Vec2 p) {
    m_queue.push_back({EventKind::PointerUp, Key::None, p});
}

void Input::beginFrame() {
    m_down.fill(false);
    m_up.fill(false);
    m_pointerDown = false;
    m_pointerUp = false;

    // Keys tapped on the previous frame go up now, after that frame saw them held.
    std::vector<Key> release;
    release.swap(m_releaseNextFrame);
    std::vector<Event> events;
    events.swap(m_queue);
    for (Key k : release) {
        m_held[index(k)] = false;
        m_up[index(k)] = true;
    }
    for (const Event& e : events) {
        switch (e.kind) {
        case EventKind::KeyDown:
            if (!m_held[index(e.key)])
                m_down[index(e.key)] = true;
            m_held[index(e.key)] = true;
            if (e.tap)
                m_releaseNextFrame.push_back(e.key);
            break;
        case EventKind::KeyUp:
            if (m_held[index(e.key)])
                m_up[index(e.key)] = true;
            m_held[index(e.key)] = false;
            break;
        case EventKind::PointerMove:
            m_pointer = e.position;
            break;
        case EventKind::PointerDown:
            m_pointer = e.position;
            m_pointerHeld = true;
            m_pointerDown = true;
            break;
        case EventKind::PointerUp:
            m_pointer = e.position;
            m_pointerHeld = false;
            m_pointerUp = true;
            break;
        }
    }
}

} // namespace engine
