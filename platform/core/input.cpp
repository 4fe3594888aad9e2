/*
 * Turns queued keyboard, pointer, touch and sensor events into a state that stays fixed for a
 * whole frame. The queue methods only append to m_queue; beginFrame clears the one-frame flags,
 * ages the touches, then applies the events in order, so readers see changes only after it has
 * run. Touches live in two parallel vectors, m_touches for readers and m_fingers for bookkeeping,
 * which must grow and shrink together. A press and lift within one frame is spread over two frames
 * for touches, and a key tap is released on the frame after its press.
 */
#include "platform/core/input.h"

namespace engine {

namespace {
// Indexed by the enumerator's value, so the order must match Key exactly: "A" is 1 and "Alpha0" is
// 27. A name left out would shift those after it and leave an empty one at the end.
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
    "F8",        "F9",        "F10",        "F11",       "F12",
};
} // namespace

// The search starts at 1, so "None" gives nullopt like an unknown name. The comparison is exact,
// case included.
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

// Both keys held cancel out to 0.
float Input::axis(Key negative, Key positive) const {
    return (getKey(positive) ? 1.0f : 0.0f) - (getKey(negative) ? 1.0f : 0.0f);
}

void Input::queueKeyDown(Key key) {
    m_queue.push_back({EventKind::KeyDown, key, {}});
}
void Input::queueKeyUp(Key key) {
    m_queue.push_back({EventKind::KeyUp, key, {}});
}
// Queues only the press; the tap flag makes beginFrame schedule the release for the following
// frame.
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

void Input::queueTouchDown(std::int64_t finger, Vec2 p) {
    m_queue.push_back({EventKind::TouchDown, Key::None, p, false, finger});
}
void Input::queueTouchMove(std::int64_t finger, Vec2 p) {
    m_queue.push_back({EventKind::TouchMove, Key::None, p, false, finger});
}
void Input::queueTouchUp(std::int64_t finger, Vec2 p) {
    m_queue.push_back({EventKind::TouchUp, Key::None, p, false, finger});
}
void Input::queueTouchCancel(std::int64_t finger) {
    m_queue.push_back({EventKind::TouchCancel, Key::None, {}, false, finger});
}
void Input::queueTouchCancelAll() {
    m_queue.push_back({EventKind::TouchCancelAll, Key::None, {}});
}
void Input::queueAcceleration(std::optional<Vec3> acceleration) {
    m_queue.push_back({EventKind::Acceleration, Key::None, {}, false, 0, acceleration});
}

// The pointer leads into m_touches, so it must not be kept past the next beginFrame, which may
// erase or add elements.
const Touch* Input::findTouch(int id) const {
    for (const Touch& t : m_touches)
        if (t.id == id)
            return &t;
    return nullptr;
}

// A press and release within one frame reads as Ended, since the pointer is no longer held. A
// release followed by a new press in one frame reads as Began.
bool Input::pointerAsTouch(Touch& out) const {
    if (!m_pointerHeld && !m_pointerUp)
        return false;
    out.id = kPointerTouchId;
    out.position = m_pointer;
    out.delta = m_pointerDelta;
    out.startPosition = m_pointerStart;
    if (m_pointerUp && !m_pointerHeld)
        out.phase = TouchPhase::Ended;
    else if (m_pointerDown)
        out.phase = TouchPhase::Began;
    else
        out.phase = m_pointerDelta == Vec2{0.0f} ? TouchPhase::Stationary : TouchPhase::Moved;
    return true;
}

// Ended touches are skipped because the backend may reuse a finger's id while the old touch is
// still listed for its last frame.
int Input::fingerIndex(std::int64_t backendId) const {
    for (std::size_t i = 0; i < m_fingers.size(); ++i)
        if (m_fingers[i].backendId == backendId && !m_touches[i].ended())
            return static_cast<int>(i);
    return -1;
}

