/*
 * Turns page events into queued input for a world. Key codes go through keyFromBrowserCode, and
 * mouse and touch positions through toScreen, which uses the sizes from the latest setMetrics
 * call. The mouse and the first finger share one pointer: m_mouseDown and m_finger record who
 * holds it and are never both set. Hiding the page ends a press and clears both.
 */
#include "platform/window/browser_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/world.h"

namespace engine {

std::optional<Key> keyFromBrowserCode(std::string_view code) {
    auto suffix = [&](std::string_view prefix) -> std::optional<std::string_view> {
        if (code.size() > prefix.size() && code.substr(0, prefix.size()) == prefix)
            return code.substr(prefix.size());
        return std::nullopt;
    };
    // "KeyD" leaves "D", which is 3 past 'A' and so gives Key::A + 3. This and the two cases below
    // need the enum's letters, digits and function keys to be consecutive.
    if (auto letter = suffix("Key");
        letter && letter->size() == 1 && (*letter)[0] >= 'A' && (*letter)[0] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + ((*letter)[0] - 'A'));
    // The number pad shares the digit row's keys. "NumpadEnter" leaves more than one character and
    // falls through to the table.
    for (const std::string_view row : {"Digit", "Numpad"})
        if (auto digit = suffix(row); digit && digit->size() == 1 && (*digit)[0] >= '0' && (*digit)[0] <= '9')
            return static_cast<Key>(static_cast<int>(Key::Alpha0) + ((*digit)[0] - '0'));
    // "F12" gives n = 1 * 10 + 2 and so Key::F1 + 11; "F0", "F01" and "F13" give nullopt.
    if (auto number = suffix("F"); number && !number->empty() && number->size() <= 2) {
        int n = 0;
        for (const char c : *number) {
            if (c < '0' || c > '9')
                return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12 && (*number)[0] != '0')
            return static_cast<Key>(static_cast<int>(Key::F1) + (n - 1));
        return std::nullopt;
    }
    static constexpr std::array<std::pair<std::string_view, Key>, 30> kKeys{{
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},
        {"BrowserBack", Key::Escape},
        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"Insert", Key::Insert},
        {"Home", Key::Home},
        {"End", Key::End},
        {"PageUp", Key::PageUp},
        {"PageDown", Key::PageDown},
        {"ArrowUp", Key::UpArrow},
        {"ArrowDown", Key::DownArrow},
        {"ArrowLeft", Key::LeftArrow},
        {"ArrowRight", Key::RightArrow},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},
        {"Equal", Key::Plus},
        {"NumpadAdd", Key::Plus},
        {"Minus", Key::Minus},
        {"NumpadSubtract", Key::Minus},
        {"Comma", Key::Comma},
        {"Period", Key::Period},
        {"Slash", Key::Slash},
    }};
    for (const auto& [name, key] : kKeys)
        if (name == code)
            return key;
    return std::nullopt;
}

float canvasPixelScale(double devicePixelRatio, float cap) {
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0.0)
        return 1.0f;
    // A cap that is below 0.25 or not finite counts as 1. With a cap of 2, a ratio of 3 gives 2,
    // 1.5 stays and 0.1 is raised to 0.25.
    const double top = std::isfinite(cap) && cap >= 0.25f ? static_cast<double>(cap) : 1.0;
    return static_cast<float>(std::clamp(devicePixelRatio, 0.25, std::max(0.25, top)));
}

float canvasDpi(float pixelScale, bool coarsePointer) {
    return (coarsePointer ? 160.0f : 96.0f) * pixelScale;
}

// Sizes are kept above zero because toScreen and toCss divide by them.
void BrowserInput::setMetrics(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    m_cssWidth = std::isfinite(cssWidth) && cssWidth > 0.0 ? cssWidth : 1.0;
    m_cssHeight = std::isfinite(cssHeight) && cssHeight > 0.0 ? cssHeight : 1.0;
    m_pixelWidth = std::max(1, pixelWidth);
    m_pixelHeight = std::max(1, pixelHeight);
}

