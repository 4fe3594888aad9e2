#pragma once
// The browser's events turned into a world's input, focus and screen size. The page's events
// come in CSS pixels with the origin at the top left of the canvas; the game draws into a
// canvas of more pixels on a high-density screen (up to a cap, see canvasPixelScale). Nothing
// here needs the browser, so the desktop's tests run it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/input.h"

namespace engine {

class World;

/// The key a KeyboardEvent's `code` ("KeyA", "Digit1", "ArrowUp", "Enter", ...) stands for;
/// nullopt for keys the game does not know. The browser's own back key reads as Escape, the
/// back action, as the phone's back key does on the desktop build.
std::optional<Key> keyFromBrowserCode(std::string_view code);

/// Canvas pixels per CSS pixel for a screen of `devicePixelRatio`: the ratio itself up to
/// `cap` (phones of ratio 3 draw at 2, which looks the same at arm's length and fills a
/// third as many pixels), never below 1/4; 1 for a ratio that is not a positive number.
float canvasPixelScale(double devicePixelRatio, float cap);

/// Pixels per inch of the canvas: a CSS pixel is about 1/96 inch on a desktop screen and about
/// 1/160 inch on a phone's (a coarse pointer), times the canvas's pixels per CSS pixel.
float canvasDpi(float pixelScale, bool coarsePointer);

enum class BrowserTouchPhase : std::uint8_t { Start, Move, End, Cancel };

/// Feeds one world's input from the page. The pointer is the mouse's left button or the first
/// finger down; the mouse events a browser makes up from touches never arrive (the page keeps
/// them from being made), so one touch is one pointer press. Every finger is also one of the
/// input's touches. A hidden page is an application without the focus: its fingers are
/// cancelled and the world is told, once per change.
class BrowserInput {
public:
    explicit BrowserInput(World& world) : m_world(&world) {}

    /// The canvas's size in CSS pixels and in its own pixels.
    void setMetrics(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    /// Screen pixel (origin bottom left, the middle of the pixel) of a CSS point on the canvas.
    Vec2 toScreen(double cssX, double cssY) const;
    /// CSS point on the canvas (origin top left) of a screen pixel (origin bottom left).
    Vec2 toCss(Vec2 screen) const;

    /// True when the key is one of the game's (the page then keeps it from the browser).
    bool key(std::string_view code, bool down, bool repeat);
    void mouseMove(double cssX, double cssY);
    /// `button` as in MouseEvent.button (0 is the main button; the others are ignored).
    void mouseButton(int button, bool down, double cssX, double cssY);
    void touch(BrowserTouchPhase phase, std::int64_t identifier, double cssX, double cssY);
    /// The page was shown or hidden.
    void setVisible(bool visible);
    bool visible() const { return m_visible; }
    /// The browser's back gesture or button: the game's back action (Escape, down then up).
    void back();

private:
    World* m_world;
    double m_cssWidth = 1.0;
    double m_cssHeight = 1.0;
    int m_pixelWidth = 1;
    int m_pixelHeight = 1;
    bool m_visible = true;
    bool m_mouseDown = false;
    std::optional<std::int64_t> m_finger;
};

} // namespace engine
