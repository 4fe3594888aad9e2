#pragma once
// The pieces the desktop backends of the kits build their popups from: a root canvas of its
// own over everything, a blocker that swallows the pointer beneath, a window, labels and
// buttons (each a child named after what it does).
#include <functional>
#include <string>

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

} // namespace engine
