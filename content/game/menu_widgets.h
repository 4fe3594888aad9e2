#pragma once
// Small builders for the interface of the game's scenes: panels, texts, buttons wired to
// named operations, and the loading panel every scene-changing owner carries.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/operations.h"
#include "platform/ui/alignment.h"
#include "platform/ui/rect_transform.h"

namespace skin {
enum class Icon;
}

namespace engine {
class Button;
class Component;
class Image;
class Object;
class Slider;
class Text;
struct Sprite;
} // namespace engine

struct LoadingPanel;

namespace content {

/// A rectangle of `size` whose centre sits at `position` from its parent's centre.
engine::RectSpec centred(engine::Vec2 position, engine::Vec2 size);

/// An image (a plain coloured box without a sprite).
engine::Image& addPanel(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                        engine::Color color, std::shared_ptr<const engine::Sprite> sprite = nullptr);
/// A text that does not take the pointer, so that it never hides the button beneath.
engine::Text& addText(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                      std::string text, int fontSize = 24,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// A button: an image with a Button and, when `caption` is not empty, a "Label" text.
engine::Button& addButton(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                          std::string caption, engine::Color color);
/// addButton wired to call `operation` ("Type.Name") on `target` when clicked.
engine::Button& addButton(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                          std::string caption, engine::Color color, engine::Component& target,
                          std::string operation, engine::OperationArg arg = {});

/// Puts the skin's `icon` on a button: beside its label (which moves over to make room), or
/// filling most of a button without one. Returns the icon's image (it does not take the
/// pointer).
engine::Image& addButtonIcon(engine::Button& button, skin::Icon icon);

/// A rounded, shadowed card behind texts or pictures (the skin's panel sprite, sliced).
engine::Image& addCard(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                       engine::Color color);

/// A full-screen loading panel (hidden) with its slider and percentage text, under `canvas`.
LoadingPanel addLoadingPanel(engine::Object& canvas, engine::Color background);

/// A popup as the main menu shows it: a dimmer over the screen (hidden) holding a window
/// with a title. Returns the popup's root; the window is its child "Window".
engine::Object& addPopupPanel(engine::Object& parent, std::string name, std::string title,
                              engine::Vec2 windowSize);

} // namespace content
