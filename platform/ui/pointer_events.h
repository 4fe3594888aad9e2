#pragma once
// What the interface's event system tells widgets about the pointer. A component takes an
// event by deriving from the matching handler; the event goes to the nearest object, from
// the one under the pointer up through its ancestors, that has an active, enabled component
// taking it, and there to each such component.
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class Object;

struct PointerEventData {
    /// Screen pixels, origin bottom left.
    Vec2 position{0.0f};
    /// Movement since the last frame.
    Vec2 delta{0.0f};
    /// Where the pointer went down.
    Vec2 pressPosition{0.0f};
    /// The topmost raycast target under the pointer now (null over nothing).
    Ref<Object> hit;
    /// The object that took the press (its down handler, else its click handler).
    Ref<Object> pointerPress;
    /// The object that takes drags of this press.
    Ref<Object> pointerDrag;
    bool dragging = false;
    /// Down and up on the same object make a click unless a drag of another object took over.
    bool eligibleForClick = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};
/// Goes to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& event) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& event) = 0;
};
/// A drag begins once the held pointer has moved the drag threshold from where it went down.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& event) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& event) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& event) = 0;
};
/// The object became the selected one (UiSystem::selected()).
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void onDeselect() = 0;
};

} // namespace engine