// With 800 x 600 CSS pixels and 1600 x 1200 canvas pixels, the point (10, 10) falls in pixel 20
// both ways and gives (20.5, 1179.5). A point off the canvas, as in a drag past its edge, is held
// to the border pixels.
Vec2 BrowserInput::toScreen(double cssX, double cssY) const {
    const double sx = static_cast<double>(m_pixelWidth) / m_cssWidth;
    const double sy = static_cast<double>(m_pixelHeight) / m_cssHeight;
    // The pixel under the point, counted from the bottom, at its middle.
    const double px = std::clamp(std::floor(cssX * sx), 0.0, static_cast<double>(m_pixelWidth - 1)) + 0.5;
    const double py = std::clamp(std::floor(cssY * sy), 0.0, static_cast<double>(m_pixelHeight - 1)) + 0.5;
    return {static_cast<float>(px), static_cast<float>(static_cast<double>(m_pixelHeight) - py)};
}

// Scales back without rounding: with the same sizes (20.5, 1179.5) gives (10.25, 10.25), the
// middle of the pixel and not the point it came from.
Vec2 BrowserInput::toCss(Vec2 screen) const {
    const double sx = m_cssWidth / static_cast<double>(m_pixelWidth);
    const double sy = m_cssHeight / static_cast<double>(m_pixelHeight);
    return {static_cast<float>(screen.x * sx),
            static_cast<float>((static_cast<double>(m_pixelHeight) - screen.y) * sy)};
}

bool BrowserInput::key(std::string_view code, bool down, bool repeat) {
    const std::optional<Key> key = keyFromBrowserCode(code);
    if (!key)
        return false;
    if (repeat)
        return true;
    if (down)
        m_world->input().queueKeyDown(*key);
    else
        m_world->input().queueKeyUp(*key);
    return true;
}

void BrowserInput::mouseMove(double cssX, double cssY) {
    m_world->input().queuePointerMove(toScreen(cssX, cssY));
}

// Comparing `down` with m_mouseDown drops a release whose press was refused or already ended by
// setVisible. A press is refused while a finger holds the pointer.
void BrowserInput::mouseButton(int button, bool down, double cssX, double cssY) {
    if (button != 0 || down == m_mouseDown || (down && m_finger))
        return;
    m_mouseDown = down;
    const Vec2 at = toScreen(cssX, cssY);
    if (down)
        m_world->input().queuePointerDown(at);
    else
        m_world->input().queuePointerUp(at);
}

// Each finger is queued as a touch, but only the one in m_finger also drives the pointer. If
// finger 7 lands and then 9, lifting 7 ends the press and 9 does not take over; the next finger to
// land can.
void BrowserInput::touch(BrowserTouchPhase phase, std::int64_t identifier, double cssX, double cssY) {
    Input& input = m_world->input();
    const Vec2 at = toScreen(cssX, cssY);
    switch (phase) {
    case BrowserTouchPhase::Start:
        input.queueTouchDown(identifier, at);
        if (!m_finger && !m_mouseDown) {
            m_finger = identifier;
            input.queuePointerDown(at);
        }
        return;
    case BrowserTouchPhase::Move:
        input.queueTouchMove(identifier, at);
        if (m_finger == identifier)
            input.queuePointerMove(at);
        return;
    case BrowserTouchPhase::End:
        input.queueTouchUp(identifier, at);
        break;
    case BrowserTouchPhase::Cancel:
        input.queueTouchCancel(identifier);
        break;
    }
    if (m_finger == identifier) {
        // A cancelled finger lifts the pointer too: nothing under it was meant to be pressed
        // twice, and the press must end somewhere.
        input.queuePointerUp(at);
        m_finger.reset();
    }
}

void BrowserInput::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!visible) {
        // Fingers on a page that was hidden never come up: the system has them now.
        m_world->input().queueTouchCancelAll();
        // One release is enough, as the pointer has one holder at a time. No event position is at
        // hand here, so the input's current one is used.
        if (m_finger || m_mouseDown)
            m_world->input().queuePointerUp(m_world->input().pointerPosition());
        m_finger.reset();
        m_mouseDown = false;
    }
    // Comes last, so that the releases are queued before the world hears that the focus is gone.
    m_world->setApplicationFocus(visible);
}

void BrowserInput::back() {
    m_world->input().queueKeyTap(Key::Escape);
}

} // namespace engine
