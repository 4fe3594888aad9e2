#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace engine {

enum class ScrollMovement {
    /// The content can be dragged anywhere.
    Unrestricted,
    /// The content stops at its edges: the normalised position stays within 0 to 1.
    Clamped,
};

/// A scroll view: a content rectangle moved behind a viewport by dragging or by setting the
/// normalised position. Horizontal 0 puts the content's left edge at the viewport's left edge
/// and 1 its right edge at the viewport's right edge; vertical 0 is the bottom, 1 the top.
/// Dragging stops where it is released (no inertia or spring).
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    /// Raised with the normalised position after it changes by a drag or a setter.
    Event<Vec2> onValueChanged;

    RectTransform* content() const { return m_content.get(); }
    void setContent(RectTransform* content) { m_content = Ref<RectTransform>(content); }
    /// The viewport: this object's rectangle unless set.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport) { m_viewport = Ref<RectTransform>(viewport); }
    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool on) { m_horizontal = on; }
    bool vertical() const { return m_vertical; }
    void setVertical(bool on) { m_vertical = on; }
    ScrollMovement movementType() const { return m_movement; }
    void setMovementType(ScrollMovement movement) { m_movement = movement; }

    /// Read from where the content is now. When the content is no wider than the viewport it
    /// reads 1 if the content's left edge lies left of the viewport's, else 0.
    float horizontalNormalizedPosition() const;
    /// Moves the content (values outside 0..1 pass unchanged; NaN is refused).
    void setHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(Vec2 value);

    /// The content's box in the viewport's own space.
    UiRect contentBounds() const;

    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;

private:
    float normalized(int axis) const;
    void setNormalized(int axis, float value, bool notify);
    void clampContent();

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    ScrollMovement m_movement = ScrollMovement::Clamped;
    bool m_dragging = false;
    Vec2 m_dragStartPointer{0.0f};
    Vec2 m_dragStartContent{0.0f};
};

} // namespace engine
