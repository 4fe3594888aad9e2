/*
 * Sizes and places the active children of an object as one row or column. Fitting comes first,
 * because arranging reads the rectangle that fitting may just have resized. Both steps gather the
 * same children and index vectors by a main axis and a cross axis, so one body of code serves rows
 * and columns. Results go out through RectTransform setters, and only where a value differs.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Inactive children, those awaiting removal and those with no RectTransform take up neither room
// nor spacing.
std::vector<RectTransform*> laidOutChildren(const Object& o) {
    std::vector<RectTransform*> out;
    for (Transform* child : o.transform().children()) {
        Object& c = child->object();
        if (!c.activeSelf() || c.pendingRemoval())
            continue;
        if (RectTransform* r = c.getComponent<RectTransform>())
            out.push_back(r);
    }
    return out;
}

/// 0, 0.5 or 1 across (left to right) and down (top to bottom).
Vec2 alignmentFactors(TextAnchor a) {
    // Relies on the enumerators running in rows of three, upper row first: value 5 gives 5 % 3 = 2
    // and 5 / 3 = 1, so (1, 0.5), right and middle.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

} // namespace

void LayoutGroup::layoutNow() {
    fit();
    arrange(requireRect(object()).rect());
}

void LayoutGroup::fit() {
    if (!m_fitWidth && !m_fitHeight)
        return;
    RectTransform& self = requireRect(object());
    const auto children = laidOutChildren(object());
    const int main = m_horizontal ? 0 : 1;
    const int cross = 1 - main;
    float along = 0.0f;
    float across = 0.0f;
    for (const RectTransform* c : children) {
        const Vec2 s = c->rect().size();
        along += s[main];
        across = std::max(across, s[cross]);
    }
    // The guard also keeps size() - 1 from wrapping round when there are no children.
    if (children.size() > 1)
        along += m_spacing * static_cast<float>(children.size() - 1);
    const Vec2 pad(m_padding.left + m_padding.right, m_padding.top + m_padding.bottom);
    Vec2 wanted;
    wanted[main] = along + pad[main];
    wanted[cross] = across + pad[cross];
    if (m_fitWidth && self.rect().width != wanted.x)
        self.setSizeWithCurrentAnchors(RectAxis::Horizontal, wanted.x);
    if (m_fitHeight && self.rect().height != wanted.y)
        self.setSizeWithCurrentAnchors(RectAxis::Vertical, wanted.y);
}

void LayoutGroup::arrange(const UiRect& r) {
    const auto children = laidOutChildren(object());
    if (children.empty())
        return;
    const int main = m_horizontal ? 0 : 1;
    const int cross = 1 - main;
    const Vec2 inner(r.width - m_padding.left - m_padding.right, r.height - m_padding.top - m_padding.bottom);
    const auto n = static_cast<float>(children.size());
    const bool controlMain = m_horizontal ? m_controlWidth : m_controlHeight;
    const bool controlCross = m_horizontal ? m_controlHeight : m_controlWidth;

    std::vector<Vec2> sizes;
    sizes.reserve(children.size());
    float total = m_spacing * (n - 1.0f);
    for (const RectTransform* c : children) {
        Vec2 s = c->rect().size();
        // Equal shares: an inner width of 320 with spacing 10 and 4 children gives (320 - 30) / 4
        // = 72.5 each. The clamp covers spacing larger than the room.
        if (controlMain)
            s[main] = std::max(0.0f, (inner[main] - m_spacing * (n - 1.0f)) / n);
        if (controlCross)
            s[cross] = std::max(0.0f, inner[cross]);
        sizes.push_back(s);
        total += s[main];
    }

    // Children hang from the group's top left corner.
    const Vec2 corner(r.x, r.y + r.height);
    const Vec2 align = alignmentFactors(m_alignment);
    // y grows upward, so a column starts at the top and its cursor falls. When the children
    // overflow, the difference is negative: factor 0 spills at the far end, 0.5 at both.
    float cursor = m_horizontal ? r.x + m_padding.left + (inner.x - total) * align.x
                                : r.y + r.height - m_padding.top - (inner.y - total) * align.y;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const Vec2 s = sizes[i];
        Vec2 topLeft;
        if (m_horizontal) {
            topLeft = {cursor, r.y + r.height - m_padding.top - (inner.y - s.y) * align.y};
            cursor += s.x + m_spacing;
        } else {
            topLeft = {r.x + m_padding.left + (inner.x - s.x) * align.x, cursor};
            cursor -= s.y + m_spacing;
        }
        // From the top left to the pivot: size 100 x 40 with a centred pivot adds (50, -20).
        const Vec2 pivotPoint = topLeft + Vec2(s.x * c.pivot().x, -s.y * (1.0f - c.pivot().y));
        const Vec2 anchor(0.0f, 1.0f);
        // With both anchors on the corner, the size delta is the size itself and the anchored
        // position counts from that corner. Skipping equal values spares placing the child's
        // subtree again on each pass.
        if (c.anchorMin() != anchor || c.anchorMax() != anchor)
            c.setAnchors(anchor, anchor);
        if (c.sizeDelta() != s)
            c.setSizeDelta(s);
        if (c.anchoredPosition() != pivotPoint - corner)
            c.setAnchoredPosition(pivotPoint - corner);
    }
}

} // namespace engine