void Input::beginTouchFrame() {
    // Touches that ended last frame go; a finger that went down and up within one frame was
    // kept as Began so that controls saw the press, and ends now.
    for (std::size_t i = m_touches.size(); i-- > 0;)
        if (m_touches[i].ended()) {
            // Both vectors lose the same index, or fingers would be paired with the wrong touches.
            // Walking backwards keeps the indices still to be visited valid.
            m_touches.erase(m_touches.begin() + static_cast<std::ptrdiff_t>(i));
            m_fingers.erase(m_fingers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (std::size_t i = 0; i < m_touches.size(); ++i) {
        Touch& t = m_touches[i];
        t.delta = Vec2{0.0f};
        if (m_fingers[i].endPending) {
            t.phase = m_fingers[i].cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            m_fingers[i].endPending = false;
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }
}

void Input::applyTouch(const Event& e) {
    if (e.kind == EventKind::TouchCancelAll) {
        for (std::size_t i = 0; i < m_touches.size(); ++i)
            if (!m_touches[i].ended()) {
                // Applies at once even to a touch that began this frame; dropping the pending end
                // keeps beginTouchFrame from ending it a second time.
                m_touches[i].phase = TouchPhase::Canceled;
                m_fingers[i].endPending = false;
            }
        return;
    }
    const int index = fingerIndex(e.finger);
    if (e.kind == EventKind::TouchDown && index < 0) {
        // Ids of touches ended this frame still count as taken. With 0 and 2 listed, the new
        // finger gets 1.
        int id = 0;
        while (findTouch(id) != nullptr)
            ++id;
        m_touches.push_back({id, e.position, Vec2{0.0f}, e.position, TouchPhase::Began});
        m_fingers.push_back({e.finger, id});
        return;
    }
    if (index < 0)
        return; // a move or lift of a finger we never saw go down
    Touch& t = m_touches[static_cast<std::size_t>(index)];
    Finger& f = m_fingers[static_cast<std::size_t>(index)];
    // Once its end is pending, the touch takes no more events this frame.
    if (f.endPending)
        return;
    switch (e.kind) {
    case EventKind::TouchDown: // a second down of a finger already down: a move
    case EventKind::TouchMove:
        // Adds up over the frame: moves from 10 to 14 and then to 11 leave a delta of 1.
        t.delta += e.position - t.position;
        t.position = e.position;
        // Began outranks Moved, so a finger that lands and slides within one frame still shows its
        // press.
        if (t.phase != TouchPhase::Began)
            t.phase = TouchPhase::Moved;
        break;
    case EventKind::TouchUp:
    case EventKind::TouchCancel:
        if (e.kind == EventKind::TouchUp) {
            t.delta += e.position - t.position;
            t.position = e.position;
        }
        // Ending at once would overwrite Began before any control had seen it, so the end waits
        // for beginTouchFrame.
        if (t.phase == TouchPhase::Began) {
            f.endPending = true;
            f.cancelPending = e.kind == EventKind::TouchCancel;
        } else {
            t.phase = e.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
    default:
        break;
    }
}

// Must run once per frame before anything reads the state; a second run would wipe the down and up
// flags before they were seen.
void Input::beginFrame() {
    m_down.fill(false);
    m_up.fill(false);
    m_pointerDown = false;
    m_pointerUp = false;
    const Vec2 pointerBefore = m_pointer;
    beginTouchFrame();

    // Keys tapped on the previous frame go up now, after that frame saw them held.
    std::vector<Key> release;
    // Emptied before the events are applied, so that taps added below wait for the next frame.
    release.swap(m_releaseNextFrame);
    std::vector<Event> events;
    events.swap(m_queue);
    // Releases go before new events, so a key tapped again on this frame counts as a fresh press
    // and reports both up and down.
    for (Key k : release) {
        m_held[index(k)] = false;
        m_up[index(k)] = true;
    }
    for (const Event& e : events) {
        switch (e.kind) {
        case EventKind::KeyDown:
            // Repeated downs of a held key do not count as new presses.
            if (!m_held[index(e.key)])
                m_down[index(e.key)] = true;
            m_held[index(e.key)] = true;
            if (e.tap)
                m_releaseNextFrame.push_back(e.key);
            break;
        case EventKind::KeyUp:
            // Only a key that was held reports going up.
            if (m_held[index(e.key)])
                m_up[index(e.key)] = true;
            m_held[index(e.key)] = false;
            break;
        case EventKind::PointerMove:
            m_pointer = e.position;
            break;
        case EventKind::PointerDown:
            m_pointer = e.position;
            m_pointerStart = e.position;
            m_pointerHeld = true;
            m_pointerDown = true;
            break;
        case EventKind::PointerUp:
            m_pointer = e.position;
            m_pointerHeld = false;
            m_pointerUp = true;
            break;
        case EventKind::Acceleration:
            m_acceleration = e.acceleration;
            break;
        default:
            applyTouch(e);
            break;
        }
    }
    // The net movement over the frame, however many events made it up, including a jump to where a
    // press landed.
    m_pointerDelta = m_pointer - pointerBefore;
}

} // namespace engine
