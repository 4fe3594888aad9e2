#pragma once
// The pieces the desktop backends of the kits build their popups from: a root canvas of its
// own over everything, a blocker that swallows the pointer beneath, a window, labels and
// buttons (each a child named after what it does).
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/alignment.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Button;
class Object;
class Text;
class World;

/// A root canvas `name` (sort order `sortOrder`, scaled to a 1280 x 720 reference) with
/// "Blocker" and a window `windowSize` named "Window"; returns the window.
Object& buildKitPopup(World& world, const std::string& name, int sortOrder, Vec2 windowSize);
Text& addKitLabel(Object& parent, const std::string& name, const std::string& text, const RectSpec& layout,
                  int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter);
Button& addKitButton(Object& parent, const std::string& name, const std::string& caption,
                     const RectSpec& layout, Color color, std::function<void()> onClick);

/// The kit word `name` (kitword) in the current language when the loaded word table holds it,
/// else `english`.
std::string kitWord(World& world, std::string_view name, std::string_view english);
/// Has `text` show the kit word `name` and follow the language when the loaded word table holds
/// it; otherwise the text keeps what it shows.
Text& localizeKitText(Text& text, std::string_view name);
/// The same for the caption of a button made by addKitButton.
Button& localizeKitCaption(Button& button, std::string_view name);

} // namespace engine
