/*
 * Moves a content rectangle behind a viewport, with the content's anchored position as the only
 * record of how far it is scrolled: normalised positions are measured afresh from the two
 * rectangles on each read. Setters turn a fraction into a shift along one axis. A drag adds the
 * pointer's travel to the content position captured at its start, then pulls the result back into
 * range. onDrag does nothing until onBeginDrag has found a starting point, and onEndDrag stops it
 * again.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace engine {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_viewport.get())
        return v;
    return getComponent<RectTransform>();
}

UiRect ScrollRect::contentBounds() const {
    const RectTransform* content = m_content.get();
    const RectTransform* view = viewport();
    if (content == nullptr || view == nullptr)
        return {};
    const UiRect r = content->rect();
    Vec2 lo(0.0f);
    Vec2 hi(0.0f);
    // All four corners are converted, since under rotation any of them can become the outermost;
    // the result is the upright box around them.
    const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = content->convertPoint(corners[i], *view);
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float ScrollRect::normalized(int axis) const {
    const RectTransform* view = viewport();
    if (m_content.get() == nullptr || view == nullptr)
        return 0.0f;
    const UiRect c = contentBounds();
    const UiRect v = view->rect();
    // Content 300 wide in a viewport 100 wide hides 200; with its left edge 50 left of the
    // viewport's it reads 50 / 200 = 0.25.
    const float hidden = c.size()[axis] - v.size()[axis];
    // Content that fits leaves nothing to divide by. Both answers lie within 0 to 1, so
    // clampContent leaves such content where it was dragged.
    if (hidden <= 0.0f)
        return v.min()[axis] > c.min()[axis] ? 1.0f : 0.0f;
    return (v.min()[axis] - c.min()[axis]) / hidden;
}

void ScrollRect::setNormalized(int axis, float value, bool notify) {
    if (std::isnan(value)) {
        world().log().error("Scroll view \"" + object().path() + "\": position NaN refused");
        return;
    }
    RectTransform* content = m_content.get();
    const RectTransform* view = viewport();
    if (content == nullptr || view == nullptr)
        return;
    const UiRect c = contentBounds();
    const UiRect v = view->rect();
    const float hidden = c.size()[axis] - v.size()[axis];
    // The inverse of normalized(): with 200 hidden and the viewport starting at 0, 0.25 wants the
    // content to start at -50. Smaller content makes hidden negative and still works: 60 in 100 at
    // value 1 starts at 40, so the far edges meet.
    const float wantedMin = v.min()[axis] - value * hidden;
    Vec2 shift(0.0f);
    shift[axis] = wantedMin - c.min()[axis];
    if (shift[axis] == 0.0f)
        return;
    // The shift is in the viewport's space; the anchored position in the content's parent's.
    const RectTransform* parent = content->parentRect();
    Vec2 delta = shift;
    // The difference of two converted points is a pure direction: the offset between the spaces
    // cancels, while scale and rotation stay.
    if (parent != nullptr && parent != view)
        delta = view->convertPoint(shift, *parent) - view->convertPoint(Vec2(0.0f), *parent);
    content->setAnchoredPosition(content->anchoredPosition() + delta);
    if (notify)
        onValueChanged.raise(normalizedPosition());
}

float ScrollRect::horizontalNormalizedPosition() const {
    return normalized(0);
}
void ScrollRect::setHorizontalNormalizedPosition(float value) {
    setNormalized(0, value, true);
}
float ScrollRect::verticalNormalizedPosition() const {
    return normalized(1);
}
void ScrollRect::setVerticalNormalizedPosition(float value) {
    setNormalized(1, value, true);
}
void ScrollRect::setNormalizedPosition(Vec2 value) {
    // Each axis is set on its own, so a change in both raises the event twice, and a NaN in one
    // does not stop the other.
    setNormalized(0, value.x, true);
    setNormalized(1, value.y, true);
}

void ScrollRect::clampContent() {
    if (m_movement != ScrollMovement::Clamped)
        return;
    for (int axis = 0; axis < 2; ++axis) {
        const float n = normalized(axis);
        const float clamped = std::clamp(n, 0.0f, 1.0f);
        // Silent, because onDrag raises the event itself once both axes have settled.
        if (n != clamped)
            setNormalized(axis, clamped, false);
    }
}

void ScrollRect::onBeginDrag(PointerEventData& event) {
    RectTransform* content = m_content.get();
    if (content == nullptr || !isActiveAndEnabled())
        return;
    // From where the pointer went down, so that the content keeps under the finger.
    const RectTransform* space = content->parentRect();
    const auto p = space != nullptr ? space->localPointFromScreen(event.pressPosition)
                                    : std::optional<Vec2>(event.pressPosition);
    // With no point in the parent's space there is nothing to measure from, so the drag does not
    // start.
    if (!p)
        return;
    m_dragging = true;
    m_dragStartPointer = *p;
    m_dragStartContent = content->anchoredPosition();
}

void ScrollRect::onDrag(PointerEventData& event) {
    RectTransform* content = m_content.get();
    if (!m_dragging || content == nullptr || !isActiveAndEnabled())
        return;
    const RectTransform* space = content->parentRect();
    const auto p =
        space != nullptr ? space->localPointFromScreen(event.position) : std::optional<Vec2>(event.position);
    if (!p)
        return;
    // Travel is counted from the press, not from the last event. With clamping, a pointer that
    // went 30 past the edge must come back 30 before the content moves.
    Vec2 moved = *p - m_dragStartPointer;
    if (!m_horizontal)
        moved.x = 0.0f;
    if (!m_vertical)
        moved.y = 0.0f;
    const Vec2 before = content->anchoredPosition();
    content->setAnchoredPosition(m_dragStartContent + moved);
    clampContent();
    // Compared after clamping, so pushing against an edge raises nothing.
    if (content->anchoredPosition() != before)
        onValueChanged.raise(normalizedPosition());
}

void ScrollRect::onEndDrag(PointerEventData&) {
    m_dragging = false;
}

} // namespace engine
